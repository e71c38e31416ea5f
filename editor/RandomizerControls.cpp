/*
 * Lays out the reset, randomise and options buttons in one strip and shows the options panel on
 * demand. The panel is made once in the constructor and kept for the strip's life.
 * toggleSettingsPanel adds the panel to the strip's parent only when showing it, so a click on the
 * gear does nothing while the strip has no parent.
 */
#include "RandomizerControls.h"

#include "EditorPalette.h"

#include <algorithm>

namespace orvan
{

namespace
{
    // A single code point as UTF-8 bytes: the gear U+2699 (no variation selector). The die
    // button sets its own text, U+1F3B2.
    const char gearGlyph[] = "\xE2\x9A\x99";

    constexpr int gearWidth = 28;
    constexpr int gap = 5;
    constexpr int panelMargin = 5; // between panel and strip, and the panel's least distance from the parent's edges
}

RandomizerControls::RandomizerControls (ParameterRandomizer& randomizerToUse, std::function<void()> resetCallback)
    : randomizer (randomizerToUse),
      onReset (std::move (resetCallback))
{
    resetButton.setButtonText ("Reset");
    resetButton.setColour (juce::TextButton::buttonColourId, palette::buttonFace);
    resetButton.setColour (juce::TextButton::textColourOffId, palette::controlText);
    // Checks onReset at click time, since the callback passed in may be empty.
    resetButton.onClick = [this]
    {
        if (onReset)
            onReset();
    };
    addAndMakeVisible (resetButton);

    randomizeButton.setColour (juce::TextButton::buttonColourId, palette::dieFace);
    randomizeButton.setColour (juce::TextButton::textColourOffId, palette::dieInk);
    randomizeButton.onClick = [this] { randomizer.randomize(); };
    addAndMakeVisible (randomizeButton);

    optionsButton.setButtonText (juce::String::fromUTF8 (gearGlyph));
    optionsButton.setColour (juce::TextButton::buttonColourId, palette::optionsButtonFace);
    optionsButton.setColour (juce::TextButton::textColourOffId, palette::optionsButtonText);
    optionsButton.onClick = [this] { toggleSettingsPanel(); };
    addAndMakeVisible (optionsButton);

    // Stays hidden and parentless until the gear is first clicked.
    settingsPanel = std::make_unique<RandomSettingsPanel> (randomizer, "Randomize Options");
}

RandomizerControls::~RandomizerControls() = default;

void RandomizerControls::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Example at 200 px width: c = 162, reset gets 89 px, the die starts at 94 with 73 px, and the
    // gear fills 172..200, leaving 5 px between each pair.
    const auto c = w - (gearWidth + 2 * gap);                // what reset and die share
    const auto d = (int) ((float) c * 0.55f);                // reset takes 55 %

    resetButton.setBounds (0, 0, d, h);
    randomizeButton.setBounds (d + gap, 0, c - d, h);
    optionsButton.setBounds (w - gearWidth, 0, gearWidth, h);
}

void RandomizerControls::toggleSettingsPanel()
{
    if (settingsPanel == nullptr)
        return;

    if (settingsPanel->isVisible())
    {
        settingsPanel->setVisible (false);
        return;
    }

    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    // The gear's bounds are relative to the strip and the strip's to the parent, so adding
    // own.getX() brings the gear's right edge into parent coordinates. For example, a strip at x
    // 300 with the gear's right edge at 200 puts the 260 px panel at x 240.
    const auto gear = optionsButton.getBoundsInParent();
    const auto own = getBoundsInParent();

    const auto x = std::max (panelMargin, own.getX() + gear.getRight() - settingsPanel->getWidth());
    // The panel sits panelMargin above the strip, but is pushed down to panelMargin when the strip
    // lies too near the parent's top.
    const auto y = std::max (panelMargin, own.getY() - settingsPanel->getHeight() - panelMargin);

    settingsPanel->setBounds (x, y, settingsPanel->getWidth(), settingsPanel->getHeight());
    // The panel is added to the current parent each time it is shown, and toFront then raises it
    // over the parent's other children.
    parent->addAndMakeVisible (*settingsPanel);
    settingsPanel->toFront (true);
}

} // namespace orvan

/*
 * Builds and lays out the randomiser's options panel. The constructor makes one toggle per group
 * entry, in group-then-entry order. It sizes the panel from the same per-group step that paint and
 * resized use, so headings, separators and toggle rows stay in step. resized walks the groups and
 * the toggle list together to place each toggle. paint draws the frame, the title band, each
 * group's heading and a separator between groups.
 */
#include "RandomSettingsPanel.h"

#include "EditorPalette.h"
#include "Fonts.h"

namespace orvan
{

namespace
{
    constexpr int titleBandHeight = 36;
    constexpr int firstHeadingY = 44;      // heading of the first group
    constexpr int headingToRows = 20;      // from a heading to its group's first toggle row
    constexpr int bottomMargin = 10;
    constexpr int sideMargin = 14;
    constexpr float cornerSize = 6.0f;

    int rowsOf (const ParameterRandomizer::Group& group) noexcept
    {
        // Rounds up, so 3 entries take 2 rows, 4 take 2 and an empty group takes none.
        return ((int) group.entries.size() + 1) / 2; // two toggles per row
    }
} // namespace

RandomSettingsPanel::RandomSettingsPanel (ParameterRandomizer& randomizerToEdit, const juce::String& titleText)
    : randomizer (randomizerToEdit),
      title (titleText)
{
    closeButton.setButtonText ("X");
    closeButton.setColour (juce::TextButton::buttonColourId, palette::closeButtonFace);
    closeButton.setColour (juce::TextButton::textColourOffId, palette::closeButtonText);
    closeButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (closeButton);

    for (auto& group : randomizer.groups)
    {
        for (auto& entry : group.entries)
        {
            auto toggle = std::make_unique<juce::ToggleButton> (entry.label);
            toggle->setToggleState (entry.enabled, juce::dontSendNotification);
            toggle->setColour (juce::ToggleButton::textColourId, palette::optionText);
            toggle->setColour (juce::ToggleButton::tickColourId, palette::coolAccent);
            // The button writes straight into its entry's flag, so the randomiser reads the choice
            // without asking the panel. The toggle starts from that flag's value, set just above
            // without a notification.
            toggle->onClick = [button = toggle.get(), flag = &entry.enabled] { *flag = button->getToggleState(); };
            addAndMakeVisible (*toggle);
            toggles.push_back (std::move (toggle));
        }
    }

    // Example: two groups of three entries each step 2 * 24 + 12 + 20 = 80, so the panel is 44 +
    // 160 + 10 = 214 px tall.
    int height = firstHeadingY;

    for (const auto& group : randomizer.groups)
        height += groupStep (group);

    setSize (panelWidth, height + bottomMargin);
}

RandomSettingsPanel::~RandomSettingsPanel() = default;

int RandomSettingsPanel::groupStep (const ParameterRandomizer::Group& group) const noexcept
{
    return rowsOf (group) * rowHeight + groupGap + headingToRows;
}

void RandomSettingsPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (palette::optionsBackground);
    g.fillRoundedRectangle (bounds, cornerSize);

    g.setColour (palette::optionsBorder);
    g.drawRoundedRectangle (bounds.reduced (0.5f), cornerSize, 1.5f);

    // The title band covers the outline at the top; its lower corners are squared off.
    g.setColour (palette::optionsTitleBand);
    g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) titleBandHeight), cornerSize);
    g.fillRect (juce::Rectangle<int> (0, titleBandHeight - (int) cornerSize, w, (int) cornerSize));

    g.setColour (palette::coolAccent);
    g.setFont (makeFont (15.0f, juce::Font::bold));
    // The title box stops 36 px short of the right edge, leaving room for the 24 px close button
    // that resized places at w - 32.
    g.drawText (title, juce::Rectangle<int> (sideMargin, 8, w - 50, 22), juce::Justification::left, true);

    g.setFont (makeFont (11.0f, juce::Font::bold));

    const auto& groups = randomizer.groups;
    int y = firstHeadingY;

    for (size_t i = 0; i < groups.size(); ++i)
    {
        g.setColour (palette::optionsGroupText);
        g.drawText (groups[i].name, juce::Rectangle<int> (sideMargin, y, 150, 18), juce::Justification::left, true);

        // y now holds the next group's heading position, so the separator drawn at y - 4 falls
        // inside the groupGap below this group's last row.
        y += groupStep (groups[i]);

        // Separators go only between groups, never after the last one.
        if (i + 1 < groups.size())
        {
            g.setColour (palette::optionsSeparator);

            // In the gap below the group's last toggle row.
            if (w - sideMargin > sideMargin)
                g.drawHorizontalLine (y - 4, (float) sideMargin, (float) (w - sideMargin));
        }
    }
}

void RandomSettingsPanel::resized()
{
    const auto w = getWidth();
    closeButton.setBounds (w - 32, 6, 24, 24);

    const auto half = w / 2;
    // At the panel's 260 px width half is 130, so the columns start at 14 and 135 and each toggle
    // is 110 px wide.
    const int columnX[2] = { sideMargin, half + 5 };
    const auto toggleWidth = half - 20;

    size_t toggleIndex = 0;
    int groupY = firstHeadingY + headingToRows;

    for (const auto& group : randomizer.groups)
    {
        // toggleIndex runs across all groups in the order the constructor made the toggles, so
        // each toggle lands on its own entry; entry k goes to column k % 2 and row k / 2.
        for (size_t k = 0; k < group.entries.size() && toggleIndex < toggles.size(); ++k, ++toggleIndex)
        {
            const auto row = (int) (k / 2);
            toggles[toggleIndex]->setBounds (columnX[k % 2], groupY + row * rowHeight, toggleWidth, rowHeight);
        }

        groupY += groupStep (group);
    }
}

} // namespace orvan

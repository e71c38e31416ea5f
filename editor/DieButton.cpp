#include "DieButton.h"

#include <algorithm>

namespace orvan
{

namespace
{
    // A noncharacter: no font maps it, so it shows whatever a font draws for a missing glyph.
    constexpr juce::juce_wchar unmappedCharacter = 0xFFFF;

    int glyphNumberOf (juce::Typeface& typeface, juce::juce_wchar character)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
        return glyphs.isEmpty() ? 0 : glyphs.getFirst();
    }
} // namespace

bool fontHasGlyph (const juce::Font& font, juce::juce_wchar character)
{
    const auto typeface = font.getTypefacePtr();

    if (typeface == nullptr)
        return false;

    // Native typefaces report a missing character as glyph 0; the FreeType one keeps the
    // character's number but loads the font's missing-glyph shape for it.
    const int glyph = glyphNumberOf (*typeface, character);

    if (glyph == 0)
        return false;

    juce::Path shape, missingShape;
    typeface->getOutlineForGlyph (glyph, shape);
    typeface->getOutlineForGlyph (glyphNumberOf (*typeface, unmappedCharacter), missingShape);
    return shape != missingShape;
}

//==============================================================================
DieButton::DieButton()
{
    setButtonText (juce::String::fromUTF8 ("\xF0\x9F\x8E\xB2")); // U+1F3B2 as UTF-8
}

void DieButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto& lf = getLookAndFeel();
    const auto font = lf.getTextButtonFont (*this, getHeight());
    const auto buttonText = getButtonText();

    // Any other text, or a font with the die, is drawn as a text button draws it.
    if (buttonText != juce::String::charToString (dieCharacter) || fontHasGlyph (font, dieCharacter))
    {
        juce::TextButton::paintButton (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    lf.drawButtonBackground (g, *this, findColour (getToggleState() ? buttonOnColourId : buttonColourId),
                             shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    drawDie (g, font);
}

void DieButton::drawDie (juce::Graphics& g, const juce::Font& font)
{
    // The colour and the vertical margin a text button gives its text.
    g.setColour (findColour (getToggleState() ? textColourOnId : textColourOffId)
                     .withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));

    const int yIndent = std::min (4, proportionOfHeight (0.3f));
    const auto area = getLocalBounds().reduced (2, yIndent).toFloat();

    // An emoji stands as tall as the font's capitals: its ascent.
    const float side = std::min ({ font.getAscent(), area.getWidth(), area.getHeight() });

    if (side < 3.0f)
        return;

    const auto face = area.withSizeKeepingCentre (side, side);
    const float line = std::max (1.0f, side * 0.09f);
    g.drawRoundedRectangle (face.reduced (line * 0.5f), side * 0.2f, line);

    // The five: four corners and the centre.
    const float pip = std::max (1.0f, side * 0.18f);
    const float offset = side * 0.25f;
    const auto centre = face.getCentre();

    static constexpr float pips[][2] = { { -1.0f, -1.0f }, { 1.0f, -1.0f }, { 0.0f, 0.0f }, { -1.0f, 1.0f }, { 1.0f, 1.0f } };

    for (const auto& p : pips)
        g.fillEllipse (juce::Rectangle<float> (pip, pip).withCentre (centre.translated (p[0] * offset, p[1] * offset)));
}

} // namespace orvan

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvan
{

/** True when the font can draw the character: it maps it to a glyph of its own rather than to its
    missing-glyph shape (the empty box). JUCE 7 has no font fallback, so such a character would
    show as that box. */
bool fontHasGlyph (const juce::Font& font, juce::juce_wchar character);

/** A text button whose text is the die U+1F3B2.

    Where the button's font has the die it is drawn as any text button draws its text; where the
    font has none (no standard Linux font has), a die of the text's colour and size is drawn in its
    place: a rounded square with five pips. The text stays the die for screen readers and callers.
*/
class DieButton final : public juce::TextButton
{
public:
    DieButton();

    static constexpr juce::juce_wchar dieCharacter = 0x1F3B2;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void drawDie (juce::Graphics& g, const juce::Font& font);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DieButton)
};

} // namespace orvan

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Whether a button's text fits where JUCE 7's look-and-feel draws it: drawFittedText squeezes a
// line to at most the default minimum horizontal scale before it breaks or cuts it.

namespace testing_helpers
{
inline bool fitsRoom (const juce::Font& font, const juce::String& text, int room)
{
    return font.getStringWidthFloat (text) * juce::Font::getDefaultMinimumHorizontalScaleFactor() <= (float) room;
}

/** A text button's text, in the look-and-feel's font, between the indents it leaves each side
    (at most 0.6 of the font's height, less on small buttons). */
inline bool textFits (juce::TextButton& button)
{
    const auto font = button.getLookAndFeel().getTextButtonFont (button, button.getHeight());
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + cornerSize / 2);
    return fitsRoom (font, button.getButtonText(), button.getWidth() - 2 * indent);
}

/** A toggle's text, at min (15, 0.75 x height) px, beside a tick box 1.1 times that wide and
    12 px of margins. */
inline bool textFits (juce::ToggleButton& toggle)
{
    const float fontSize = juce::jmin (15.0f, (float) toggle.getHeight() * 0.75f);
    return fitsRoom (juce::Font (fontSize), toggle.getButtonText(), toggle.getWidth() - juce::roundToInt (fontSize * 1.1f) - 12);
}
} // namespace testing_helpers

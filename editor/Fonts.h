#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvan
{

/** The one place that makes a font: the default sans-serif typeface at a height and style.
    (JUCE 7 has no FontOptions; this keeps the call sites the same when we move on.) */
inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, styleFlags);
}

} // namespace orvan

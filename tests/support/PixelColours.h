#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace testing_helpers
{
/** The summed difference of red, green and blue: 0 for the same colour, up to 765. */
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
         + std::abs (a.getBlue() - b.getBlue());
}

/** Strongly orange, as only the accent is (the curve and the level marker): not the grid, the
    labels, the handles nor the node dots. */
inline bool isAccentish (juce::Colour c) { return c.getRed() > 150 && c.getRed() - c.getBlue() > 90; }
} // namespace testing_helpers

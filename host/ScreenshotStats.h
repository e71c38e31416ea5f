#pragma once

#include <juce_graphics/juce_graphics.h>

/** What a screenshot holds, enough to tell a drawn window from a blank one. */
class ScreenshotStats
{
public:
    explicit ScreenshotStats (const juce::Image& image);

    int getDistinctColours() const noexcept     { return distinctColours; }
    double getDominantShare() const noexcept    { return dominantShare; }

    /** Blank: empty, a single colour, or one colour over 99.5 % of the pixels. */
    bool looksBlank() const noexcept;

    juce::String describe() const;

private:
    int width = 0, height = 0, distinctColours = 0;
    double dominantShare = 1.0;
};

/*
 * Counts each distinct ARGB colour in an image and keeps the share of pixels held by the commonest
 * one. looksBlank judges these figures and describe reports them.
 */
#include "ScreenshotStats.h"

#include <unordered_map>

ScreenshotStats::ScreenshotStats (const juce::Image& image)
{
    // An invalid image leaves the defaults, zero size and a dominant share of 1, which looksBlank
    // treats as blank.
    if (! image.isValid())
        return;

    width = image.getWidth();
    height = image.getHeight();

    std::unordered_map<juce::uint32, int> counts;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ++counts[pixels.getPixelColour (x, y).getARGB()];

    int dominant = 0;
    for (auto& entry : counts)
        dominant = juce::jmax (dominant, entry.second);

    distinctColours = (int) counts.size();
    dominantShare = (double) dominant / (double) (width * height);
}

bool ScreenshotStats::looksBlank() const noexcept
{
    return width == 0 || height == 0 || distinctColours < 2 || dominantShare > 0.995;
}

juce::String ScreenshotStats::describe() const
{
    return juce::String (width) + "x" + juce::String (height) + ", " + juce::String (distinctColours)
           + " colours, the commonest covers " + juce::String (dominantShare * 100.0, 1) + " %";
}

#include "LinkedSlidersComponent.h"

#include <algorithm>

namespace orvan
{

void LinkedSlidersComponent::setupRangeInterlock (juce::Slider& minSlider, juce::Slider& maxSlider,
                                                  double minStart, double minEndLimit,
                                                  double maxStartLimit, double maxEnd,
                                                  double skew)
{
    static constexpr double step = 1.0; // both knobs move in whole units from their range start

    // The lower knob moved: narrow the upper knob's range from below.
    auto minChanged = [&minSlider, &maxSlider, maxEnd, maxStartLimit, skew]
    {
        const auto a = minSlider.getValue();
        const auto b = maxSlider.getValue();
        const auto lo = std::max (maxStartLimit, a);

        if (! (lo < maxEnd))
            return; // an empty range: keep the one the knob has

        maxSlider.setRange (lo, maxEnd, step);
        maxSlider.setSkewFactor (skew, false);

        if (b < lo)
        {
            maxSlider.setValue (lo, juce::dontSendNotification);
            maxSlider.updateText();
        }
    };

    // The upper knob moved: narrow the lower knob's range from above.
    auto maxChanged = [&minSlider, &maxSlider, minStart, minEndLimit, skew]
    {
        const auto a = maxSlider.getValue();
        const auto b = minSlider.getValue();
        const auto hi = std::min (minEndLimit, a);

        if (! (hi > minStart))
            return;

        minSlider.setRange (minStart, hi, step);
        minSlider.setSkewFactor (skew, false);

        if (b > hi)
        {
            minSlider.setValue (hi, juce::dontSendNotification);
            minSlider.updateText();
        }
    };

    minSlider.onValueChange = minChanged;
    maxSlider.onValueChange = maxChanged;

    if (maxSlider.getValue() > minStart)
        maxChanged();

    if (minSlider.getValue() < maxEnd)
        minChanged();
}

} // namespace orvan

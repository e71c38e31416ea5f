#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvan
{

/** Keeps a lower-bound and an upper-bound slider from crossing.

    Works on the sliders only: a value that the interlock pulls into a slider's new range is set
    without notification, so a parameter attachment on the slider never hears of it and the
    parameter keeps its own value until the knob itself is moved.
*/
class LinkedSlidersComponent final
{
public:
    LinkedSlidersComponent() = delete;

    /** Installs the two onValueChange callbacks and runs them once for the current values.

        @param minSlider      the lower-bound slider; its range becomes minStart .. min (minEndLimit, max value)
        @param maxSlider      the upper-bound slider; its range becomes max (maxStartLimit, min value) .. maxEnd
        @param minStart       lower end of minSlider's range
        @param minEndLimit    highest upper end of minSlider's range
        @param maxStartLimit  lowest lower end of maxSlider's range
        @param maxEnd         upper end of maxSlider's range
        @param skew           skew factor of both new ranges (1 = linear); both step in whole units
    */
    static void setupRangeInterlock (juce::Slider& minSlider, juce::Slider& maxSlider,
                                     double minStart, double minEndLimit,
                                     double maxStartLimit, double maxEnd,
                                     double skew);
};

} // namespace orvan

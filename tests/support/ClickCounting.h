#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace testing_helpers
{
/** Samples whose second difference exceeds the given share of the local peak: a jump in a
    smooth signal, heard as a click, however loud the signal is around it.

    The local peak is the largest magnitude within the 5 ms stretch around the sample and its two
    neighbours, so a fade does not make its own quiet middle look like a click. A clean tone's
    second difference is (2 pi f / rate)^2 of its peak: 0.3 % at 440 Hz and 48 kHz.
*/
inline int countClicks (const float* x, int count, double sampleRate, double shareOfPeak)
{
    const int stretch = std::max (1, (int) (sampleRate * 0.005));
    const int stretches = (count + stretch - 1) / stretch;

    std::vector<float> peaks ((size_t) stretches, 0.0f);
    for (int i = 0; i < count; ++i)
        peaks[(size_t) (i / stretch)] = std::max (peaks[(size_t) (i / stretch)], std::abs (x[i]));

    int clicks = 0;
    for (int i = 1; i + 1 < count; ++i)
    {
        const int k = i / stretch;
        float peak = peaks[(size_t) k];
        if (k > 0)
            peak = std::max (peak, peaks[(size_t) k - 1]);
        if (k + 1 < stretches)
            peak = std::max (peak, peaks[(size_t) k + 1]);

        const float secondDifference = std::abs (x[i + 1] - 2.0f * x[i] + x[i - 1]);
        if (secondDifference > shareOfPeak * peak)
            ++clicks;
    }
    return clicks;
}
} // namespace testing_helpers

#pragma once

// Plain floats in, no framework: the unit tests and the end-to-end tests (which see the host's
// JUCE, not the plug-in's) both measure with it.

#include <algorithm>
#include <cmath>
#include <vector>

namespace testing_helpers
{
/** Frequency (Hz) from the median spacing of rising zero crossings (linearly interpolated);
    0 without two crossings.

    The median ignores the few periods broken by a read head's jump, a silent stretch or the
    silent end of a "Varispeed" block, so it measures the pitch heard between them.
*/
inline double medianCrossingFrequency (const float* x, int count, double sampleRate)
{
    std::vector<double> crossings;
    for (int i = 1; i < count; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            crossings.push_back (i - 1 + (double) x[i - 1] / ((double) x[i - 1] - (double) x[i]));

    std::vector<double> periods;
    for (size_t k = 1; k < crossings.size(); ++k)
        periods.push_back (crossings[k] - crossings[k - 1]);

    if (periods.empty())
        return 0.0;

    std::nth_element (periods.begin(), periods.begin() + (long) periods.size() / 2, periods.end());
    return sampleRate / periods[periods.size() / 2];
}

/** How far frequency a lies above b, in cents. */
inline double centsBetween (double a, double b) { return 1200.0 * std::log2 (a / b); }
} // namespace testing_helpers

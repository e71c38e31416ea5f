/*
 * Maps a block of dB levels to pitch shifts through a shared curve table, in place. It returns
 * their sum and leaves the last sample's input position and curve value for the caller.
 */
#include "CurveLookup.h"

#include <algorithm>

CurveLookup::InputRange CurveLookup::mappedInputRange (float minDb, float maxDb) noexcept
{
    // Example: Min -20 and Max -30 give -30.01..-19.99; an equal pair of -10 and -10 gives
    // -10.01..-9.99.
    return { std::min (maxDb - minInputSpanDb, minDb), std::max (minDb + minInputSpanDb, maxDb) };
}

void CurveLookup::setInputRange (float minDb, float maxDb) noexcept
{
    const auto range = mappedInputRange (minDb, maxDb);
    lo = range.lowDb;
    hi = range.highDb;
}

void CurveLookup::setPitchRange (float rangeSt, float limitSt) noexcept
{
    pitchRange = rangeSt;
    limit = limitSt;
}

float CurveLookup::process (const float* table, float* values, int length, float& norm, float& curve) const noexcept
{
    constexpr int size = orvan::curveTableSize;
    const float low = lo, span = hi - lo;
    const float largest = limit, range = pitchRange;
    float lastNorm = norm, lastCurve = curve, sum = 0.0f;

    for (int j = 0; j < length; ++j)
    {
        lastNorm = orvan::clampUnit ((values[j] - low) / span);

        // Example on -60..0 dB: a level of -30 dB gives norm 0.5 and t = 511.5, so the result lies
        // halfway between entries 511 and 512. At norm 1, i0 and i1 are both 1023.
        const float t = lastNorm * (float) (size - 1);
        const int i0 = (int) t; // t >= 0, so truncation is the floor
        const int i1 = std::min (i0 + 1, size - 1);
        lastCurve = orvan::clampUnit ((table[i1] - table[i0]) * (t - (float) i0) + table[i0]);

        // Curve output 0.75 at a range of 12 gives +6 st, which is then held within plus or minus
        // the limit.
        values[j] = juce::jlimit (-largest, largest, (lastCurve - 0.5f) * 2.0f * range);
        sum += values[j];
    }

    norm = lastNorm;
    curve = lastCurve;
    return sum;
}

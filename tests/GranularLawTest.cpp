#include "PitchEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/** "Granular" at a held ratio against a plain model of the two-grain law, written from the design:
    two sin^2 grains half a period apart, each starting at baseDelay + grainLength behind the write
    head and moving by -grainLength * (ratio - 1) over its period. A grain that would reach the
    write head before its end starts further back, so that it ends 1 sample behind it; one whose
    sweep would not fit the ring is shortened to the longest that does. */
class GranularLawTest : public ::testing::Test
{
protected:
    /** Catmull-Rom through the input heard so far (silence before it and after the newest sample). */
    static float interpolate (const std::vector<float>& heard, int newest, double position)
    {
        const int i = (int) std::floor (position);
        const auto t = (float) (position - i);
        auto at = [&] (int k) { return k >= 0 && k <= newest ? heard[(size_t) k] : 0.0f; };
        const float p0 = at (i - 1), p1 = at (i), p2 = at (i + 1), p3 = at (i + 2);

        // Standard form: p1 + t (p2 - p0) / 2 + t^2 (2 p0 - 5 p1 + 4 p2 - p3) / 2 + t^3 (3 (p1 - p2) + p3 - p0) / 2.
        return p1 + 0.5f * t * ((p2 - p0) + t * ((2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) + t * (3.0f * (p1 - p2) + p3 - p0)));
    }

    static float input (int t) { return (float) (0.6 * std::sin (0.011 * t + 2.0e-6 * t * t) + 0.3 * std::sin (0.37 * t)); }
};

TEST_F (GranularLawTest, BothGrainsReadAtTheRatioHalfAPeriodApart)
{
    struct Case { float ratio; int grainLength; };
    const Case cases[] = { { 0.5f, 2205 }, { 0.8f, 2205 }, { 1.5f, 2205 }, { 2.0f, 2205 },
                           { 3.0f, 2205 }, { 0.7f, 300 }, { 1.26f, 997 },
                           { 4.0f, 882 }, { 2.4f, 2205 }, { 4.0f, 8820 } }; // from 2.4 up the grains start further back; 8820 at 4 is shortened

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "ratio " << c.ratio << ", grain " << c.grainLength);
        PitchEngine engine;
        engine.prepare (44100.0);
        engine.mode = PitchMode::granular;
        engine.grainLength = c.grainLength;
        engine.rate.setCurrentAndTargetValue (c.ratio);

        const double sweep = c.grainLength * (c.ratio - 1.0);  // the delay's travel over a whole grain
        const double longestSweep = engine.bufferSize - 3.0;
        const double grainInUse = sweep > longestSweep ? longestSweep / (c.ratio - 1.0) : c.grainLength;
        const double start = std::max ((double) engine.baseDelay + c.grainLength, 1.0 + grainInUse * (c.ratio - 1.0));

        const int length = 3 * (int) grainInUse + 1500; // every part of both grains' periods, several times
        std::vector<float> heard ((size_t) length);
        double phase = 0.0;

        for (int t = 0; t < length; ++t)
        {
            heard[(size_t) t] = input (t);
            engine.buffer[(size_t) engine.writeIndex] = heard[(size_t) t];
            const float actual = engine.processGranular();
            engine.writeIndex = (engine.writeIndex + 1) % engine.bufferSize;

            double expected = 0.0;
            for (const double offset : { 0.0, 0.5 })
            {
                const double ph = std::fmod (phase + offset, 1.0);
                const double window = std::pow (std::sin (juce::MathConstants<double>::pi * ph), 2.0);
                const double delay = juce::jlimit (1.0, (double) engine.bufferSize - 2.0, start - grainInUse * ph * (c.ratio - 1.0));
                expected += window * interpolate (heard, t, t - delay);
            }
            expected *= 0.707;
            phase = std::fmod (phase + 1.0 / grainInUse, 1.0);

            ASSERT_NEAR (actual, expected, 1.0e-4) << "sample " << t;
        }
    }
}

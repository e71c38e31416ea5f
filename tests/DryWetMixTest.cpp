/*
 * Checks that setParameters yields a wet share held to 0..1 and a linear gain that is muted at
 * -100 dB, below it and for NaN, and that mixing weights the pitched signal by the wet share and
 * the direct one by the rest before applying the gain.
 */
#include "DryWetMix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (DryWetMixTest, ParametersGiveTheWetShareAndTheLinearGain)
{
    struct Case { float pct, db, wet, gain; };
    const Case cases[] = {
        { 100.0f, 0.0f, 1.0f, 1.0f },
        { 60.0f, -6.0f, 0.6f, 0.5011872f },
        { 0.0f, 24.0f, 0.0f, 15.848932f },
        { 150.0f, -100.0f, 1.0f, 0.0f }, // -100 dB and below mute
        { -5.0f, -120.0f, 0.0f, 0.0f },
        { 50.0f, std::nanf (""), 0.5f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.pct << " %, " << c.db << " dB");
        DryWetMix mix;
        mix.setParameters (c.pct, c.db);
        EXPECT_FLOAT_EQ (mix.getWet(), c.wet);
        EXPECT_NEAR (mix.getGain(), c.gain, c.gain * 1.0e-5f); // exactly 0 where muted
    }
}

TEST (DryWetMixTest, MixesPitchedAndDirectThenTheDirectSignalAloneWherePitchedEnded)
{
    DryWetMix mix;
    mix.setParameters (60.0f, 20.0f * std::log10 (2.0f)); // wet 0.6, gain 2

    EXPECT_FLOAT_EQ (mix.mixSample (1.0f, 0.0f), 1.2f);
    EXPECT_FLOAT_EQ (mix.mixSample (0.0f, 1.0f), 0.8f);
    EXPECT_FLOAT_EQ (mix.mixSample (0.5f, 0.5f), 1.0f);

    const std::vector<float> direct { 1.0f, 1.0f, 1.0f, 1.0f };
    const std::vector<float> pitched { 0.5f, -1.0f, 9.0f, 9.0f }; // 9: left over from an earlier span
    std::vector<float> out (4, 0.0f);
    // mixSample takes the pitched sample first but mixSpan takes the direct buffer first. Only the
    // first 2 of the 4 pitched samples are used, so out[0] = 2 * (0.4 * 1 + 0.6 * 0.5) = 1.4, and
    // out[2] and out[3] are 2 * 0.4 * 1 = 0.8 whatever pitched holds there.
    mix.mixSpan (direct.data(), pitched.data(), 2, 4, out.data());

    EXPECT_FLOAT_EQ (out[0], 1.4f);
    EXPECT_FLOAT_EQ (out[1], -0.4f);
    EXPECT_FLOAT_EQ (out[2], 0.8f);
    EXPECT_FLOAT_EQ (out[3], 0.8f);
}

#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>

using namespace testing_helpers;

/** One NaN or infinite input sample in a steady sine, against the same sine with 0 there. */
class NonFiniteInputTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr int length = 48000; // one second: longer than the detector's release and the delay

    struct BadSample
    {
        const char* name;
        float value;
        int index; // in the middle of a block, at its last sample and at its first
    };

    static constexpr float inf = std::numeric_limits<float>::infinity();
    static constexpr BadSample badSamples[] = {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), 1000 },
        { "+Inf", inf, 2 * blockSize - 1 },
        { "-Inf", -inf, 2 * blockSize },
    };

    /** A 300 Hz sine at -20 dBFS in both channels, with `value` at `index` in each. */
    static juce::AudioBuffer<float> sineWith (float value, int index)
    {
        auto signal = makeSine (2, length, 300.0, sampleRate, 0.1f);
        for (int ch = 0; ch < signal.getNumChannels(); ++ch)
            signal.setSample (ch, index, value);
        return signal;
    }

    /** Where the two outputs first differ bit for bit (the sign of a zero too), or -1. */
    static int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                if (std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0)
                    return i;
        return -1;
    }

    static int countNonFinite (const juce::AudioBuffer<float>& buffer)
    {
        int count = 0;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                count += std::isfinite (buffer.getSample (ch, i)) ? 0 : 1;
        return count;
    }

    struct Run
    {
        juce::AudioBuffer<float> output;
        float level, curve; // the display values after the last block
    };

    /** A rising curve, so a level stuck at either end would move the pitch; a delay, so the
        rings' contents are heard; some dry signal. */
    static Run render (int mode, juce::AudioBuffer<float> signal)
    {
        OrvanLumbrelAudioProcessor p;
        prepare (p, sampleRate, blockSize);
        setParameter (p, ParamID::pitchMode, (float) mode);
        setParameter (p, ParamID::delayMs, 10.0f);
        setParameter (p, ParamID::dryWetPct, 70.0f);
        publishRisingCurve (p);

        processInBlocks (p, signal, blockSize);
        return { signal, p.lastNormalisedLevel.load(), p.lastCurveOutput.load() };
    }
};

//==============================================================================
TEST_F (NonFiniteInputTest, BadSamplePlaysAsZeroInEveryMode)
{
    for (int mode = 0; mode < 3; ++mode)
    {
        for (const auto& bad : badSamples)
        {
            SCOPED_TRACE (::testing::Message() << "mode " << mode << ", " << bad.name << " at " << bad.index);

            const auto withZero = render (mode, sineWith (0.0f, bad.index));
            const auto withBad = render (mode, sineWith (bad.value, bad.index));

            EXPECT_EQ (countNonFinite (withBad.output), 0);
            EXPECT_EQ (firstDifference (withBad.output, withZero.output), -1);

            // The display follows the level again: the same values as the clean run, which
            // sit inside the curve rather than at an end of it.
            EXPECT_EQ (withBad.level, withZero.level);
            EXPECT_EQ (withBad.curve, withZero.curve);
            EXPECT_GT (withZero.level, 0.5f);
            EXPECT_LT (withZero.level, 0.8f);
        }
    }
}

TEST_F (NonFiniteInputTest, BeforePreparationBadSamplePassesAsZeroAndFiniteOnesUnchanged)
{
    // Finite samples that a careless test for NaN and infinity could touch, just after the bad one.
    const float edgeValues[] = { -0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(), -std::numeric_limits<float>::max() };

    for (const auto& bad : badSamples)
    {
        SCOPED_TRACE (bad.name);

        auto expected = sineWith (0.0f, bad.index);
        for (int k = 0; k < (int) std::size (edgeValues); ++k)
            for (int ch = 0; ch < expected.getNumChannels(); ++ch)
                expected.setSample (ch, bad.index + 1 + k, edgeValues[k]);

        auto signal = expected;
        for (int ch = 0; ch < signal.getNumChannels(); ++ch)
            signal.setSample (ch, bad.index, bad.value);

        OrvanLumbrelAudioProcessor p;
        processInBlocks (p, signal, blockSize);

        EXPECT_EQ (firstDifference (signal, expected), -1);
    }
}

#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace testing_helpers;

/** Drives the processor in Varispeed with a constant curve until the block-wise smoother arrives. */
class VarispeedTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void settleAt (float pitchRange, float curve, float dryWetPct = 100.0f, int channels = 2)
    {
        prepare (processor, sampleRate, blockSize, channels);
        publishConstantCurve (processor, curve);
        setParameter (processor, ParamID::pitchMode, 2.0f);
        setParameter (processor, ParamID::pitchRangeSt, pitchRange);
        setParameter (processor, ParamID::dryWetPct, dryWetPct);

        // One smoother step per block: 480 blocks at 48 kHz.
        auto warmUp = makeSine (channels, 490 * blockSize, 440.0, sampleRate, 0.3f);
        processInBlocks (processor, warmUp, blockSize);
    }

    /** A block of varied, non-zero samples; returns the input it held. */
    juce::AudioBuffer<float> processTestBlock (juce::AudioBuffer<float>& block)
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, 0.2f + 0.5f * (float) std::sin (0.013 * i * (ch + 1)) + 0.01f * (float) (i % 7));

        const auto input = block;
        processor.processBlock (block, midi);
        return input;
    }

    OrvanLumbrelAudioProcessor processor;
    juce::MidiBuffer midi;
};

namespace
{
    /** A settled ratio and the shift that gives it. */
    struct RatioRow
    {
        const char* name;
        float pitchRange;
        float curve;       // the constant curve output: 0 is -range, 0.5 no shift, 1 +range
        double ratio;
        float tolerance;   // the shift reaches the ratio through the smoother's float steps
    };

    void PrintTo (const RatioRow& row, std::ostream* os) { *os << "ratio " << row.ratio; }

    // 1.0002 lies just outside the copy tolerance of 0.0001; 16 is the top of the 48 st range.
    const RatioRow ratioRows[] = {
        { "Two",          12.0f, 1.0f, 2.0,    1.0e-6f },
        { "OneHalf",      12.0f, 0.0f, 0.5,    1.0e-6f },
        { "JustAboveOne", 1.0f,  0.5f + (float) (12.0 * std::log2 (1.0002)) / 2.0f, 1.0002, 1.0e-4f },
        { "Sixteen",      48.0f, 1.0f, 16.0,   1.0e-6f },
    };
} // namespace

class VarispeedRatioTest : public VarispeedTest, public ::testing::WithParamInterface<RatioRow>
{
};

/** Wet sample j reads the block at j x ratio, linearly interpolated, while that position lies
    before the block's last sample; the rest of the block is silent. */
TEST_P (VarispeedRatioTest, PlaysTheBlockAtTheRatioThenFallsSilent)
{
    const auto& row = GetParam();
    settleAt (row.pitchRange, row.curve);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto input = processTestBlock (block);

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int j = 0; j < blockSize; ++j)
        {
            SCOPED_TRACE ("channel " + std::to_string (ch) + ", sample " + std::to_string (j));
            const double pos = j * row.ratio;
            if (pos >= blockSize - 1)
            {
                ASSERT_EQ (block.getSample (ch, j), 0.0f);
                continue;
            }
            const int k = (int) pos;
            const auto f = (float) (pos - k);
            const float expected = (1.0f - f) * input.getSample (ch, k) + f * input.getSample (ch, k + 1);
            ASSERT_NEAR (block.getSample (ch, j), expected, row.tolerance);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Ratios, VarispeedRatioTest, ::testing::ValuesIn (ratioRows),
                          [] (const auto& row) { return std::string (row.param.name); });

TEST_F (VarispeedTest, MonoTouchesOnlyChannelZero)
{
    settleAt (12.0f, 1.0f, 100.0f, 1);

    // A host may hand over a scratch channel beyond the layout: it must come back as it went in.
    juce::AudioBuffer<float> block (2, blockSize);
    const auto input = processTestBlock (block);

    for (int j = 0; j < blockSize; ++j)
        ASSERT_EQ (block.getSample (1, j), input.getSample (1, j)) << "sample " << j;
    for (int j = 0; j < 256; ++j)
        ASSERT_FLOAT_EQ (block.getSample (0, j), input.getSample (0, 2 * j)) << "sample " << j;
}

TEST_F (VarispeedTest, DrySignalRunsThroughTheWholeBlockWhenTheWetSignalEndsEarly)
{
    struct Case { float dryWetPct; };
    for (const auto c : { Case { 0.0f }, Case { 30.0f } })
    {
        SCOPED_TRACE (c.dryWetPct);
        settleAt (12.0f, 1.0f, c.dryWetPct);
        juce::AudioBuffer<float> block (2, blockSize);
        const auto input = processTestBlock (block);

        const float wet = c.dryWetPct / 100.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int j = 0; j < 256; ++j)
                ASSERT_NEAR (block.getSample (ch, j),
                             (1.0f - wet) * input.getSample (ch, j) + wet * input.getSample (ch, 2 * j), 1.0e-6f) << j;
            for (int j = 256; j < blockSize; ++j)
                ASSERT_NEAR (block.getSample (ch, j), (1.0f - wet) * input.getSample (ch, j), 1.0e-6f) << j;
        }
    }
}

TEST_F (VarispeedTest, OneSampleBlockOutsideTheToleranceHasNoWetSignal)
{
    settleAt (12.0f, 1.0f);
    juce::AudioBuffer<float> block (2, 1);
    block.setSample (0, 0, 0.5f);
    block.setSample (1, 0, 0.5f);
    processor.processBlock (block, midi);
    EXPECT_EQ (block.getSample (0, 0), 0.0f);
}

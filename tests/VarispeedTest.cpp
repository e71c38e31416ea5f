#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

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

TEST_F (VarispeedTest, RatioTwoPlaysTheBlockTwiceAsFastThenFallsSilent)
{
    settleAt (12.0f, 1.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto input = processTestBlock (block);

    for (int ch = 0; ch < 2; ++ch)
    {
        for (int j = 0; j < 256; ++j)
            ASSERT_FLOAT_EQ (block.getSample (ch, j), input.getSample (ch, 2 * j)) << "sample " << j;
        for (int j = 256; j < blockSize; ++j)
            ASSERT_EQ (block.getSample (ch, j), 0.0f) << "sample " << j;
    }
}

TEST_F (VarispeedTest, RatioOneHalfFillsTheBlockWithItsFirstHalfSlowedDown)
{
    settleAt (12.0f, 0.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto input = processTestBlock (block);

    for (int j = 0; j < blockSize; ++j)
    {
        const int k = j / 2;
        const float expected = j % 2 == 0 ? input.getSample (0, k)
                                          : 0.5f * input.getSample (0, k) + 0.5f * input.getSample (0, k + 1);
        ASSERT_FLOAT_EQ (block.getSample (0, j), expected) << "sample " << j;
    }
}

TEST_F (VarispeedTest, RatioJustAboveOneLeavesOnlyTheLastSampleSilent)
{
    // 1.0002 lies outside the copy tolerance of 0.0001.
    const auto semitones = (float) (12.0 * std::log2 (1.0002));
    settleAt (1.0f, 0.5f + semitones / 2.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto input = processTestBlock (block);

    EXPECT_EQ (block.getSample (0, blockSize - 1), 0.0f);
    for (int j = 0; j < blockSize - 1; ++j)
    {
        const double pos = j * 1.0002;
        const int k = (int) pos;
        const auto f = (float) (pos - k);
        const float expected = (1.0f - f) * input.getSample (0, k) + f * input.getSample (0, k + 1);
        ASSERT_NEAR (block.getSample (0, j), expected, 1.0e-4f) << "sample " << j;
    }
}

TEST_F (VarispeedTest, ShiftReachesFortyEightSemitonesInVarispeed)
{
    // Ratio 16: 32 wet samples per 512-sample block, read at 0, 16, 32, ...
    settleAt (48.0f, 1.0f);
    juce::AudioBuffer<float> block (2, blockSize);
    const auto input = processTestBlock (block);

    for (int j = 0; j < 32; ++j)
        ASSERT_FLOAT_EQ (block.getSample (0, j), input.getSample (0, 16 * j)) << "sample " << j;
    for (int j = 32; j < blockSize; ++j)
        ASSERT_EQ (block.getSample (0, j), 0.0f) << "sample " << j;
}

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

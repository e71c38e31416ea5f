#include "LevelDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    /** A detector at a chosen rate, fed one channel or several, sample by sample or in runs. */
    class LevelDetectorTest : public ::testing::Test
    {
    protected:
        void prepare (double rate, float attackMs, float releaseMs, bool rms = false)
        {
            detector.prepare (rate);
            detector.setTimes (attackMs, releaseMs);
            detector.setRms (rms);
        }

        /** The level in dB after each of the given samples of one channel. */
        std::vector<float> follow (std::vector<float> samples)
        {
            std::vector<float> levels (samples.size());
            const float* channels[] = { samples.data() };
            detector.process (channels, 1, 0, (int) samples.size(), levels.data());
            return levels;
        }

        static float db (double gain) { return (float) (20.0 * std::log10 (gain)); }

        LevelDetector detector;
    };
} // namespace

TEST_F (LevelDetectorTest, CoefficientDecaysToOneOverEWithinTheTimeConstant)
{
    struct Case { float ms; float rate; double samplesPerTimeConstant; };
    const Case cases[] = { { 10.0f, 48000.0f, 480.0 }, { 300.0f, 44100.0f, 13230.0 }, { 0.0f, 48000.0f, 0.048 },
                           { -5.0f, 1.0e6f, 1.0 } }; // times below 0.001 ms count as 0.001 ms

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.ms << " ms at " << c.rate << " Hz");
        const double a = LevelDetector::coefficient (c.ms, c.rate);
        EXPECT_NEAR (std::pow (a, c.samplesPerTimeConstant), std::exp (-1.0), 1.0e-4);
    }

    prepare (0.5, 1000.0f, 1000.0f); // a rate below 1 Hz counts as 1 Hz
    EXPECT_NEAR (detector.getAttackCoefficient(), std::exp (-1.0f), 1.0e-6f);
}

TEST_F (LevelDetectorTest, PeakRisesWithTheAttackAndFallsWithTheRelease)
{
    prepare (1000.0, 10.0f, 100.0f); // 10 samples to rise, 100 to fall, by 1 - 1/e each

    const auto rise = follow (std::vector<float> (10, 1.0f));
    EXPECT_NEAR (rise.back(), db (1.0 - std::exp (-1.0)), 0.01f);

    const float top = detector.getEnvelope();
    const auto fall = follow (std::vector<float> (100, 0.0f));
    EXPECT_NEAR (fall.back(), db (top * std::exp (-1.0)), 0.01f);
}

TEST_F (LevelDetectorTest, RmsFollowsThePowerWherePeakFollowsTheRectifiedMean)
{
    // A full-scale sine: RMS settles at -3.01 dB, the peak law at the rectified mean 2 / pi.
    for (const bool rms : { true, false })
    {
        SCOPED_TRACE (rms ? "RMS" : "Peak");
        prepare (48000.0, 200.0f, 200.0f, rms);

        std::vector<float> sine (96000);
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] = (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) i / 48000.0);

        const auto levels = follow (sine);
        const float expected = rms ? db (std::sqrt (0.5)) : db (2.0 / juce::MathConstants<double>::pi);
        EXPECT_NEAR (levels.back(), expected, 0.05f);
    }
}

TEST_F (LevelDetectorTest, FollowsTheMeanOfTheChannelsAndGivesTheFloorForSilence)
{
    struct Case { const char* name; std::vector<float> values; float expectedDb; };
    const Case cases[] = {
        { "no channel", {}, LevelDetector::levelFloorDb },
        { "opposite stereo", { 0.5f, -0.5f }, LevelDetector::levelFloorDb },
        { "equal stereo", { 0.5f, 0.5f }, db (0.5) },
        { "three channels", { 0.1f, 0.2f, 0.6f }, db (0.3) },
        { "mono, negative", { -0.25f }, db (0.25) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LevelDetector fresh;
        fresh.prepare (1000.0);
        fresh.setTimes (0.001f, 0.001f); // follows at once

        const int numChannels = (int) c.values.size();
        std::vector<std::vector<float>> signal;
        std::vector<const float*> channels;
        for (float v : c.values)
            signal.emplace_back (64, v);
        for (auto& s : signal)
            channels.push_back (s.data());

        std::vector<float> levels (64, 1.0f);
        fresh.process (channels.data(), numChannels, 0, 64, levels.data());
        EXPECT_NEAR (levels.back(), c.expectedDb, 1.0e-3f);
    }
}

TEST_F (LevelDetectorTest, AWildSampleLetsGoOfTheEnvelopeLikeALoudOne)
{
    // One absurd but finite sample (a broken upstream plug-in) counts as +60 dBFS: RMS cannot
    // overflow to infinity, and the release brings either law back as from a loud sample.
    for (const bool rms : { false, true })
    {
        for (const float wild : { 1.0e20f, -3.0e38f, 1000.0f })
        {
            SCOPED_TRACE (::testing::Message() << (rms ? "RMS " : "Peak ") << wild);
            prepare (1000.0, 1.0f, 10.0f, rms);

            std::vector<float> input (200, 0.0f);
            input[0] = wild;
            const auto levels = follow (input);

            EXPECT_TRUE (std::isfinite (detector.getEnvelope()));
            EXPECT_LE (levels.front(), 60.0f);
            // Down by 20 dB per 2.3 release times in peak (10 in RMS, which follows the power),
            // from +60 dB at most: below -20 dB well within 200 samples.
            EXPECT_LT (levels.back(), -20.0f);
        }
    }
}

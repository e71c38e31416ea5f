#include "ClickCounting.h"
#include "FrequencyMeasurement.h"
#include "PitchEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

class PitchEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.prepare (44100.0); }

    /** Feeds one input sample as the processor does and returns the output sample. */
    float step (float input) { return engine.processSample (input); }

    void holdRatio (float ratio) { engine.rate.setCurrentAndTargetValue (ratio); }

    /** Continues a ramp input of 0, 1, 2, ... backwards into the ring, so that from the first
        sample on the output reads back its own delay: delay = t - output. */
    void fillRingWithTheRampBeforeTime0()
    {
        const auto ringLength = (int) engine.buffer.size();
        for (int j = ringLength - 2000; j < ringLength; ++j)
            engine.buffer[(size_t) j] = (float) (j - ringLength);
    }

    PitchEngine engine;
};

TEST_F (PitchEngineTest, ConstantInputComesOutAtUnityOrAtTheGranularGainAtAnyRatio)
{
    for (const float ratio : { 0.25f, 0.7f, 1.0f, 1.5f, 4.0f })
    {
        for (const auto mode : { PitchMode::repitch, PitchMode::granular })
        {
            SCOPED_TRACE (::testing::Message() << "ratio " << ratio << ", mode " << (int) mode);
            engine.prepare (44100.0);
            std::fill (engine.buffer.begin(), engine.buffer.end(), 1.0f);
            engine.mode = mode;
            holdRatio (ratio);

            const float expected = mode == PitchMode::repitch ? 1.0f : 0.707f;
            for (int i = 0; i < 6000; ++i)
                ASSERT_NEAR (step (1.0f), expected, 1.0e-5f) << "sample " << i;
        }
    }
}

TEST_F (PitchEngineTest, ReadCubicReturnsStoredSamplesAndWrapsAroundTheRing)
{
    const int size = engine.bufferSize;
    for (int i = 0; i < size; ++i)
        engine.buffer[(size_t) i] = (float) ((i * 7919) % 101) / 100.0f;

    for (const int i : { 0, 1, 500, size - 1 })
        EXPECT_FLOAT_EQ (engine.readCubic (i), engine.buffer[(size_t) i]) << i;

    EXPECT_FLOAT_EQ (engine.readCubic (size), engine.buffer[0]);
    EXPECT_FLOAT_EQ (engine.readCubic (3.0 * size + 5.0), engine.buffer[5]);
    EXPECT_FLOAT_EQ (engine.readCubic (-1.0), engine.buffer[(size_t) size - 1]);

    // Halfway between the last and the first sample: Catmull-Rom gives (-p0 + 9 p1 + 9 p2 - p3) / 16.
    std::fill (engine.buffer.begin(), engine.buffer.end(), 0.0f);
    engine.buffer[(size_t) size - 2] = 0.5f;
    engine.buffer[(size_t) size - 1] = 1.0f;
    engine.buffer[0] = 3.0f;
    engine.buffer[1] = 2.0f;
    EXPECT_FLOAT_EQ (engine.readCubic (-0.5), (-0.5f + 9.0f * 1.0f + 9.0f * 3.0f - 2.0f) / 16.0f);
}

namespace
{
    /** The delays the engine plays at a rate: Repitch's nominal 20 ms (whole samples), and
        Granular's 20 ms plus its default 50 ms grain. */
    struct RateDelays
    {
        double rate;
        int repitch, granular;
    };

    const RateDelays rateDelays[] = { { 44100.0, 882, 882 + 2205 }, { 48000.0, 960, 960 + 2400 } };
} // namespace

TEST_F (PitchEngineTest, RepitchAtUnityDelaysBy20msThenSettlesOneSampleLater)
{
    for (const auto& r : rateDelays)
    {
        SCOPED_TRACE (r.rate);
        engine.prepare (r.rate);
        engine.mode = PitchMode::repitch;

        fillRingWithTheRampBeforeTime0();

        for (int t = 0; t < 40000; ++t)
        {
            const float y = step ((float) t);

            if (t < 4)
            {
                ASSERT_NEAR ((float) t - y, (float) r.repitch, 0.01f) << "sample " << t;
            }
            if (t >= 39000)
            {
                ASSERT_NEAR ((float) t - y, (float) r.repitch + 1.0f, 0.01f) << "sample " << t;
            }
        }
    }
}

TEST_F (PitchEngineTest, RepitchRatioGlidesToItsTargetIn5ms)
{
    // On a ramp the delay shrinks by (ratio - 1) per sample: from 0 to 1 per sample while the
    // ratio glides from 1 to 2, over 220 samples at 44.1 kHz.
    engine.mode = PitchMode::repitch;
    fillRingWithTheRampBeforeTime0();
    engine.rate.setTargetValue (2.0f);

    float previousDelay = (float) rateDelays[0].repitch;
    int glideEnd = -1;
    for (int t = 0; t < 400 && glideEnd < 0; ++t)
    {
        const float delay = (float) t - step ((float) t);
        if (previousDelay - delay > 0.999f)
            glideEnd = t;
        previousDelay = delay;
    }
    EXPECT_NEAR (glideEnd, 220, 1);
}

TEST_F (PitchEngineTest, RepitchHeadIsBackAtItsNominalDelaySoonAfterTheRatioReturnsTo1)
{
    // After a real shift the head is far from its nominal delay; once the ratio is back at 1
    // it must be there within 50 ms, not glide there over hundreds of ms at the wrong pitch.
    for (const float ratio : { 0.5f, 2.0f })
    {
        SCOPED_TRACE (ratio);
        engine.prepare (44100.0);
        engine.mode = PitchMode::repitch;
        holdRatio (ratio);

        constexpr int shifted = 26000;       // longer than the ring: the head has lapped it
        constexpr int back = 2205;           // 50 ms at 44.1 kHz
        int t = 0;
        for (; t < shifted; ++t)
            step ((float) t);

        engine.rate.setTargetValue (1.0f);  // the ratio glides back over the smoother's 5 ms
        for (; t < shifted + back; ++t)
            step ((float) t);

        // A ramp input makes the output read back its own delay: delay = t - output.
        for (; t < shifted + back + 4000; ++t)
            ASSERT_NEAR ((float) t - step ((float) t), 882.5f, 1.5f) << "sample " << t - shifted << " after the return";
    }
}

namespace
{
    /** Runs a tone through the engine at 48 kHz while the ratio follows ratioAt (seconds);
        returns the output. */
    template <typename RatioAt>
    std::vector<float> playTone (PitchEngine& engine, PitchMode mode, float grainMs, double tone, double seconds, RatioAt ratioAt)
    {
        constexpr double rate = 48000.0;
        engine.prepare (rate);
        engine.mode = mode;
        engine.setGrainSize (grainMs);

        std::vector<float> out ((size_t) (seconds * rate));
        for (size_t i = 0; i < out.size(); ++i)
        {
            const double t = (double) i / rate;
            engine.rate.setTargetValue (ratioAt (t));
            out[i] = engine.processSample (0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * tone * t));
        }
        return out;
    }

    /** How far the Repitch head lies behind the write head, in samples. */
    double headDelay (const PitchEngine& engine)
    {
        const double delay = engine.writeIndex - engine.readPosition;
        return delay < 0.0 ? delay + engine.bufferSize : delay;
    }
} // namespace

TEST_F (PitchEngineTest, RepitchPlaysAShiftPassingThrough0WithoutClicks)
{
    // Each time the shift crosses 0 the ratio passes through the drift window with the head
    // far from its nominal delay; its return there must not be heard as a click.
    struct Case { double semitones, hertz; };
    // (Wider or slower swings take the head to the collision guard, whose splice is a jump.)
    const Case cases[] = { { 0.3, 1.0 }, { 0.3, 5.0 }, { 1.0, 2.0 }, { 1.0, 5.0 }, { 2.0, 5.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "+-" << c.semitones << " st at " << c.hertz << " Hz");
        const auto out = playTone (engine, PitchMode::repitch, 50.0f, 440.0, 4.0, [&] (double t)
        {
            const auto st = c.semitones * std::sin (juce::MathConstants<double>::twoPi * c.hertz * t);
            return std::pow (2.0f, (float) st / 12.0f);
        });

        const int from = 4800; // after the tone's own onset
        EXPECT_EQ (testing_helpers::countClicks (out.data() + from, (int) out.size() - from, 48000.0, 0.03), 0);
    }
}

TEST_F (PitchEngineTest, RepitchReturnsToTheInputPitchAndItsNominalDelayWhileTheRatioHovers)
{
    // A real shift leaves the head far off; back near 1 the ratio's target never stands quite
    // still (a level hovering at the curve's middle), yet 20 ms on the pitch and delay are home.
    constexpr double rate = 48000.0, tone = 300.0, shifted = 0.6;
    for (const double shift : { -12.0, 12.0 })
    {
        SCOPED_TRACE (shift);
        const auto hover = [] (double t) { return 0.04 * std::sin (juce::MathConstants<double>::twoPi * 4.0 * t)
                                                  + 0.02 * std::sin (juce::MathConstants<double>::twoPi * 37.0 * t); };

        engine.prepare (rate);
        engine.mode = PitchMode::repitch;
        std::vector<float> out;
        int backInWindow = -1;
        for (int i = 0; i < (int) (1.2 * rate); ++i)
        {
            const double t = i / rate;
            const double st = t < shifted ? shift : hover (t);
            engine.rate.setTargetValue (std::pow (2.0f, (float) st / 12.0f));
            out.push_back (engine.processSample (0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * tone * t)));

            if (backInWindow < 0 && t > shifted && std::abs (engine.rate.getCurrentValue() - 1.0f) < 0.01f)
                backInWindow = i;
            // The pull holds the head (ratio - 1) / 0.0005 samples off: 7 at this hover's peaks.
            if (backInWindow >= 0 && i >= backInWindow + (int) (0.02 * rate))
            {
                ASSERT_NEAR (headDelay (engine), engine.baseDelay, 10.0) << "sample " << i - backInWindow << " after the return";
            }
        }
        ASSERT_GT (backInWindow, 0);

        for (int from = backInWindow + (int) (0.02 * rate); from + 960 <= (int) out.size(); from += 960)
        {
            const double heard = testing_helpers::medianCrossingFrequency (out.data() + from, 960, rate);
            EXPECT_NEAR (testing_helpers::centsBetween (heard, tone), 0.0, 10.0) << (from - backInWindow) / 48 << " ms after the return";
        }
    }
}

TEST_F (PitchEngineTest, GranularGlidesSmoothlyWhereLongGrainsAreShortenedToFitTheRing)
{
    // Near the top of the range long grains are shortened to fit the ring; as the ratio glides
    // their start and phase step must follow it without steps.
    for (const float grainMs : { 50.0f, 170.0f, 200.0f })
    {
        SCOPED_TRACE (grainMs);
        const auto out = playTone (engine, PitchMode::granular, grainMs, 220.0, 8.0,
                                   [] (double t) { return 1.0f + 3.0f * (float) (t / 8.0); }); // ratio 1 to 4

        const int from = 48000 / 2;
        EXPECT_EQ (testing_helpers::countClicks (out.data() + from, (int) out.size() - from, 48000.0, 0.03), 0);
    }
}

TEST_F (PitchEngineTest, RepitchAtRatioTwoJumpsBackAboutEvery838Samples)
{
    engine.mode = PitchMode::repitch;
    holdRatio (2.0f);

    std::vector<int> jumps;
    float previousDelay = 882.0f;
    for (int t = 0; t < 6000; ++t)
    {
        const float delay = (float) t - step ((float) t);
        if (t > 900 && delay > previousDelay + 100.0f)
            jumps.push_back (t);
        previousDelay = delay;
    }

    ASSERT_GE (jumps.size(), 4u);
    for (size_t k = 1; k < jumps.size(); ++k)
        EXPECT_NEAR (jumps[k] - jumps[k - 1], 838, 2);
}

TEST_F (PitchEngineTest, GranularAtUnityDelaysBy20msPlusAGrainAtTheGranularGain)
{
    for (const auto& r : rateDelays)
    {
        SCOPED_TRACE (r.rate);
        engine.prepare (r.rate);
        engine.mode = PitchMode::granular;
        const int delay = r.granular;
        for (int t = 0; t < 9000; ++t)
        {
            const float y = step ((float) t);

            if (t < delay - 2)
            {
                ASSERT_NEAR (y, 0.0f, 1.0e-4f) << "sample " << t;
            }
            if (t > delay + 2)
            {
                ASSERT_NEAR (y, 0.707f * (float) (t - delay), 0.02f) << "sample " << t;
            }
        }
    }
}

TEST_F (PitchEngineTest, GranularStaysBoundedWhenTheRatioPushesGrainsOntoTheWriteHead)
{
    engine.mode = PitchMode::granular;
    holdRatio (16.0f);
    std::fill (engine.buffer.begin(), engine.buffer.end(), 0.0f);

    for (int t = 0; t < 20000; ++t)
    {
        const float y = step (t % 2 == 0 ? 1.0f : -1.0f);
        ASSERT_TRUE (std::isfinite (y));
        ASSERT_LE (std::abs (y), 1.5f);
    }
}

TEST_F (PitchEngineTest, PreparingAgainForgetsEarlierInput)
{
    for (const auto mode : { PitchMode::repitch, PitchMode::granular })
    {
        SCOPED_TRACE ((int) mode);
        engine.prepare (44100.0);
        engine.mode = mode;

        for (int i = 0; i < engine.bufferSize; ++i)
            step (1.0f);

        // A restart of playback: silence in must give silence out from the first sample.
        engine.prepare (44100.0);
        engine.mode = mode;

        float loudest = 0.0f;
        for (int i = 0; i < 4 * engine.grainLength; ++i)
            loudest = std::max (loudest, std::abs (step (0.0f)));

        EXPECT_EQ (loudest, 0.0f);
    }
}

TEST_F (PitchEngineTest, GrainSizeBecomesWholeSamplesBetween64AndHalfASecond)
{
    struct Case { double rate; float ms; int length; };
    const Case cases[] = { { 44100.0, 50.0f, 2205 }, { 48000.0, 120.0f, 5760 }, { 44100.0, 1.0f, 64 },
                           { 44100.0, 1000.0f, 22050 }, { 8000.0, 200.0f, 1600 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.ms << " ms at " << c.rate << " Hz");
        engine.prepare (c.rate);
        engine.setGrainSize (c.ms);
        EXPECT_EQ (engine.grainLength, c.length);
    }
}

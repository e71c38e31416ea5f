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
    double headDelay (const PitchEngine& engine) { return engine.gapBehindWriteHead (engine.readPosition); }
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

namespace
{
    /** Two Repitch engines given the same ratios, one reading a constant 1, the other a ramp.
        The engine is linear in its input and its heads move with the ratio alone, so at every
        sample the constant comes out as the sum of the two heads' gains, and the ramp, on
        which the heads read values hundreds of samples apart, tells the two gains apart. */
    class ReturnGainProbe
    {
    public:
        explicit ReturnGainProbe (double rate)
        {
            for (auto* e : { &ones, &ramp })
            {
                e->prepare (rate);
                e->mode = PitchMode::repitch;
            }

            // The ramp runs on backwards through the whole ring, so every head reads a ramp.
            for (int j = 0; j < ramp.bufferSize; ++j)
                ramp.buffer[(size_t) j] = (float) (j - ramp.bufferSize);
            std::fill (ones.buffer.begin(), ones.buffer.end(), 1.0f);
        }

        void holdRatio (float r)
        {
            ones.rate.setCurrentAndTargetValue (r);
            ramp.rate.setCurrentAndTargetValue (r);
        }

        struct Gains
        {
            double returned = 1.0, fading = 0.0;
            bool fadeRuns = false;
        };

        /** One sample through both engines: the gains of the playing (returned) head and of the
            head fading out. */
        Gains step()
        {
            const auto x = (float) time++;
            ramp.buffer[(size_t) ramp.writeIndex] = x; // stored as processSample stores it, to read the heads first

            Gains g;
            g.fadeRuns = ramp.returnFadeLeft > 0;
            const double a = ramp.readCubic (ramp.readPosition);
            const double b = g.fadeRuns ? ramp.readCubic (ramp.fadingPosition) : 0.0;

            const double sum = ones.processSample (1.0f);
            const double y = ramp.processSample (x);

            g.returned = g.fadeRuns ? (y - sum * b) / (a - b) : y / a;
            g.fading = sum - g.returned;
            return g;
        }

        PitchEngine ones, ramp;

    private:
        int time = 0;
    };
} // namespace

TEST_F (PitchEngineTest, RepitchReturnCrossfadesOver10msWithARaisedCosineWhoseGainsSumTo1)
{
    // Each row takes the head 10 ms of audio away from its nominal delay and sets the ratio
    // back to 1, so a return falls due. In the rows marked, a second return falls due in the
    // middle of the fade (a shift crossing 0 faster than the fade lasts): it must wait, not
    // restart the fade and silence the head fading out.
    struct Case { double rate; bool secondReturnDuringTheFade; };
    const Case cases[] = { { 8000.0, false }, { 48000.0, false }, { 768000.0, false },
                           { 8000.0, true }, { 48000.0, true }, { 768000.0, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz" << (c.secondReturnDuringTheFade ? ", second return due" : ""));
        ReturnGainProbe probe (c.rate);
        const int fadeLength = (int) (c.rate * 0.01);

        probe.holdRatio (0.5f);
        for (int i = 0; i < (int) (c.rate * 0.02); ++i)
            probe.step();
        probe.holdRatio (1.0f);

        int k = -1; // samples into the fade
        for (int i = 0; i < 2 * fadeLength; ++i)
        {
            const auto g = probe.step();
            if (k < 0 && ! g.fadeRuns)
                continue;
            ++k;

            if (c.secondReturnDuringTheFade && k == fadeLength / 4)
                probe.holdRatio (4.0f); // runs the playing head 3/4 of a fade away ...
            if (c.secondReturnDuringTheFade && k == fadeLength / 2)
                probe.holdRatio (1.0f); // ... and a return falls due again

            // Once the fade is over, the second return takes its turn with a fade of its own.
            const int fadeSample = c.secondReturnDuringTheFade ? k % fadeLength : k;
            const double expected = fadeSample < fadeLength ? 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * fadeSample / fadeLength) : 1.0;
            ASSERT_EQ (g.fadeRuns, fadeSample < fadeLength) << "sample " << k << " of the fade";
            ASSERT_NEAR (g.returned + g.fading, 1.0, 1.0e-4) << "sample " << k << " of the fade";
            ASSERT_NEAR (g.returned, expected, 1.0e-3) << "sample " << k << " of the fade";

            if (k == fadeLength)
                break;
        }
        EXPECT_EQ (k, fadeLength) << "no return, or one that did not end";
    }
}

TEST_F (PitchEngineTest, RepitchReturnsAHeadLeftMoreThan40SamplesOffAndPullsBackOneCloser)
{
    // A short accent leaves the head a few dozen samples off. Within 40 the pull absorbs it (it
    // holds the head up to 20 off against ratios inside its window); beyond, a glide back would
    // play tens of cents wrong for a hundred milliseconds, so the head returns.
    struct Case { float ratio; double off; bool returns; };
    const float oneSemitone = std::pow (2.0f, 1.0f / 12.0f);
    const Case cases[] = { { oneSemitone, 37.0, false }, { oneSemitone, 43.0, true }, { oneSemitone, 60.0, true }, { oneSemitone, 77.0, true },
                           { 0.5f, 37.0, false }, { 0.5f, 43.0, true }, { 0.5f, 77.0, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "ratio " << c.ratio << ", " << c.off << " samples off");
        engine.prepare (48000.0);
        engine.mode = PitchMode::repitch;
        holdRatio (1.0f);
        for (int i = 0; i < 24000; ++i)
            step (0.0f);

        const double settled = headDelay (engine);
        holdRatio (c.ratio);
        while (std::abs (headDelay (engine) - settled) < c.off - 0.5 * std::abs (c.ratio - 1.0f))
            step (0.0f);
        ASSERT_NEAR (std::abs (headDelay (engine) - settled), c.off, 0.5);

        holdRatio (1.0f);
        for (int i = 0; i < 720; ++i) // 15 ms: more than a fade
            step (0.0f);

        if (c.returns)
            EXPECT_NEAR (headDelay (engine), settled, 2.0);
        else
            EXPECT_GT (std::abs (headDelay (engine) - settled), 20.0); // 15 ms of the pull takes off 30 %
    }
}

TEST_F (PitchEngineTest, RepitchHeadFadingOutStaysBehindTheWriteHeadWhenTheShiftMovesOnAtOnce)
{
    // A shift held at +24 (or -24) semitones, back to 0 just long enough for a return, then
    // straight back, at the fastest the processor drives it: the level's 10 ms semitone smoother
    // before the engine's own 5 ms ratio smoother. The head fading out keeps reading at the
    // ratio; it must never come within two samples of the write head from either side (its
    // cubic would read audio half a second old), and nothing may click but the collision
    // guard's own splices of the playing head. The phases step through the guard's cycle.
    struct Case { double rate; double semitones; int phases; };
    const Case cases[] = { { 8000.0, 24.0, 48 }, { 44100.0, 24.0, 48 }, { 48000.0, 24.0, 96 }, { 768000.0, 24.0, 24 },
                           { 8000.0, -24.0, 48 }, { 48000.0, -24.0, 48 } };

    for (const auto& c : cases)
    {
        const double tone = c.rate / 480.0; // its second difference at +24 st is 0.3 % of its peak at any rate
        const float ratio = std::pow (2.0f, (float) c.semitones / 12.0f);
        engine.prepare (c.rate);
        const double margin = c.rate * 0.001;
        const double cycle = c.semitones > 0 ? (engine.baseDelay - margin) / (ratio - 1.0)
                                             : (engine.bufferSize - margin - engine.baseDelay) / (1.0 - ratio);

        int phasesReturned = 0;
        for (int phase = 0; phase < c.phases; ++phase)
        {
            SCOPED_TRACE (::testing::Message() << c.rate << " Hz, " << c.semitones << " st, phase " << phase);
            engine.prepare (c.rate);
            engine.mode = PitchMode::repitch;
            juce::SmoothedValue<float> semitones;
            semitones.reset (c.rate, 0.01);

            const int away = (int) (c.rate * 0.3 + cycle * phase / c.phases);
            float target = (float) c.semitones;
            bool returned = false;
            std::vector<float> out;
            std::vector<int> splices;
            double closest = engine.bufferSize, farthest = 0.0;

            for (int i = 0; i < away + (int) (c.rate * 0.05); ++i)
            {
                if (i == away)
                    target = 0.0f;
                if (! returned && engine.returnFadeLeft > 0)
                {
                    returned = true;
                    target = (float) c.semitones; // the return has begun: straight back
                }

                semitones.setTargetValue (target);
                engine.rate.setTargetValue (std::pow (2.0f, semitones.getNextValue() / 12.0f));

                if (engine.returnFadeLeft > 0)
                {
                    const double gap = engine.gapBehindWriteHead (engine.fadingPosition);
                    closest = std::min (closest, gap);
                    farthest = std::max (farthest, gap);
                }

                const double before = engine.readPosition;
                const int fadeBefore = engine.returnFadeLeft;
                out.push_back (step ((float) std::sin (juce::MathConstants<double>::twoPi * tone * i / c.rate)));

                double moved = engine.readPosition - before;
                if (moved < -0.5 * engine.bufferSize)
                    moved += engine.bufferSize;
                if (moved > 0.5 * engine.bufferSize)
                    moved -= engine.bufferSize;
                const bool returnStarted = engine.returnFadeLeft > fadeBefore;
                if (std::abs (moved - engine.rate.getCurrentValue()) > 1.0 && ! returnStarted)
                    splices.push_back (i + 1); // the next output is read after the jump
            }
            if (! returned)
                continue; // the guard had just left the head near its nominal delay: nothing to return
            ++phasesReturned;

            EXPECT_GE (closest, 2.0 - 1.0e-6);
            EXPECT_LE (farthest, engine.bufferSize - 2.0 + 1.0e-6);

            // Clicks between the guard's splices, from the onset of the shift's second half.
            splices.push_back ((int) out.size());
            int from = away - (int) (c.rate * 0.02), clicks = 0;
            for (const int splice : splices)
            {
                if (splice - 2 > from)
                    clicks += testing_helpers::countClicks (out.data() + from, splice - 2 - from, c.rate, 0.03);
                from = std::max (from, splice + 2);
            }
            EXPECT_EQ (clicks, 0);
        }
        EXPECT_GT (phasesReturned, c.phases * 2 / 3) << c.rate << " Hz, " << c.semitones << " st";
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

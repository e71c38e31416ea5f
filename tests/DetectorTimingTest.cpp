#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

using namespace testing_helpers;

/** Steps the detector one sample at a time and reads its envelope back from the display value. */
class DetectorTimingTest : public ::testing::Test
{
protected:
    static constexpr float stepLevel = 0.5f;

    /** The envelope after one sample of x in both channels: the level (Peak) or its square (RMS),
        recovered from the place on an input range of -120..0 dB. */
    float envelopeAfter (float x, bool rms)
    {
        float frame[2] = { x, x };
        float* channels[] = { frame, frame + 1 };
        juce::AudioBuffer<float> block (channels, 2, 1);
        processor->processBlock (block, midi);

        const float db = -120.0f + 120.0f * processor->lastNormalisedLevel.load();
        const auto level = std::pow (10.0f, db / 20.0f);
        return rms ? level * level : level;
    }

    /** Samples of x until the envelope has covered 63 % (1 - 1/e) of the way from start to target. */
    int samplesTo63Percent (float x, float start, float target, bool rms)
    {
        const float goal = start + (1.0f - std::exp (-1.0f)) * (target - start);
        for (int k = 1; k < 200000; ++k)
        {
            const float envelope = envelopeAfter (x, rms);
            if (target > start ? envelope >= goal : envelope <= goal)
                return k;
        }
        return -1;
    }

    std::unique_ptr<OrvanLumbrelAudioProcessor> processor;
    juce::MidiBuffer midi;
};

TEST_F (DetectorTimingTest, EnvelopeCovers63PercentOfAStepInTheAttackAndReleaseTimes)
{
    struct Case { double sampleRate; float attackMs, releaseMs; bool rms; };
    const Case cases[] = {
        { 48000.0, 1.0f, 10.0f, false }, { 48000.0, 1.0f, 10.0f, true },
        { 48000.0, 5.0f, 100.0f, false }, { 48000.0, 5.0f, 100.0f, true },
        { 44100.0, 20.0f, 300.0f, false }, { 44100.0, 20.0f, 300.0f, true },
        { 44100.0, 0.5f, 40.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.sampleRate << " Hz, attack " << c.attackMs << " ms, release "
                                           << c.releaseMs << " ms, " << (c.rms ? "RMS" : "Peak"));
        processor = std::make_unique<OrvanLumbrelAudioProcessor>(); // the envelope starts at 0
        prepare (*processor, c.sampleRate, 1);
        setParameter (*processor, ParamID::detectorMode, c.rms ? 1.0f : 0.0f);
        setParameter (*processor, ParamID::attackMs, c.attackMs);
        setParameter (*processor, ParamID::releaseMs, c.releaseMs);
        setParameter (*processor, ParamID::inputMinDb, -120.0f);
        setParameter (*processor, ParamID::inputMaxDb, 0.0f);

        // A one-pole follower covers 63 % of a step in its time constant: ms * rate / 1000 samples.
        const double attackSamples = c.attackMs * c.sampleRate / 1000.0;
        const double releaseSamples = c.releaseMs * c.sampleRate / 1000.0;
        const float top = c.rms ? stepLevel * stepLevel : stepLevel;

        EXPECT_NEAR (samplesTo63Percent (stepLevel, 0.0f, top, c.rms), attackSamples, 1.0 + 0.005 * attackSamples);

        // Settle on the step (e^-12 of it left), then let go.
        float settled = 0.0f;
        for (int k = 0; k < (int) (12.0 * attackSamples); ++k)
            settled = envelopeAfter (stepLevel, c.rms);
        ASSERT_NEAR (settled, top, 1.0e-4f * top);

        EXPECT_NEAR (samplesTo63Percent (0.0f, settled, 0.0f, c.rms), releaseSamples, 1.0 + 0.005 * releaseSamples);
    }
}

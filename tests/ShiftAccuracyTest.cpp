#include "ClickCounting.h"
#include "FrequencyMeasurement.h"
#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

using namespace testing_helpers;

/** The shift a listener hears, measured on the output of processBlock: a steady tone through a
    constant curve, so the shift is whatever the curve and "Pitch Range" ask for. */
class ShiftAccuracyTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    static int samples (double seconds) { return (int) (seconds * sampleRate); }

    /** Amplitude of the component at frequency (Hz), Hann-windowed. */
    static double amplitudeAt (const float* x, int count, double frequency)
    {
        // The window and the probe turn as phasors, so a probe costs no trigonometry per sample.
        const auto windowStep = std::polar (1.0, juce::MathConstants<double>::twoPi / (count - 1));
        const auto probeStep = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
        std::complex<double> window (1.0, 0.0), probe (1.0, 0.0), sum;
        double windowSum = 0.0;

        for (int n = 0; n < count; ++n)
        {
            const double w = 0.5 - 0.5 * window.real();
            sum += w * (double) x[n] * probe;
            windowSum += w;
            window *= windowStep;
            probe *= probeStep;
        }
        return 2.0 * std::abs (sum) / windowSum;
    }

    /** The strongest component within a semitone of frequency, in 1 Hz steps. */
    static double strongestNear (const float* x, int count, double frequency)
    {
        double strongest = 0.0;
        for (double f = frequency * std::pow (2.0, -1.0 / 12.0); f <= frequency * std::pow (2.0, 1.0 / 12.0); f += 1.0)
            strongest = std::max (strongest, amplitudeAt (x, count, f));
        return strongest;
    }

    OrvanLumbrelAudioProcessor processor;
};

TEST_F (ShiftAccuracyTest, RepitchIsBackAtTheInputPitchSoonAfterAShiftReturnsTo0)
{
    // The shift's two smoothers take 10 ms and 5 ms; from 20 ms after that the pitch must be
    // the input's. A head left far off by the shift once glided back at octaves off.
    constexpr double tone = 300.0;
    constexpr double settled = 0.015 + 0.020;

    for (const float shiftedCurve : { 0.0f, 1.0f }) // -12 and +12 semitones
    {
        SCOPED_TRACE (::testing::Message() << "curve " << shiftedCurve);
        OrvanLumbrelAudioProcessor p;
        prepare (p, sampleRate, blockSize);
        setParameter (p, ParamID::pitchMode, 0.0f);

        const int shifted = 40 * blockSize; // about 0.43 s
        auto signal = makeSine (2, shifted + samples (0.4), tone, sampleRate, 0.5f);

        publishConstantCurve (p, shiftedCurve);
        juce::AudioBuffer<float> first (signal.getArrayOfWritePointers(), 2, 0, shifted);
        processInBlocks (p, first, blockSize);

        const double before = medianCrossingFrequency (signal.getReadPointer (0) + shifted - samples (0.1), samples (0.1), sampleRate);
        ASSERT_NEAR (centsBetween (before, tone), shiftedCurve > 0.5f ? 1200.0 : -1200.0, 20.0);

        publishConstantCurve (p, 0.5f); // no shift from the next block on
        juce::AudioBuffer<float> second (signal.getArrayOfWritePointers(), 2, shifted, signal.getNumSamples() - shifted);
        processInBlocks (p, second, blockSize);

        for (double from = settled; from + 0.02 <= 0.4; from += 0.02)
        {
            const float* window = signal.getReadPointer (0) + shifted + samples (from);
            const double heard = medianCrossingFrequency (window, samples (0.02), sampleRate);
            EXPECT_NEAR (centsBetween (heard, tone), 0.0, 10.0) << (int) (from * 1000.0) << " ms after the return";
        }
    }
}

/** A tone whose level in dB follows levelAt (seconds). */
static juce::AudioBuffer<float> toneAtLevels (int channels, int count, double sampleRate, double frequency,
                                              const std::function<double (double)>& levelAt)
{
    juce::AudioBuffer<float> b (channels, count);
    for (int i = 0; i < count; ++i)
    {
        const double t = i / sampleRate;
        const auto v = (float) (juce::Decibels::decibelsToGain (levelAt (t)) * std::sin (juce::MathConstants<double>::twoPi * frequency * t));
        for (int ch = 0; ch < channels; ++ch)
            b.setSample (ch, i, v);
    }
    return b;
}

TEST_F (ShiftAccuracyTest, RepitchPlaysALevelSwingingAcrossTheCurvesMiddleWithoutClicks)
{
    // A tremolo around the middle of a straight curve swings the shift through 0 several times
    // a second; each crossing returns the head to its nominal delay, which must not click.
    struct Case { float rangeSt; double swingDb, hertz; };
    const Case cases[] = { { 2.0f, 6.0, 3.0 },   // +-0.4 st
                           { 1.5f, 6.0, 1.0 },   // +-0.3 st
                           { 1.5f, 6.0, 5.0 },
                           { 5.0f, 6.0, 5.0 } }; // +-1 st

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "Range " << c.rangeSt << ", +-" << c.swingDb << " dB at " << c.hertz << " Hz");
        OrvanLumbrelAudioProcessor p;
        prepare (p, sampleRate, blockSize);
        setParameter (p, ParamID::pitchMode, 0.0f);
        setParameter (p, ParamID::pitchRangeSt, c.rangeSt);
        publishRisingCurve (p); // -60 to 0 dB: the middle is -30 dB

        auto signal = toneAtLevels (2, samples (3.5), sampleRate, 440.0, [&] (double t)
                                    { return -30.0 + c.swingDb * std::sin (juce::MathConstants<double>::twoPi * c.hertz * t); });
        processInBlocks (p, signal, blockSize);

        const int from = samples (0.1); // after the tone's onset
        EXPECT_EQ (countClicks (signal.getReadPointer (0) + from, signal.getNumSamples() - from, sampleRate, 0.03), 0);
    }
}

TEST_F (ShiftAccuracyTest, RepitchIsBackAtTheInputPitchWhileTheLevelHoversAtTheCurvesMiddle)
{
    // Loud (+2 st, which takes the head far off) for half a second, then at the middle of a
    // straight curve with a slight tremolo and a short release, so the shift never stands quite
    // still at 0. From 20 ms after the ratio is back near 1 (the curve's shift within 0.17 st,
    // plus the two smoothers' 15 ms) the pitch is home.
    constexpr double loud = 0.5;
    constexpr float range = 2.0f;
    OrvanLumbrelAudioProcessor p;
    prepare (p, sampleRate, blockSize);
    setParameter (p, ParamID::pitchMode, 0.0f);
    setParameter (p, ParamID::pitchRangeSt, range);
    setParameter (p, ParamID::releaseMs, 20.0f);
    publishRisingCurve (p);

    auto signal = toneAtLevels (2, samples (1.2), sampleRate, 440.0, [] (double t)
                                { return t < loud ? 0.0 : -30.0 + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 4.0 * t); });

    juce::MidiBuffer midi;
    int nearZero = -1;
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, signal.getNumSamples() - start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start, n);
        p.processBlock (block, midi);
        const float shift = (p.lastCurveOutput.load() - 0.5f) * 2.0f * range;
        if (nearZero < 0 && start > samples (loud) && std::abs (shift) < 0.17f)
            nearZero = start + n;
    }
    ASSERT_GT (nearZero, 0);

    for (int from = nearZero + samples (0.015 + 0.02); from + samples (0.02) <= signal.getNumSamples(); from += samples (0.02))
    {
        const double heard = medianCrossingFrequency (signal.getReadPointer (0) + from, samples (0.02), sampleRate);
        EXPECT_NEAR (centsBetween (heard, 440.0), 0.0, 10.0) << (from - nearZero) * 1000 / (int) sampleRate << " ms after the shift came near 0";
    }
}

TEST_F (ShiftAccuracyTest, GranularGlidesSmoothlyToTheTopOfItsRangeWithLongGrains)
{
    // The level moves the shift from +18 to +24 st over 5 s; from about +21 st 200 ms grains are
    // shortened to fit the ring, and must follow the moving ratio without steps.
    for (const float grainMs : { 180.0f, 200.0f })
    {
        SCOPED_TRACE (grainMs);
        OrvanLumbrelAudioProcessor p;
        prepare (p, sampleRate, blockSize);
        setParameter (p, ParamID::pitchMode, 1.0f);
        setParameter (p, ParamID::pitchRangeSt, 24.0f);
        setParameter (p, ParamID::grainSizeMs, grainMs);
        publishRisingCurve (p); // -7.5 dB is +18 st, 0 dB +24 st

        auto signal = toneAtLevels (2, samples (5.5), sampleRate, 220.0, [] (double t) { return -7.5 + 7.5 * std::min (t / 5.0, 1.0); });
        processInBlocks (p, signal, blockSize);

        const int from = samples (0.5);
        EXPECT_EQ (countClicks (signal.getReadPointer (0) + from, signal.getNumSamples() - from, sampleRate, 0.03), 0);
    }
}

TEST_F (ShiftAccuracyTest, GranularPassesNoUnshiftedInputAnywhereInItsRange)
{
    // Grains that reached the write head sat there and played the input at its own pitch
    // during the loud half of their windows: a line at the input's frequency.
    constexpr double tone = 200.0;

    struct Case { float grainMs; float shiftSt; };
    const Case cases[] = { { 20.0f, 18.0f }, { 20.0f, 24.0f }, { 50.0f, 18.0f }, { 50.0f, 24.0f },
                           { 200.0f, 18.0f }, { 200.0f, 24.0f }, { 50.0f, 12.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.grainMs << " ms grains, +" << c.shiftSt << " st");
        OrvanLumbrelAudioProcessor p;
        prepare (p, sampleRate, blockSize, 1);
        setParameter (p, ParamID::pitchMode, 1.0f);
        setParameter (p, ParamID::grainSizeMs, c.grainMs);
        setParameter (p, ParamID::pitchRangeSt, c.shiftSt);
        publishConstantCurve (p, 1.0f); // the whole range up

        auto signal = makeSine (1, samples (1.5), tone, sampleRate, 0.5f);
        processInBlocks (p, signal, blockSize);

        const float* heard = signal.getReadPointer (0) + samples (0.5);
        const int count = samples (1.0);
        const double target = strongestNear (heard, count, tone * std::pow (2.0, c.shiftSt / 12.0));
        const double unshifted = amplitudeAt (heard, count, tone);

        EXPECT_GT (target, 0.1);
        // The law's own leakage stays near -50 dB at 20 ms grains; a grain at rest passes
        // the input at -21 dB (50 ms, +18 st) up to above the target line.
        EXPECT_LT (juce::Decibels::gainToDecibels (unshifted / target), -40.0);
    }
}

#include "FrequencyMeasurement.h"
#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_helpers;

/** The shift a listener hears, measured on the output of processBlock: a steady tone through a
    constant curve, so the shift is whatever the curve and "Pitch Range" ask for. */
class ShiftAccuracyTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    static int samples (double seconds) { return (int) (seconds * sampleRate); }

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

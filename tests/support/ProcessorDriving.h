#pragma once

#include "BusesLayouts.h"
#include "CurveTables.h"
#include "OrvanLumbrelAudioProcessor.h"

#include <algorithm>
#include <cmath>

/** Driving the processor as a host and the window do: prepare it, hand it a curve table, run a
    signal through processBlock in blocks. */
namespace testing_helpers
{
/** Prepares for stereo (or mono) at the rate and block size; no delay, 100 % wet, 0 dB. */
inline void prepare (OrvanLumbrelAudioProcessor& p, double sampleRate, int blockSize, int channels = 2)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    p.setBusesLayout (busesLayout (set, set));
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}

inline void publishTable (OrvanLumbrelAudioProcessor& p, const CurveTable& table)
{
    p.publishCurveTable (table.data(), (int) table.size());
}

inline void publishConstantCurve (OrvanLumbrelAudioProcessor& p, float output) { publishTable (p, constantTable (output)); }

inline void publishRisingCurve (OrvanLumbrelAudioProcessor& p) { publishTable (p, risingTable()); }

/** Runs a whole signal (channels x samples) through processBlock in blocks of the given size. */
inline void processInBlocks (OrvanLumbrelAudioProcessor& p, juce::AudioBuffer<float>& signal, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, signal.getNumSamples() - start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, n);
        p.processBlock (block, midi);
    }
}

/** A sine of the given frequency (Hz) and amplitude in every channel. */
inline juce::AudioBuffer<float> makeSine (int channels, int samples, double frequency, double sampleRate, float amplitude)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        const auto v = amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        for (int ch = 0; ch < channels; ++ch)
            b.setSample (ch, i, v);
    }
    return b;
}
} // namespace testing_helpers

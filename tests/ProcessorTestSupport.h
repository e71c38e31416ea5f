#pragma once

#include "OrvanLumbrelAudioProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

/** Small helpers shared by the tests that drive the processor through processBlock. */
namespace ProcessorTestSupport
{
/** Sets a parameter in its own units, as the host's automation would. */
inline void setParameter (OrvanLumbrelAudioProcessor& p, const char* id, float value)
{
    auto* param = p.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

/** Publishes a table that gives the same curve output at every level. */
inline void publishConstantCurve (OrvanLumbrelAudioProcessor& p, float output)
{
    std::array<float, OrvanLumbrelAudioProcessor::curveTableSize> table;
    table.fill (output);
    p.publishCurveTable (table.data(), (int) table.size());
}

/** Publishes a straight rising curve: level 0 gives output 0, level 1 output 1. */
inline void publishRisingCurve (OrvanLumbrelAudioProcessor& p)
{
    std::array<float, OrvanLumbrelAudioProcessor::curveTableSize> table;
    for (size_t j = 0; j < table.size(); ++j)
        table[j] = (float) j / (float) (table.size() - 1);
    p.publishCurveTable (table.data(), (int) table.size());
}

/** Prepares for stereo (or mono) at the rate and block size; no delay, 100 % wet, 0 dB. */
inline void prepare (OrvanLumbrelAudioProcessor& p, double sampleRate, int blockSize, int channels = 2)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    p.setBusesLayout (layout);
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}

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

/** Frequency (Hz) from the median spacing of rising zero crossings (linearly interpolated).

    The median ignores the few periods broken by a read head's jump or a silent stretch, so it
    measures the pitch heard between them.
*/
inline double medianCrossingFrequency (const float* x, int count, double sampleRate)
{
    std::vector<double> crossings;
    for (int i = 1; i < count; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            crossings.push_back (i - 1 + (double) x[i - 1] / ((double) x[i - 1] - (double) x[i]));

    std::vector<double> periods;
    for (size_t k = 1; k < crossings.size(); ++k)
        periods.push_back (crossings[k] - crossings[k - 1]);

    if (periods.empty())
        return 0.0;

    std::nth_element (periods.begin(), periods.begin() + (long) periods.size() / 2, periods.end());
    return sampleRate / periods[periods.size() / 2];
}

inline double centsBetween (double a, double b) { return 1200.0 * std::log2 (a / b); }
} // namespace ProcessorTestSupport

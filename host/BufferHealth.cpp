/*
 * Accumulates, over buffers, counts of NaN, Inf and subnormal samples and the peak magnitude, and
 * merges such tallies from other instances.
 */
#include "BufferHealth.h"

#include <cmath>

void BufferHealth::add (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer (ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const float x = data[i];

            // Only zeros and normal values reach the peak; a NaN, Inf or subnormal value is
            // counted instead.
            switch (std::fpclassify (x))
            {
                case FP_NAN:       ++nans; break;
                case FP_INFINITE:  ++infinities; break;
                case FP_SUBNORMAL: ++subnormals; break;
                default:           peak = juce::jmax (peak, std::abs (x)); break;
            }
        }

        // Samples are counted per channel, so a stereo block of 512 adds 1024.
        samples += numSamples;
    }
}

void BufferHealth::add (const BufferHealth& other)
{
    nans += other.nans;
    infinities += other.infinities;
    subnormals += other.subnormals;
    samples += other.samples;
    peak = juce::jmax (peak, other.peak);
}

juce::String BufferHealth::describe() const
{
    // A peak of 0 shows as -200 dBFS.
    return juce::String (samples) + " samples, " + juce::String (nans) + " NaN, " + juce::String (infinities)
           + " Inf, " + juce::String (subnormals) + " subnormal, peak "
           + juce::String (juce::Decibels::gainToDecibels (peak, -200.0f), 1) + " dBFS";
}

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Counts what a plug-in's output should never hold (NaN, Inf) and what it should rarely
    hold (subnormals), and tracks the peak. */
class BufferHealth
{
public:
    void add (const juce::AudioBuffer<float>& buffer, int numSamples);
    void add (const juce::AudioBuffer<float>& buffer) { add (buffer, buffer.getNumSamples()); }
    void add (const BufferHealth& other);

    bool isFinite() const noexcept                 { return nans == 0 && infinities == 0; }
    juce::int64 getNaNs() const noexcept           { return nans; }
    juce::int64 getInfinities() const noexcept     { return infinities; }
    juce::int64 getSubnormals() const noexcept     { return subnormals; }
    juce::int64 getSamples() const noexcept        { return samples; }
    float getPeak() const noexcept                 { return peak; }

    juce::String describe() const;

private:
    juce::int64 nans = 0, infinities = 0, subnormals = 0, samples = 0;
    float peak = 0.0f;
};

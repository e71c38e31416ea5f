#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Re-pitches one channel, one sample at a time, from a ring of its recent input.

    Two laws: "Repitch" moves a single read head at the playback ratio and pulls it back when it
    comes too close to the write head (or falls too far behind); "Granular" reads two overlapping
    sin^2-windowed grains whose delay sweeps with the ratio.

    Per input sample the caller sets rate's target, stores the sample at buffer[writeIndex], asks
    for one output sample (processRepitch when mode is 0, processGranular otherwise) and then
    advances writeIndex modulo bufferSize. prepare() must have run first.
*/
struct PitchEngine
{
    /** Sizes the ring for the sample rate (Hz) and resets the heads, the grain phase and the ratio. */
    void prepare (double newSampleRate);

    /** One output sample of the single read head law. */
    float processRepitch() noexcept;

    /** One output sample of the two-grain law. */
    float processGranular() noexcept;

    /** Catmull-Rom interpolation of the ring at a fractional position in samples (any value; wrapped). */
    float readCubic (double position) const noexcept;

    //==============================================================================
    std::vector<float> buffer;              // ring of input samples, bufferSize long once prepared
    int bufferSize = 0;                     // ring length in samples
    int writeIndex = 0;                     // newest input sample
    double sampleRate = 44100.0;            // Hz, as prepared
    int mode = 0;                           // 0 = Repitch, otherwise Granular
    juce::SmoothedValue<float> rate { 1.0f }; // playback ratio (1 = no shift), one step per output sample
    int baseDelay = 882;                    // samples between write head and read head (20 ms)
    double readPosition = 0.0;              // Repitch read head, fractional samples
    double grainPhase = 0.0;                // phase of grain 0, 0..1
    int grainLength = 2205;                 // grain period in samples (50 ms until the caller sets it)
};

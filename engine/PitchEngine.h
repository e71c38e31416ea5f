#pragma once

#include "PitchMode.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <vector>

/** Re-pitches one channel, one sample at a time, from a ring of its recent input.

    Two laws: "Repitch" moves a single read head at the playback ratio and pulls it back when it
    comes too close to the write head (or falls too far behind); "Granular" reads two overlapping
    sin^2-windowed grains whose delay sweeps with the ratio.

    Per input sample the caller sets rate's target and calls processSample, which stores the
    sample in the ring, runs the law of the mode and advances the write head. prepare() must
    have run first.
*/
struct PitchEngine
{
    /** Sizes and clears the ring for the sample rate (Hz) and resets the heads, the grain phase and the ratio. */
    void prepare (double newSampleRate);

    /** Takes one input sample and returns one output sample of the mode's law: the sample goes
        into the ring at writeIndex, the law reads, then writeIndex moves on by one. */
    float processSample (float input) noexcept;

    /** One output sample of the single read head law, from the ring as it stands. */
    float processRepitch() noexcept;

    /** One output sample of the two-grain law, from the ring as it stands. */
    float processGranular() noexcept;

    /** Sets grainLength from a grain size in ms at the prepared rate: at least 64 samples and
        at most half a second. */
    void setGrainSize (float grainSizeMs) noexcept;

    /** Brings a fractional position back into 0..bufferSize. */
    void wrapIntoRing (double& position) const noexcept
    {
        const auto size = (double) bufferSize;
        while (position >= size)
            position -= size;
        while (position < 0.0)
            position += size;
    }

    /** How far a fractional position lies behind the write head, 0..bufferSize samples. */
    double gapBehindWriteHead (double position) const noexcept
    {
        const double gap = writeIndex - position;
        return gap < 0.0 ? gap + (double) bufferSize : gap;
    }

    /** Moves the head being faded out on by the ratio, but never so far that it would read
        past the newest sample or behind the oldest one. */
    void advanceFadingHead (float r) noexcept;

    /** Catmull-Rom interpolation of the ring at a fractional position in samples (any value; wrapped). */
    float readCubic (double position) const noexcept;

    //==============================================================================
    std::vector<float> buffer;              // ring of input samples, bufferSize long once prepared
    int bufferSize = 0;                     // ring length in samples
    int writeIndex = 0;                     // newest input sample
    double sampleRate = 44100.0;            // Hz, as prepared
    PitchMode mode = PitchMode::repitch;    // Repitch, otherwise Granular
    juce::SmoothedValue<float> rate { 1.0f }; // playback ratio (1 = no shift), one step per output sample
    int baseDelay = 882;                    // samples between write head and read head (20 ms)
    double readPosition = 0.0;              // Repitch read head, fractional samples
    double fadingPosition = 0.0;            // Repitch head being faded out after a return
    int returnFadeLength = 441;             // samples over which a return crossfades (10 ms)
    int returnFadeLeft = 0;                 // samples of that crossfade still to play, 0 when none runs
    double grainPhase = 0.0;                // phase of grain 0, 0..1
    int grainLength = 2205;                 // grain period in samples (50 ms until the caller sets it)
};

//==============================================================================
// The per-sample functions are inline: they run once per sample and channel.

namespace PitchEngineConstants
{
constexpr float pi = 3.14159274f;   // pi as a float, so the two grain windows sum to 1
constexpr float granularGain = 0.707f;
constexpr double driftPull = 0.0005; // fraction of the head's distance error corrected per sample
constexpr double driftWindow = 0.01; // the pull runs while the ratio is within this of 1
// Twice the farthest the pull can hold the head from its nominal delay against a ratio inside
// its window (driftWindow / driftPull = 20 samples).
constexpr double driftJump = 2.0 * driftWindow / driftPull;
constexpr double returnFadeSeconds = 0.01;
// The cubic reads from one sample before its position to two after, so a head this many
// samples inside the ring's newest and oldest samples reads only audio that belongs there.
constexpr double headroom = 2.0;
} // namespace PitchEngineConstants

inline float PitchEngine::processSample (float input) noexcept
{
    buffer[(size_t) writeIndex] = input;
    const float output = mode == PitchMode::repitch ? processRepitch() : processGranular();
    writeIndex = writeIndex + 1 < bufferSize ? writeIndex + 1 : 0;
    return output;
}

inline float PitchEngine::readCubic (double position) const noexcept
{
    const auto size = (double) bufferSize;

    while (position < 0.0)
        position += size;
    while (position >= size)
        position -= size;

    const int i = (int) position;
    const auto t = (float) (position - i);

    // 0 <= i < bufferSize here, so the neighbours wrap by one comparison each instead of a division.
    const int previous = i == 0 ? bufferSize - 1 : i - 1;
    const int next = i + 1 < bufferSize ? i + 1 : i + 1 - bufferSize;
    const int afterNext = i + 2 < bufferSize ? i + 2 : i + 2 - bufferSize;

    const float p0 = buffer[(size_t) previous];
    const float p1 = buffer[(size_t) i];
    const float p2 = buffer[(size_t) next];
    const float p3 = buffer[(size_t) afterNext];

    const float c1 = 0.5f * (p2 - p0);
    const float c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float c3 = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);

    return ((c3 * t + c2) * t + c1) * t + p1;
}

inline void PitchEngine::advanceFadingHead (float r) noexcept
{
    // Nothing guards this head as the collision guard does the playing one: a shift that rises
    // (or falls) again during the fade would run it across the write head and play audio from
    // half a second before. So its step stops where it would leave the ring's valid span.
    const auto size = (double) bufferSize;
    const double gap = gapBehindWriteHead (fadingPosition);

    // The gap after this step, as seen from the next sample's newest sample.
    const double nextGap = gap + 1.0 - r;
    if (nextGap < PitchEngineConstants::headroom)
        fadingPosition += gap + 1.0 - PitchEngineConstants::headroom;
    else if (nextGap > size - PitchEngineConstants::headroom)
        fadingPosition += gap + 1.0 - (size - PitchEngineConstants::headroom);
    else
        fadingPosition += r;

    wrapIntoRing (fadingPosition);
}

inline float PitchEngine::processRepitch() noexcept
{
    const float r = rate.getNextValue();
    float out = readCubic (readPosition);

    // A return in progress: the head it left keeps reading at the ratio and fades out under the
    // returned head with a raised cosine, so the splice has no corner to click on.
    if (returnFadeLeft > 0)
    {
        const auto progress = (float) (returnFadeLength - returnFadeLeft) / (float) returnFadeLength;
        const float fadeIn = 0.5f - 0.5f * std::cos (progress * PitchEngineConstants::pi);
        out = fadeIn * out + (1.0f - fadeIn) * readCubic (fadingPosition);
        advanceFadingHead (r);
        --returnFadeLeft;
    }

    readPosition += r;
    wrapIntoRing (readPosition);

    // Near unity, pull the head gently back to its nominal distance so rounding cannot creep.
    if (std::abs (r - 1.0f) < (float) PitchEngineConstants::driftWindow)
    {
        int target = writeIndex - baseDelay;
        if (target < 0)
            target += bufferSize;

        double d = target - readPosition;
        const int half = bufferSize / 2;
        if (d > half)
            d -= bufferSize;
        if (d < -half)
            d += bufferSize;

        // The pull absorbs rounding. A head further off than the pull could hold it against a
        // ratio this close to 1 was left there by a real shift: gliding it back would play the
        // audio at the wrong pitch for a long while, so it returns at once, crossfaded.
        if (std::abs (d) > PitchEngineConstants::driftJump && returnFadeLeft == 0)
        {
            fadingPosition = readPosition;
            readPosition = target;
            returnFadeLeft = returnFadeLength;
        }
        else
        {
            readPosition += PitchEngineConstants::driftPull * d;
        }
    }

    // Jump back to the nominal delay before the head overtakes the write head (or laps it).
    const auto size = (double) bufferSize;
    const double gap = gapBehindWriteHead (readPosition);
    const double margin = sampleRate * 0.001; // 1 ms
    if (gap < margin || gap > size - margin)
    {
        readPosition = writeIndex - baseDelay;
        if (readPosition < 0.0)
            readPosition += size;
    }

    return out;
}

inline float PitchEngine::processGranular() noexcept
{
    const float r = rate.getNextValue();
    const double stretch = (double) r - 1.0;
    float sum = 0.0f;

    // A grain starts baseDelay + grainLength behind the write head and moves by
    // -grainLength * (r - 1) over its period. Far enough up that would bring it to the write
    // head before its end, where it would stop and play the input unshifted: such a grain
    // starts further back instead, so it ends just behind the write head, and where even that
    // reaches past the ring it is made shorter: by a fractional length, so that the grain's
    // start and phase step follow the ratio without steps.
    double length = grainLength;
    double start = (double) (baseDelay + grainLength);
    if (start - length * stretch < 1.0)
    {
        const double longestSweep = bufferSize - 3.0; // start at most bufferSize - 2 behind
        if (length * stretch > longestSweep)
            length = std::max (1.0, longestSweep / stretch);
        start = 1.0 + length * stretch;
    }

    for (int k = 0; k < 2; ++k)
    {
        double ph = grainPhase + 0.5 * k;
        if (ph >= 1.0)
            ph -= 1.0;

        const float s = std::sin ((float) ph * PitchEngineConstants::pi);
        const float w = s * s;

        double delay = start - length * ph * stretch;
        if (delay < 1.0)
            delay = 1.0;
        else
            delay = std::min (delay, (double) (bufferSize - 2));

        sum += w * readCubic (writeIndex - delay);
    }

    grainPhase += 1.0 / length;
    if (grainPhase >= 1.0)
        grainPhase -= 1.0;

    return sum * PitchEngineConstants::granularGain;
}

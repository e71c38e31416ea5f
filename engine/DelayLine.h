#pragma once

#include <vector>

/** The delay in front of the pitch stage: one ring per channel, all written at one shared
    head and read delay samples behind it.

    A span at a time: processRun() for each channel, then advance() by the span's length.
    However a stream is cut into spans, each output sample is the input sample delay samples
    earlier (0 before the first input since prepare()). A delay of 0 passes the input through
    but still fills the rings; a channel without a ring passes through undelayed. Audio
    thread, except prepare().
*/
class DelayLine
{
public:
    static constexpr float longestDelayMs = 200.0f;     /**< the longest delay the rings hold at every rate up to longestDelayRate */
    static constexpr int minRingLength = 48000;         /**< samples: rings are never shorter */
    static constexpr double longestDelayRate = 768000.0; /**< Hz: above it the rings grow no further */

    /** One cleared ring per channel (at least one), long enough for longestDelayMs at the rate
        (at least minRingLength samples); the head at 0 and the delay at 0. Allocates. */
    void prepare (int numChannels, double sampleRate);

    /** The delay in ms at the prepared rate, as whole samples within 0 .. getRingLength() - 1
        (a NaN counts as 0). */
    void setDelayMs (float delayMs) noexcept;

    /** The delay in samples, held within 0 .. getRingLength() - 1. */
    void setDelay (int delaySamples) noexcept;

    int getDelay() const noexcept { return delay; }
    int getNumChannels() const noexcept { return (int) delayLines.size(); }
    int getRingLength() const noexcept { return ringLength; }

    /** Writes length input samples of a channel into its ring from the head on, and their
        delayed samples to output. Does not move the head; input and output must not overlap,
        and length must not exceed getRingLength(). */
    void processRun (int channel, const float* input, float* output, int length) noexcept;

    /** Moves the head on by length samples, once every channel has had its run. */
    void advance (int length) noexcept;

private:
    std::vector<std::vector<float>> delayLines; // one ring per channel, ringLength samples each
    double sampleRate = 44100.0;                // Hz, as prepared
    int ringLength = minRingLength;             // samples in each ring
    int delay = 0;                              // samples, 0 .. ringLength - 1
    int delayWritePosition = 0;                 // the head, shared by all rings
    int readPosition = 0;                       // delay behind the head, wrapped
};

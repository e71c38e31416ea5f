/*
 * Prepares a PitchEngine's ring, heads and ratio for a sample rate, and sets its grain length from
 * milliseconds.
 */
#include "PitchEngine.h"

#include <cmath>

void PitchEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    bufferSize = 512 + (int) (newSampleRate * 500.0 / 1000.0); // half a second plus headroom
    buffer.assign ((size_t) juce::jmax (bufferSize, 0), 0.0f); // a restart must not replay old input

    writeIndex = 0;
    grainPhase = 0.0;

    grainLength = (int) (newSampleRate * 0.05);
    baseDelay = (int) (newSampleRate * 0.02);

    // The Repitch head starts baseDelay behind write index 0, wrapped to the ring's end: at 44.1
    // kHz that is 22562 - 882 = 21680.
    readPosition = -baseDelay;
    if (readPosition < 0.0)
        readPosition += bufferSize;

    returnFadeLength = std::max (1, (int) (newSampleRate * PitchEngineConstants::returnFadeSeconds));
    returnFadeLeft = 0;

    rate.reset (newSampleRate, 0.005);
    rate.setCurrentAndTargetValue (1.0f);
}

void PitchEngine::setGrainSize (float grainSizeMs) noexcept
{
    constexpr int minGrainLength = 64; // samples
    const int upper = (int) (sampleRate * 0.5);
    const int length = (int) ((double) (grainSizeMs * 0.001f) * sampleRate);
    // At 44.1 kHz, 1 ms gives 44 samples, raised to 64, and 600 ms clamps to 22050.
    grainLength = length < minGrainLength ? minGrainLength : std::min (length, upper);
}

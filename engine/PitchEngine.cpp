#include "PitchEngine.h"

#include <cmath>

namespace
{
    constexpr float pi = 3.14159274f;   // pi as a float, so the two grain windows sum to 1
    constexpr float granularGain = 0.707f;
    constexpr float driftPull = 0.0005f; // fraction of the head's distance error corrected per sample
} // namespace

void PitchEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    bufferSize = 512 + (int) (newSampleRate * 500.0 / 1000.0); // half a second plus headroom
    buffer.resize ((size_t) juce::jmax (bufferSize, 0));

    writeIndex = 0;
    grainPhase = 0.0;

    grainLength = (int) (newSampleRate * 0.05);
    baseDelay = (int) (newSampleRate * 0.02);

    readPosition = -baseDelay;
    if (readPosition < 0.0)
        readPosition += bufferSize;

    rate.reset (newSampleRate, 0.005);
    rate.setCurrentAndTargetValue (1.0f);
}

float PitchEngine::readCubic (double position) const noexcept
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

float PitchEngine::processRepitch() noexcept
{
    const float r = rate.getNextValue();
    const float out = readCubic (readPosition);

    const auto size = (double) bufferSize;
    readPosition += r;
    while (readPosition >= size)
        readPosition -= size;
    while (readPosition < 0.0)
        readPosition += size;

    // Near unity, pull the head gently back to its nominal distance so rounding cannot creep.
    if (std::abs (r - 1.0f) < 0.01f)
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

        readPosition += driftPull * d;
    }

    // Jump back to the nominal delay before the head overtakes the write head (or laps it).
    double gap = writeIndex - readPosition;
    if (gap < 0.0)
        gap += size;

    const double margin = sampleRate * 0.001;
    if (gap < margin || gap > size - margin)
    {
        readPosition = writeIndex - baseDelay;
        if (readPosition < 0.0)
            readPosition += size;
    }

    return out;
}

float PitchEngine::processGranular() noexcept
{
    const float r = rate.getNextValue();
    float sum = 0.0f;

    for (int k = 0; k < 2; ++k)
    {
        double ph = grainPhase + 0.5 * k;
        if (ph >= 1.0)
            ph -= 1.0;

        const float s = std::sin ((float) ph * pi);
        const float w = s * s;

        double delay = (double) (baseDelay + grainLength) - grainLength * ph * ((double) r - 1.0);
        if (delay < 1.0)
            delay = 1.0;
        else
            delay = std::min (delay, (double) (bufferSize - 2));

        sum += w * readCubic (writeIndex - delay);
    }

    grainPhase += 1.0 / grainLength;
    if (grainPhase >= 1.0)
        grainPhase -= 1.0;

    return sum * granularGain;
}

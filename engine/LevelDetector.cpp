#include "LevelDetector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    /** a when the condition holds, otherwise b, picked by bit mask: whether the level rises or
        falls is a coin toss on audio, and a mispredicted branch per sample costs more than this. */
    inline float selectWithoutBranch (bool condition, float a, float b) noexcept
    {
        uint32_t bitsA, bitsB;
        std::memcpy (&bitsA, &a, sizeof (float));
        std::memcpy (&bitsB, &b, sizeof (float));
        const uint32_t mask = 0u - (uint32_t) condition;
        const uint32_t bits = (bitsA & mask) | (bitsB & ~mask);
        float result;
        std::memcpy (&result, &bits, sizeof (float));
        return result;
    }

    /** Mean of the input channels at sample i (0 with no input channel); scale is 1 / numInputs. */
    forcedinline float channelMean (const float* const* inputs, int numInputs, float scale, int i) noexcept
    {
        switch (numInputs)
        {
            case 0:  return 0.0f;
            case 1:  return inputs[0][i];
            case 2:  return (inputs[0][i] + inputs[1][i]) * 0.5f;
            default: break;
        }

        float sum = 0.0f;
        for (int ch = 0; ch < numInputs; ++ch)
            sum += inputs[ch][i];

        return sum * scale;
    }
} // namespace

float LevelDetector::coefficient (float timeMs, float sampleRate) noexcept
{
    return std::exp (-1000.0f / (std::max (timeMs, 0.001f) * sampleRate));
}

void LevelDetector::prepare (double sampleRate) noexcept
{
    detectorSampleRate = (float) std::max (sampleRate, 1.0);
    attackCoeff = coefficient (attackMsInUse, detectorSampleRate);
    releaseCoeff = coefficient (releaseMsInUse, detectorSampleRate);
}

void LevelDetector::setTimes (float attackMs, float releaseMs) noexcept
{
    attackMsInUse = std::max (attackMs, 0.001f);
    releaseMsInUse = std::max (releaseMs, 0.001f);
    attackCoeff = coefficient (attackMsInUse, detectorSampleRate);
    releaseCoeff = coefficient (releaseMsInUse, detectorSampleRate);
}

void LevelDetector::process (const float* const* inputs, int numInputs, int start, int length, float* levelsDb) noexcept
{
    // Locals, so the compiler need not reload them after every store to levelsDb.
    const bool useRms = rms;
    const float scale = 1.0f / (float) std::max (numInputs, 1);

    // Two passes, so the serial envelope recursion and the library log each run in a tight
    // loop; every sample gets the same arithmetic as alone. Both the attack and the release
    // step are formed and one is kept: the same arithmetic as choosing the coefficient first,
    // with a shorter dependency chain from one sample to the next.
    const float attack = attackCoeff, release = releaseCoeff;
    float env = envelope;
    for (int j = 0; j < length; ++j)
    {
        float x = std::min (std::abs (channelMean (inputs, numInputs, scale, start + j)), maxInputLevel);
        if (useRms)
            x = x * x;

        const float rising = (1.0f - attack) * x + attack * env;
        const float falling = (1.0f - release) * x + release * env;
        env = selectWithoutBranch (x > env, rising, falling);

        levelsDb[j] = useRms ? std::sqrt (std::max (env, 0.0f)) : env;
    }
    envelope = env;

    for (int j = 0; j < length; ++j)
    {
        const float level = levelsDb[j];
        levelsDb[j] = level > 0.0f ? std::max (20.0f * std::log10 (level), levelFloorDb) : levelFloorDb;
    }
}

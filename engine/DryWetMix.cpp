/*
 * Turns percent and dB into a wet share and a linear gain, then blends dry and pitched spans with
 * them.
 */
#include "DryWetMix.h"

#include <juce_core/juce_core.h>

#include <cmath>

void DryWetMix::setParameters (float dryWetPct, float outputGainDb) noexcept
{
    wet = juce::jlimit (0.0f, 1.0f, dryWetPct / 100.0f);
    gain = outputGainDb > -100.0f ? std::pow (10.0f, outputGainDb * 0.05f) : 0.0f;
}

void DryWetMix::mixSpan (const float* direct, const float* pitched, int numPitched, int length, float* out) const noexcept
{
    // Locals: the compiler need not reload them after every store to out.
    const float wetShare = wet, dry = 1.0f - wet, linearGain = gain;

    for (int j = 0; j < numPitched; ++j)
        out[j] = (dry * direct[j] + wetShare * pitched[j]) * linearGain;

    // Past numPitched only the dry share plays, so at 100% wet these samples are silent.
    for (int j = numPitched; j < length; ++j)
        out[j] = dry * direct[j] * linearGain;
}

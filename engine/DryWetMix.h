#pragma once

/** The last stage: the pitched (wet) signal mixed with the delayed input (dry), then the
    output gain. */
class DryWetMix
{
public:
    /** The wet share in percent (held within 0..100) and the output gain in dB (-100 dB and
        below, or NaN, mute). */
    void setParameters (float dryWetPct, float outputGainDb) noexcept;

    float getWet() const noexcept { return wet; }   /**< 0..1 */
    float getGain() const noexcept { return gain; } /**< linear */

    /** One output sample from a pitched sample and the direct (delayed) sample it came from. */
    inline float mixSample (float pitched, float direct) const noexcept
    {
        return (pitched * wet + (1.0f - wet) * direct) * gain;
    }

    /** A span of length samples into out: the first numPitched mix direct and pitched, the
        rest are the direct signal alone (the pitched signal ended early). */
    void mixSpan (const float* direct, const float* pitched, int numPitched, int length, float* out) const noexcept;

private:
    float wet = 1.0f;  // 0..1
    float gain = 1.0f; // linear
};

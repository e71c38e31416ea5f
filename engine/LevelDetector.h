#pragma once

#include <juce_core/juce_core.h>

/** The envelope detector: follows the mean of the input channels with a one-pole attack and
    release, by peak or by RMS, and gives each sample's level in decibels.

    The envelope runs on across blocks and preparations; only construction sets it (to 0).
    Audio thread, except prepare().
*/
class LevelDetector
{
public:
    static constexpr float levelFloorDb = -120.0f; /**< the level of silence, dB */

    /** The largest input the envelope follows (+60 dBFS): far above any real signal, yet a
        wild finite sample can neither overflow the RMS square nor hold the envelope up for long. */
    static constexpr float maxInputLevel = 1000.0f;

    /** The one-pole coefficient for a time constant in ms (held at 0.001 or more) at a sample
        rate in Hz: exp (-1000 / (timeMs * sampleRate)). */
    static float coefficient (float timeMs, float sampleRate) noexcept;

    /** Takes the sample rate in Hz (held at 1 or more) and recomputes the coefficients of the
        times in use (10 ms and 300 ms until setTimes is called). */
    void prepare (double sampleRate) noexcept;

    /** Attack and release in ms, each held at 0.001 or more, and their coefficients. */
    void setTimes (float attackMs, float releaseMs) noexcept;

    /** RMS (the envelope of the squared signal, its square root as the level) or peak. */
    void setRms (bool shouldUseRms) noexcept { rms = shouldUseRms; }

    /** Follows samples start .. start + length - 1 of the input channels, whose mean is the
        detector's input (0 without channels), and writes each sample's level in dB (at least
        levelFloorDb) to levelsDb[0 .. length - 1]. */
    void process (const float* const* inputs, int numInputs, int start, int length, float* levelsDb) noexcept;

    float getEnvelope() const noexcept { return envelope; }          /**< level, or squared level in RMS */
    float getAttackCoefficient() const noexcept { return attackCoeff; }
    float getReleaseCoefficient() const noexcept { return releaseCoeff; }

private:
    float detectorSampleRate = 44100.0f; // Hz, as prepared (at least 1)
    float attackMsInUse = 10.0f;         // ms behind attackCoeff, the parameter's from the first block on
    float releaseMsInUse = 300.0f;       // ms behind releaseCoeff
    float envelope = 0.0f;               // level, or squared level in RMS
    float attackCoeff = 0.0f;            // one-pole coefficients
    float releaseCoeff = 0.0f;
    bool rms = false;
};

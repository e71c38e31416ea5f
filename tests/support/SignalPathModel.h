#pragma once

#include "OrvanLumbrelAudioProcessor.h"
#include "PitchEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

/** A plain, sample-by-sample model of the processor's loudness-to-pitch path, written from the
    design: channel mean -> envelope -> level in dB -> place on the input range -> curve table
    (linear between entries) -> semitones -> 10 ms smoother -> ratio -> pitch stage.

    The pitch stage uses the real PitchEngine (it has tests of its own) and the framework's
    smoother, so a difference from the processor points at the path that feeds them.
*/
namespace SignalPathModel
{
/** The block values the path depends on, read from the processor's parameters. */
struct Settings
{
    double sampleRate = 48000.0;
    int mode = 0;              // 0 Repitch, 1 Granular, 2 Varispeed
    bool rms = false;
    float attackMs = 5.0f;
    float releaseMs = 100.0f;
    float inputMinDb = -60.0f;
    float inputMaxDb = 0.0f;
    float pitchRange = 12.0f;  // semitones at curve output 1
    float grainSizeMs = 50.0f;
    const float* table = nullptr; // 1024 entries; the detector needs it, the pitch stages do not

    /** The values the processor will play: its parameters as the host left them. */
    static Settings of (OrvanLumbrelAudioProcessor& p, double sampleRate, const float* table = nullptr)
    {
        auto raw = [&p] (const char* id) { return p.apvts.getRawParameterValue (id)->load(); };

        Settings s;
        s.sampleRate = sampleRate;
        s.mode = (int) raw (ParamID::pitchMode);
        s.rms = raw (ParamID::detectorMode) >= 0.5f;
        s.attackMs = raw (ParamID::attackMs);
        s.releaseMs = raw (ParamID::releaseMs);
        s.inputMinDb = raw (ParamID::inputMinDb);
        s.inputMaxDb = raw (ParamID::inputMaxDb);
        s.pitchRange = raw (ParamID::pitchRangeSt);
        s.grainSizeMs = raw (ParamID::grainSizeMs);
        s.table = table;
        return s;
    }
};

/** What the detector and curve give for one input sample. */
struct Point
{
    float norm;      // place on the input range, 0..1
    float curve;     // curve output, 0..1
    float semitones; // shift before smoothing
};

/** The one-pole envelope follower and the curve mapping. */
class Detector
{
public:
    explicit Detector (const Settings& s) : settings (s)
    {
        const auto rate = (float) s.sampleRate;
        attack = std::exp (-1000.0f / (s.attackMs * rate));
        release = std::exp (-1000.0f / (s.releaseMs * rate));
    }

    /** One sample, given the mean of the input channels. */
    Point step (float mean)
    {
        float x = std::abs (mean);
        if (settings.rms)
            x = x * x; // the envelope follows the power

        const float c = x > envelope ? attack : release;
        envelope = (1.0f - c) * x + c * envelope;

        const float level = settings.rms ? std::sqrt (std::max (envelope, 0.0f)) : envelope;
        const float db = level > 0.0f ? std::max (20.0f * std::log10 (level), -120.0f) : -120.0f;

        const float lo = std::min (settings.inputMaxDb - 0.01f, settings.inputMinDb);
        const float hi = std::max (settings.inputMinDb + 0.01f, settings.inputMaxDb);
        const float norm = juce::jlimit (0.0f, 1.0f, (db - lo) / (hi - lo));

        const float t = norm * 1023.0f;
        const int i0 = (int) std::floor (t);
        const int i1 = std::min (i0 + 1, 1023);
        const float curve = juce::jlimit (0.0f, 1.0f, (settings.table[i1] - settings.table[i0]) * (t - (float) i0) + settings.table[i0]);

        const float limit = settings.mode == 2 ? 48.0f : 24.0f;
        return { norm, curve, juce::jlimit (-limit, limit, (curve - 0.5f) * 2.0f * settings.pitchRange) };
    }

    float envelope = 0.0f; // the level, or its square in RMS

private:
    Settings settings;
    float attack = 0.0f, release = 0.0f;
};

/** "Repitch" and "Granular": the semitone smoother stepped per sample, feeding one engine per channel. */
class EnginePath
{
public:
    EnginePath (const Settings& s, int channels) : numChannels (channels)
    {
        smoother.reset (s.sampleRate, 0.01);
        for (auto& e : engines)
        {
            e.prepare (s.sampleRate);
            e.mode = s.mode == 0 ? PitchMode::repitch : PitchMode::granular;
            const int length = (int) ((double) (s.grainSizeMs * 0.001f) * e.sampleRate);
            e.grainLength = juce::jlimit (64, (int) (e.sampleRate * 0.5), length);
        }
    }

    /** One sample: the shift's target in semitones, the channels' input replaced by their output. */
    void step (float semitones, float* frame)
    {
        smoother.setTargetValue (semitones);
        const float ratio = std::pow (2.0f, smoother.getNextValue() / 12.0f);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto& e = engines[(size_t) ch];
            e.rate.setTargetValue (ratio);
            e.buffer[(size_t) e.writeIndex] = frame[ch];
            frame[ch] = e.mode == PitchMode::repitch ? e.processRepitch() : e.processGranular();
            e.writeIndex = (e.writeIndex + 1) % e.bufferSize;
        }
    }

private:
    int numChannels;
    juce::SmoothedValue<float> smoother { 0.0f };
    std::array<PitchEngine, 2> engines;
};

/** "Varispeed" at 100 % wet: one smoother step per block towards the block's mean shift, then the
    block replayed from its first sample at that ratio, linearly interpolated; silence after it ends. */
class VarispeedPath
{
public:
    explicit VarispeedPath (const Settings& s) { smoother.reset (s.sampleRate, 0.01); }

    /** One block: its per-sample shifts and its channels, replaced in place by the output. */
    void processBlock (const std::vector<float>& shifts, std::vector<std::vector<float>>& channels)
    {
        const int n = (int) shifts.size();
        float sum = 0.0f;
        for (const float st : shifts)
            sum += st;

        smoother.setTargetValue (n > 0 ? sum / (float) n : 0.0f);
        const float ratio = std::pow (2.0f, juce::jlimit (-48.0f, 48.0f, smoother.getNextValue()) / 12.0f);

        if (std::abs (ratio - 1.0f) < 0.0001f)
            return; // plays the block as it is

        for (auto& x : channels)
        {
            const auto in = x;
            int produced = 0;
            for (double pos = 0.0; pos < n - 1 && produced < n; pos += (double) ratio)
            {
                const int k = (int) pos;
                const auto f = (float) (pos - k);
                x[(size_t) produced++] = (1.0f - f) * in[(size_t) k] + f * in[(size_t) k + 1];
            }
            std::fill (x.begin() + produced, x.end(), 0.0f);
        }
    }

private:
    juce::SmoothedValue<float> smoother { 0.0f };
};
} // namespace SignalPathModel

/*
 * Fills a buffer with one of a fixed set of test signals, writing the same sample to every
 * channel. A name not in getKinds, a non-positive rate, negative seconds or no channels is refused
 * before the buffer is touched.
 */
#include "SignalGenerator.h"

namespace
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    float swellSample (double t, double length)
    {
        constexpr double floorDb = -60.0, peakDb = -3.0, fundamentalHz = 220.0;
        const double phase = t / (length * 0.5); // two swells over the whole length
        // A raised cosine between -60 and -3 dB. At phase 0 the level is -60 dB; at phase 0.5, a
        // quarter of the way through the length, the cosine is -1 and the level peaks at -3 dB.
        const double levelDb = floorDb + (peakDb - floorDb) * 0.5 * (1.0 - std::cos (twoPi * phase));
        const double gain = juce::Decibels::decibelsToGain (levelDb);

        const double tone = 0.7 * std::sin (twoPi * fundamentalHz * t)
                          + 0.2 * std::sin (twoPi * 2.0 * fundamentalHz * t)
                          + 0.1 * std::sin (twoPi * 3.0 * fundamentalHz * t);
        return (float) (gain * tone);
    }
} // namespace

juce::StringArray SignalGenerator::getKinds()
{
    return { "swell", "sine", "noise", "silence" };
}

bool SignalGenerator::generate (const juce::String& kind, double sampleRate, double seconds, int numChannels,
                                juce::AudioBuffer<float>& result)
{
    if (! getKinds().contains (kind) || sampleRate <= 0.0 || seconds < 0.0 || numChannels < 1)
        return false;

    // Rounded to the nearest sample: 6 s at 48000 Hz gives 288000 samples. Silence needs nothing
    // beyond the clear.
    const int length = (int) std::lround (seconds * sampleRate);
    result.setSize (numChannels, length);
    result.clear();

    const float quarter = juce::Decibels::decibelsToGain (-12.0f);
    // A fixed seed makes the noise identical on every run.
    juce::Random random (0x0d5eed);

    for (int i = 0; i < length; ++i)
    {
        const double t = (double) i / sampleRate;
        float sample = 0.0f;

        if (kind == "swell")
            sample = swellSample (t, seconds);
        else if (kind == "sine")
            sample = quarter * (float) std::sin (twoPi * 440.0 * t);
        else if (kind == "noise")
            sample = quarter * (random.nextFloat() * 2.0f - 1.0f);

        for (int ch = 0; ch < numChannels; ++ch)
            result.setSample (ch, i, sample);
    }

    return true;
}

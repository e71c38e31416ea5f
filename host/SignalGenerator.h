#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Test signals for rendering without an input file. */
class SignalGenerator
{
public:
    /** "swell": a 220 Hz tone with a few harmonics whose level swells from -60 dB to -3 dB
                 and fades back, twice over the length;
        "sine":  a steady 440 Hz tone at -12 dB;
        "noise": white noise at -12 dB, a fixed seed;
        "silence". */
    static juce::StringArray getKinds();

    static bool generate (const juce::String& kind, double sampleRate, double seconds, int numChannels,
                          juce::AudioBuffer<float>& result);
};

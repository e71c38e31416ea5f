#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads a .vst3 bundle through JUCE's VST3 host, the way a DAW does. */
class PluginLoader
{
public:
    /** The bundle as an absolute path (JUCE's VST3 host wants absolute files). */
    static juce::File resolveBundle (const juce::String& path);

    /** The first plug-in class that the bundle describes. */
    static bool describe (const juce::File& bundle, juce::PluginDescription& result, juce::String& error);

    /** A fresh instance; not yet prepared. */
    static std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, double sampleRate,
                                                            int blockSize, juce::String& error);

private:
    static juce::VST3PluginFormat& getFormat();
};

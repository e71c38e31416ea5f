#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg::Vst
{
    class IParameterChanges;
}

/** Calls the plug-in's IAudioProcessor::process directly, bypassing JUCE's host, for what that
    host never sends: a process call before activation, a block longer than announced
    (JUCE's host itself would crash on that one), or parameter changes of the caller's own. */
class DirectProcessCall
{
public:
    /** Processes `buffer` in place through the instance's VST3 component as it stands, on one
        input and one output bus of the buffer's channel count, with `inputChanges` (if any) as
        the block's parameter changes; returns the VST3 result code, or -1 when the instance
        offers no VST3 audio processor. */
    static int process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer,
                        Steinberg::Vst::IParameterChanges* inputChanges = nullptr);
};

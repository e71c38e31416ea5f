#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What an open editor costs the host: the process's CPU time while the message thread does
    nothing but dispatch, as a host's GUI thread would, for a given time. With audio, a thread
    plays a tone that swells and fades through processBlock in real time meanwhile, so the
    plug-in's level display keeps moving. */
class EditorCpuMeter
{
public:
    struct Result
    {
        double wallSeconds = 0.0;
        double processPercent = 0.0;       // process CPU time, % of one core
        double messageThreadPercent = 0.0; // the dispatching thread's own share, % of one core
        int blocksPlayed = 0;

        juce::String describe() const;
    };

    /** Dispatches messages for `seconds` on the calling (message) thread and measures. */
    static Result measure (juce::AudioPluginInstance& instance, double seconds, bool withAudio);

    /** The same with no plug-in: what the process costs with its windows open and still. */
    static Result measure (double seconds);
};

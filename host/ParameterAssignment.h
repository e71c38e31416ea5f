#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Sets a hosted plug-in's parameters from "key=value" text.

    The key is the parameter's name as the host sees it ("Attack", any case), its JUCE
    parameter ID ("attackMs"; the VST3 wrapper derives the VST3 parameter ID from it) or the
    VST3 parameter ID as a number.

    The value is read by the plug-in itself in the parameter's own units ("250" or "250 ms"
    for an attack time, "-6" for a gain in dB), or is a choice's text ("Varispeed") or index
    ("2"). A trailing 'n' marks a normalised value instead ("0.5n"). */
class ParameterAssignment
{
public:
    static juce::AudioProcessorParameter* find (juce::AudioProcessor& processor, const juce::String& key);

    /** The normalised value that the text means for this parameter. */
    static bool toNormalised (juce::AudioProcessorParameter& parameter, const juce::String& valueText,
                              float& normalised, juce::String& error);

    /** Parses "key=value" and sets the parameter, notifying the plug-in. */
    static bool apply (juce::AudioProcessor& processor, const juce::String& assignment, juce::String& error);

    /** The VST3 parameter ID that JUCE's wrapper gives a JUCE parameter ID. */
    static juce::String vst3IdForJuceId (const juce::String& juceParameterId);
};

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Runs audio through a prepared processor block by block, as a host's audio thread would. */
class OfflineRenderer
{
public:
    /** Feeds `input` (any channel count: mixed or copied to the processor's inputs) in blocks of
        `blockSize`, then `tailSamples` of silence; returns the processor's output channels. */
    static juce::AudioBuffer<float> render (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                            int blockSize, int tailSamples);

    /** Processes one block in place, sized for the processor's channels. */
    static void processBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& block);
};

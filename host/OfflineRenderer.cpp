/*
 * Runs audio through a processor offline. render() cuts the input plus a silent tail into blocks,
 * sends each through processBlock with an empty MIDI buffer, and gathers the output channels into
 * one buffer. The static processBlock does a single block in place. The processor is expected to
 * be prepared already for its channels and for blocks of at least blockSize.
 */
#include "OfflineRenderer.h"

namespace
{
    /** The input sample for processor channel `ch`: a mono source feeds every channel, a
        stereo source feeding one channel is mixed down. */
    float inputSample (const juce::AudioBuffer<float>& input, int numTargetChannels, int ch, int index)
    {
        // Past the end of the input, or with no source channels, this returns silence, which is
        // how the tail is made. A mono target from stereo averages the channels: (0.2 + 0.6) / 2 =
        // 0.4. Targets beyond the last source reuse that source, so a stereo processor fed mono
        // gets channel 0 twice.
        const int sources = input.getNumChannels();
        if (sources == 0 || index >= input.getNumSamples())
            return 0.0f;

        if (numTargetChannels == 1 && sources > 1)
        {
            float sum = 0.0f;
            for (int s = 0; s < sources; ++s)
                sum += input.getSample (s, index);
            return sum / (float) sources;
        }

        return input.getSample (juce::jmin (ch, sources - 1), index);
    }
} // namespace

void OfflineRenderer::processBlock (juce::AudioProcessor& processor, juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}

juce::AudioBuffer<float> OfflineRenderer::render (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                                  int blockSize, int tailSamples)
{
    const int numIn = processor.getTotalNumInputChannels();
    const int numOut = processor.getTotalNumOutputChannels();
    // A negative tail counts as none, and a blockSize below 1 becomes 1 so that the loop always
    // advances.
    const int total = input.getNumSamples() + juce::jmax (0, tailSamples);
    blockSize = juce::jmax (1, blockSize);

    juce::AudioBuffer<float> output (numOut, total);
    // Wide enough for both inputs and outputs, since processBlock works in place.
    juce::AudioBuffer<float> block (juce::jmax (numIn, numOut), blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        const int n = juce::jmin (blockSize, total - start);
        // Shortens the last block without reallocating: 1000 samples in 512-sample blocks give
        // 512, then 488.
        block.setSize (block.getNumChannels(), n, false, false, true);
        // Cleared so that channels above the input count start silent.
        block.clear();

        for (int ch = 0; ch < numIn; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, inputSample (input, numIn, ch, start + i));

        midi.clear();
        processor.processBlock (block, midi);

        for (int ch = 0; ch < numOut; ++ch)
            output.copyFrom (ch, start, block, ch, 0, n);
    }

    return output;
}

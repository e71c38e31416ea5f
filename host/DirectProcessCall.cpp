/*
 * Runs one block through a hosted VST3 instance's own IAudioProcessor::process, with parameter
 * changes that the caller supplies. The IComponent is found through the instance's extensions and
 * asked for its audio processor. If either is absent the result is -1; otherwise the plug-in's
 * result code comes back and buffer holds the output.
 */
#include "DirectProcessCall.h"

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

int DirectProcessCall::process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer,
                                Steinberg::Vst::IParameterChanges* inputChanges)
{
    struct ComponentFinder final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            // This is called only for a VST3 instance, so any other format leaves component null.
            component = static_cast<Steinberg::Vst::IComponent*> (client.getIComponentPtr());
        }

        Steinberg::Vst::IComponent* component = nullptr;
    };

    ComponentFinder finder;
    instance.getExtensions (finder);
    auto* component = finder.component;
    if (component == nullptr)
        return -1;

    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    if (component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor))
            != Steinberg::kResultOk
        || processor == nullptr)
        return -1;

    // The copy keeps input and output in separate memory while the output is written into buffer.
    juce::AudioBuffer<float> input (buffer);

    std::vector<float*> inPointers, outPointers;
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        inPointers.push_back (input.getWritePointer (ch));
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        outPointers.push_back (buffer.getWritePointer (ch));

    Steinberg::Vst::AudioBusBuffers in {}, out {};
    in.numChannels = input.getNumChannels();
    in.channelBuffers32 = inPointers.data();
    out.numChannels = buffer.getNumChannels();
    out.channelBuffers32 = outPointers.data();

    Steinberg::Vst::ProcessData data;
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = buffer.getNumSamples();
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = inputChanges;

    const auto result = processor->process (data);
    // queryInterface added a reference, which this releases.
    processor->release();
    return (int) result;
}

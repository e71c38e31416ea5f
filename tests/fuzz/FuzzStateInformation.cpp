// Arbitrary bytes as a saved state: nothing may crash, the table stays within 0..1, a rejected
// block changes nothing, and whatever is restored saves and restores again unchanged.
#include "OrvanLumbrelAudioProcessor.h"

#include <cstdint>

namespace
{
    struct Fixture
    {
        juce::ScopedJuceInitialiser_GUI juce;
        OrvanLumbrelAudioProcessor processor;
        juce::MemoryBlock initial;

        Fixture()
        {
            processor.prepareToPlay (48000.0, 64);
            processor.getStateInformation (initial);
        }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Fixture f;
    auto& p = f.processor;

    // Start every input from the same state.
    p.setStateInformation (f.initial.getData(), (int) f.initial.getSize());
    p.setCurveNodes (orvan::makeFlatCurve());

    juce::MemoryBlock before;
    p.getStateInformation (before);

    p.setStateInformation (data, (int) size);

    const bool accepted = [&] {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (data, (int) size);
        return xml != nullptr && xml->hasTagName ("Parameters");
    }();

    juce::MemoryBlock after;
    p.getStateInformation (after);

    if (! accepted && after != before)
        __builtin_trap();

    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        if (! (v >= 0.0f && v <= 1.0f))
            __builtin_trap();
    }

    const float* table = p.acquireCurveTable();
    for (int j = 0; j < OrvanLumbrelAudioProcessor::curveTableSize; ++j)
        if (! (table[j] >= 0.0f && table[j] <= 1.0f))
            __builtin_trap();

    // What we wrote must read back as itself.
    p.setStateInformation (after.getData(), (int) after.getSize());
    juce::MemoryBlock again;
    p.getStateInformation (again);
    if (again != after)
        __builtin_trap();

    return 0;
}

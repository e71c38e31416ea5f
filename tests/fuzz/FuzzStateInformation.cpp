// Arbitrary bytes as a saved state: nothing may crash, the table stays within 0..1, a rejected
// block changes nothing, and whatever is restored saves and restores again unchanged.
#include "FuzzInvariant.h"
#include "NodeComparison.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "TransferCurveShapes.h"

#include <cstdint>
#include <cmath>
#include <cstdio>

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

using testing_helpers::fail;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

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
        const auto xml = OrvanLumbrelAudioProcessor::readStateXml (data, (int) size);
        return xml != nullptr && xml->hasTagName ("Parameters");
    }();

    juce::MemoryBlock after;
    p.getStateInformation (after);

    if (! accepted && after != before)
        fail ("a rejected block changed the state");

    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        if (! (v >= 0.0f && v <= 1.0f))
            fail ("a parameter left 0..1");
    }

    const float* table = p.acquireCurveTable();
    for (int j = 0; j < OrvanLumbrelAudioProcessor::curveTableSize; ++j)
        if (! (table[j] >= 0.0f && table[j] <= 1.0f))
            fail ("a table entry left 0..1");

    // What we wrote must restore the same parameters and curve. (Foreign elements that a
    // block carried ride along in the tree, so the bytes themselves may differ.)
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back (param->getValue());
    const auto nodes = p.getCurveNodes();

    p.setStateInformation (after.getData(), (int) after.getSize());

    for (size_t i = 0; i < values.size(); ++i)
        if (p.getParameters()[(int) i]->getValue() != values[i])
            fail ("a saved state restored different parameters");

    // The curve travels as JSON text, which has no infinities or NaN.
    if (! orvan::readsBackAsWritten (nodes, p.getCurveNodes()))
        fail ("a saved state restored a different curve");

    return 0;
}

// The parameters as a VST3 host sees them through the wrapper.

#include "HostedPlugin.h"
#include "OfflineRenderer.h"
#include "ParameterAssignment.h"
#include "ParameterTable.h"

// Each test gets its own freshly loaded instance, prepared at 48 kHz with 512-sample blocks. A
// failed load stops the test in SetUp.
class HostedParametersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = HostedPlugin::load();
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (48000.0, 512);
    }

    // Indexes the host's list without a bounds check. Indices below parameterCount follow the
    // table's order, and the next index is the wrapper's bypass.
    juce::AudioProcessorParameter& parameter (int index) { return *instance->getParameters()[index]; }

    /** Parameter changes reach the plug-in with the next process call. */
    void processOneBlock()
    {
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        OfflineRenderer::processBlock (*instance, block);
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

namespace
{
    // The table gives the expected order, ids, names, normalised defaults and texts that the tests
    // below compare against.
    const auto& faces = testing_helpers::parameterFaces;
    using testing_helpers::parameterCount;
} // namespace

TEST_F (HostedParametersTest, ElevenParametersInOrderThenTheWrapperBypass)
{
    const auto& parameters = instance->getParameters();
    // The wrapper adds its own bypass after the plug-in's parameters, so the host sees one more
    // than the table lists.
    ASSERT_EQ (parameters.size(), parameterCount + 1);

    for (int i = 0; i < parameterCount; ++i)
        EXPECT_EQ (parameters[i]->getName (64), faces[i].name) << "index " << i;

    EXPECT_EQ (instance->getBypassParameter(), parameters[parameterCount]);
    EXPECT_EQ (parameters[parameterCount]->getName (64), "Bypass");
}

TEST_F (HostedParametersTest, DefaultsReadAsTheirTexts)
{
    for (int i = 0; i < parameterCount; ++i)
    {
        SCOPED_TRACE (faces[i].id);
        auto& p = parameter (i);
        // Normalised defaults only need to match within 1e-3. The text must match exactly, both
        // for the default and for a fresh instance's current value.
        EXPECT_NEAR (p.getDefaultValue(), faces[i].normalisedDefault, 1.0e-3f);
        EXPECT_EQ (p.getText (p.getDefaultValue(), 64), faces[i].defaultText);
        EXPECT_EQ (p.getText (p.getValue(), 64), faces[i].defaultText) << "current value of a fresh instance";
    }
}

TEST_F (HostedParametersTest, NormalisedHalfReadsThroughTheParameterRanges)
{
    for (int i = 0; i < parameterCount; ++i)
    {
        // Entries with no half text are skipped rather than compared against null.
        if (faces[i].halfText == nullptr)
            continue;
        SCOPED_TRACE (faces[i].id);
        EXPECT_EQ (parameter (i).getText (0.5f, 64), faces[i].halfText);
    }
}

TEST_F (HostedParametersTest, EveryParameterIsFoundByItsJuceIdAndItsName)
{
    for (int i = 0; i < parameterCount; ++i)
    {
        SCOPED_TRACE (faces[i].id);
        // Both the id and the display name must resolve to the very same parameter object.
        EXPECT_EQ (ParameterAssignment::find (*instance, faces[i].id), &parameter (i));
        EXPECT_EQ (ParameterAssignment::find (*instance, faces[i].name), &parameter (i));
    }
}

TEST_F (HostedParametersTest, ValuesTypedInUnitsAreReadByThePlugIn)
{
    struct Case
    {
        const char* assignment;
        int index;
        const char* text;
    };
    // The cases run in sequence on one instance. They cover values past the range, unit suffixes,
    // choice indices and choice names, a trailing "n" read as normalised (0.25 reads 25.0 %), and
    // a display name as the key.
    const Case cases[] = {
        { "attackMs=3000",       2, "2000.0 ms" }, // held at the end of the range
        { "attackMs=250 ms",     2, "250.0 ms" },
        { "pitchMode=2",         0, "Varispeed" },
        { "pitchMode=Granular",  0, "Granular" },
        { "detectorMode=RMS",    1, "RMS" },
        { "outputGainDb=-6.5",   9, "-6.5 dB" },
        { "grainSizeMs=80",      7, "80 ms" },
        { "dryWetPct=0.25n",     8, "25.0 %" },
        { "Pitch Range=24",      6, "24.0 st" },
        { "inputMinDb=-10",      4, "-10.0 dB" }, // may lie above Input Max
        { "inputMaxDb=-90",      5, "-90.0 dB" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.assignment);
        juce::String error;
        ASSERT_TRUE (ParameterAssignment::apply (*instance, c.assignment, error)) << error;
        processOneBlock();
        EXPECT_EQ (parameter (c.index).getText (parameter (c.index).getValue(), 64), c.text);
    }
}

TEST_F (HostedParametersTest, TailFollowsTheDelayAndLatencyIsZero)
{
    EXPECT_EQ (instance->getLatencySamples(), 0);
    // A fresh instance reports a 0.1 s tail. After the 200 ms delay is set it reports 0.3 s, so
    // the tail grows by exactly the delay that was set.
    EXPECT_NEAR (instance->getTailLengthSeconds(), 0.1, 1.0e-3);

    juce::String error;
    ASSERT_TRUE (ParameterAssignment::apply (*instance, "delayMs=200", error)) << error;
    processOneBlock();
    EXPECT_NEAR (instance->getTailLengthSeconds(), 0.3, 1.0e-3);
}

TEST_F (HostedParametersTest, PlugInIsAnEffectWithoutMidi)
{
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_FALSE (instance->supportsDoublePrecisionProcessing());
    EXPECT_TRUE (instance->hasEditor());
    // Both the name and the capability flags are read through the wrapper, not from the processor
    // directly.
    EXPECT_EQ (instance->getName(), "OrvanLumbrel");
}

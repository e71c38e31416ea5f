// Saved state through the VST3 wrapper's IComponent and IEditController state calls.

#include "CurveStateEditor.h"
#include "HostedPlugin.h"
#include "OfflineRenderer.h"
#include "ParameterAssignment.h"

class HostedStateTest : public ::testing::Test
{
protected:
    // Returns nullptr when loading failed and leaves the assertion to the caller. Otherwise it
    // returns an instance prepared at 48 kHz with 512-sample blocks.
    static std::unique_ptr<juce::AudioPluginInstance> makePrepared()
    {
        auto instance = HostedPlugin::load();
        if (instance != nullptr)
            instance->prepareToPlay (48000.0, 512);
        return instance;
    }

    // One silent 2 × 512 block lets pending parameter changes reach the plug-in before its state
    // is read.
    static void processOneBlock (juce::AudioProcessor& processor)
    {
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        OfflineRenderer::processBlock (processor, block);
    }

    /** The plug-in's own state block inside the host's state: the IComponent part. */
    static juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock result;
        // The host state is JUCE binary XML whose "IComponent" child holds base64 text. If any
        // step fails, the result is an empty block, so two unreadable states compare equal.
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* component = xml->getChildByName ("IComponent"))
                result.fromBase64Encoding (component->getAllSubText());
        return result;
    }
};

TEST_F (HostedStateTest, ParametersSurviveARestoreIntoAFreshInstance)
{
    auto original = makePrepared();
    ASSERT_NE (original, nullptr);

    // There is one setting per plug-in parameter, each chosen away from its default, which the
    // loop below checks for indices 0 to 10.
    const char* settings[] = { "pitchMode=Varispeed", "detectorMode=RMS", "attackMs=250", "releaseMs=1234.5",
                               "inputMinDb=-80", "inputMaxDb=-3", "pitchRangeSt=30.5", "grainSizeMs=120",
                               "dryWetPct=42", "outputGainDb=-7.5", "delayMs=150" };
    juce::String error;
    for (auto* s : settings)
        ASSERT_TRUE (ParameterAssignment::apply (*original, s, error)) << error;
    processOneBlock (*original);

    juce::MemoryBlock state;
    original->getStateInformation (state);

    auto restored = makePrepared();
    ASSERT_NE (restored, nullptr);
    // The state is restored before any block runs, and then a block is processed so the restored
    // values take effect.
    restored->setStateInformation (state.getData(), (int) state.getSize());
    processOneBlock (*restored);

    const auto& a = original->getParameters();
    const auto& b = restored->getParameters();
    ASSERT_EQ (a.size(), b.size());

    for (int i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE (a[i]->getName (64).toStdString());
        EXPECT_NEAR (b[i]->getValue(), a[i]->getValue(), 1.0e-6f);
        EXPECT_EQ (b[i]->getText (b[i]->getValue(), 64), a[i]->getText (a[i]->getValue(), 64));
        // Only the plug-in's own eleven parameters must have moved. Index 11 is the wrapper's
        // bypass, which stays at its default.
        if (i < 11)
        {
            EXPECT_NE (b[i]->getValue(), b[i]->getDefaultValue()) << "every setting moved away from its default";
        }
    }

    juce::MemoryBlock again;
    restored->getStateInformation (again);
    // Only the IComponent part is compared, since the rest of the host's state is the wrapper's
    // own.
    EXPECT_EQ (componentState (again), componentState (state)) << "the restored instance saves what it was given";
}

TEST_F (HostedStateTest, ComponentStateIsTheProcessorsXmlBlockWithTheCurve)
{
    auto instance = makePrepared();
    ASSERT_NE (instance, nullptr);
    juce::String error;
    ASSERT_TRUE (ParameterAssignment::apply (*instance, "outputGainDb=3", error)) << error;
    processOneBlock (*instance);

    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);
    const auto block = componentState (hostState);
    // The block needs at least nine bytes: a 4-byte magic, a 4-byte length and a terminating zero.
    ASSERT_GT (block.getSize(), 9u);

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u) << "the framework's XML block magic";

    // The layout is magic, then length L, then L bytes of XML, then a zero at offset 8 + L, then
    // the trailer from 9 + L. For L = 100 the zero is at 108 and the trailer starts at 109.
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    // The bounds are checked before bytes[8 + length] is read, so a length that is too large fails
    // here instead of reading past the block.
    ASSERT_LE (8 + length + 1, block.getSize());
    EXPECT_EQ (bytes[8 + length], 0) << "the XML text ends with a zero byte";
    const std::string trailer ((const char*) bytes + 9 + length, block.getSize() - 9 - length);
    EXPECT_NE (trailer.find ("JUCEPrivateData"), std::string::npos) << "the wrapper's trailer follows";

    const auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) bytes + 8, (int) length));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));

    // The curve is stored as JSON text in an attribute. Each node is a six-element array whose
    // element 1 is 0.5 on the flat default curve.
    const auto nodes = juce::JSON::parse (xml->getStringAttribute ("curveNodes"));
    ASSERT_TRUE (nodes.isArray());
    ASSERT_EQ (nodes.size(), 2) << "a prepared instance holds the flat default curve";
    for (auto& node : *nodes.getArray())
    {
        ASSERT_TRUE (node.isArray());
        EXPECT_EQ (node.size(), 6);
        EXPECT_NEAR ((double) node[1], 0.5, 1.0e-6);
    }

    int params = 0;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ++params;
        if (param->getStringAttribute ("id") == "outputGainDb")
        {
            EXPECT_NEAR (param->getDoubleAttribute ("value"), 3.0, 1.0e-4);
        }
    }
    // There are eleven PARAM children; the wrapper's bypass is not saved among them.
    EXPECT_EQ (params, 11);
}

TEST_F (HostedStateTest, GarbageStateChangesNothing)
{
    auto instance = makePrepared();
    ASSERT_NE (instance, nullptr);
    juce::String error;
    ASSERT_TRUE (ParameterAssignment::apply (*instance, "attackMs=42", error)) << error;
    processOneBlock (*instance);

    juce::MemoryBlock before;
    instance->getStateInformation (before);

    const char garbage[] = "this is not a plug-in state at all";
    // sizeof includes the string's terminating zero byte.
    instance->setStateInformation (garbage, (int) sizeof (garbage));
    processOneBlock (*instance);

    juce::MemoryBlock after;
    instance->getStateInformation (after);
    EXPECT_EQ (componentState (after), componentState (before));
    // Index 2 is attack. Its text shows that the setting made before the garbage was loaded still
    // holds.
    EXPECT_EQ (instance->getParameters()[2]->getText (instance->getParameters()[2]->getValue(), 64), "42.0 ms");
}

TEST_F (HostedStateTest, CurveSurvivesARestoreIntoAFreshInstance)
{
    auto original = makePrepared();
    ASSERT_NE (original, nullptr);
    juce::String error;
    ASSERT_TRUE (CurveStateEditor::applyShape (*original, "falling", error)) << error;

    juce::MemoryBlock state;
    original->getStateInformation (state);

    auto restored = makePrepared();
    ASSERT_NE (restored, nullptr);
    // The flat curve is read before the restore, so the check below proves that the restore
    // replaced it.
    const auto flat = CurveStateEditor::readCurveText (*restored);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    const auto curve = juce::JSON::parse (CurveStateEditor::readCurveText (*restored));
    ASSERT_TRUE (curve.isArray());
    ASSERT_EQ (curve.size(), 2);
    // Element 1 of each node is its height: the falling shape runs from 1 down to 0.
    EXPECT_NEAR ((double) curve[0][1], 1.0, 1.0e-6) << "falling starts high";
    EXPECT_NEAR ((double) curve[1][1], 0.0, 1.0e-6) << "and ends low";
    EXPECT_NE (CurveStateEditor::readCurveText (*restored), flat);
    EXPECT_EQ (CurveStateEditor::readCurveText (*restored), CurveStateEditor::readCurveText (*original));
}

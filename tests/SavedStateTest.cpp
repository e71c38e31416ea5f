/*
 * Tests how the processor saves and restores its state, through getStateInformation and
 * setStateInformation, on the same instance or on a fresh one. A fixture prepares one processor at
 * 48 kHz with 256-sample blocks. It gives helpers to set and read parameters in their own units
 * and to build blocks from XML text, including foreign blocks with a chosen curve text and root
 * tag. The tests check the block's binary layout and that repeated saves match. They check that a
 * block saved before prepareToPlay keeps its curve, and that rejected blocks leave the defaults
 * while damaged entries fall back to them. They also check that the curve table the processor
 * publishes always matches the restored nodes.
 */
#include "CurveTables.h"
#include "NodeComparison.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "ParameterSetting.h"
#include "TransferCurveShapes.h"

#include <gtest/gtest.h>

namespace
{
    // A three-node curve unlike the default two-node one, so an equality check shows whether a
    // restore kept, lost or replaced it.
    const orvan::TransferCurve threeNodes { { 0.0f, 0.1f, 0.0f, 0.1f, 0.3f, 0.2f },
                                            { 0.5f, 0.9f, 0.4f, 0.9f, 0.6f, 0.9f },
                                            { 1.0f, 0.3f, 0.7f, 0.3f, 1.0f, 0.3f } };

    class SavedStateTest : public ::testing::Test
    {
    protected:
        OrvanLumbrelAudioProcessor processor;

        // Each test starts from a prepared processor; expectUntouched relies on the defaults this
        // leaves in place.
        void SetUp() override { processor.prepareToPlay (48000.0, 256); }

        void set (const char* id, float raw) { testing_helpers::setParameter (processor, id, raw); }

        // Reads the value in the parameter's own units, so setting attackMs to 123.4 reads back
        // 123.4 rather than a normalised 0..1 value.
        float raw (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

        juce::MemoryBlock save()
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return block;
        }

        // The size is narrowed to int because that is what setStateInformation takes.
        void restore (const juce::MemoryBlock& block) { processor.setStateInformation (block.getData(), (int) block.getSize()); }

        static juce::MemoryBlock blockFromXml (const juce::String& xmlText)
        {
            juce::MemoryBlock block;
            // Text that does not parse yields an empty block, which a restore must reject.
            if (auto xml = juce::parseXML (xmlText))
                juce::AudioProcessor::copyXmlToBinary (*xml, block);
            return block;
        }

        /** A state written by another instance with the given curve text, pitch mode 1 and attack 50 ms. */
        static juce::MemoryBlock stateWithCurveText (const juce::String& curveText, const juce::String& rootTag = "Parameters")
        {
            auto xml = std::make_unique<juce::XmlElement> (rootTag);
            // An empty text leaves the attribute out, so the block carries no curve at all.
            if (curveText.isNotEmpty())
                xml->setAttribute ("curveNodes", curveText);
            // Both values differ from the defaults that expectUntouched checks (pitchMode 0,
            // attackMs 5 ms), so any accepted restore shows up.
            for (auto [id, value] : { std::pair { "pitchMode", "1" }, std::pair { "attackMs", "50" } })
            {
                auto* param = xml->createNewChildElement ("PARAM");
                param->setAttribute ("id", id);
                param->setAttribute ("value", value);
            }
            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
            return block;
        }

        // The defaults of a freshly prepared processor; any block built by stateWithCurveText that
        // was accepted would have set pitchMode 1 and attackMs 50.
        void expectUntouched()
        {
            EXPECT_EQ (raw ("pitchMode"), 0.0f);
            EXPECT_FLOAT_EQ (raw ("attackMs"), 5.0f);
            EXPECT_EQ (processor.getCurveNodes().size(), 2u);
        }
    };
} // namespace

TEST_F (SavedStateTest, RoundTripRestoresParametersNodesAndTable)
{
    set ("pitchMode", 2.0f);
    set ("detectorMode", 1.0f);
    set ("attackMs", 123.4f);
    set ("inputMinDb", -42.5f);
    set ("delayMs", 77.7f);
    processor.setCurveNodes (threeNodes);
    const auto block = save();

    OrvanLumbrelAudioProcessor other;
    other.setStateInformation (block.getData(), (int) block.getSize());

    // These eleven ids are every parameter, matching the eleven PARAM children expected in the
    // saved XML.
    for (auto* id : { "pitchMode", "detectorMode", "attackMs", "releaseMs", "inputMinDb", "inputMaxDb", "pitchRangeSt",
                      "grainSizeMs", "dryWetPct", "outputGainDb", "delayMs" })
        EXPECT_EQ (other.apvts.getRawParameterValue (id)->load(), raw (id)) << id;

    EXPECT_EQ (other.getCurveNodes(), threeNodes);

    // The restored instance must publish the same table that buildCurveTable makes from the nodes,
    // compared entry by entry.
    std::array<float, 1024> expected {};
    orvan::buildCurveTable (threeNodes, expected.data(), 1024, 256);
    const float* published = other.acquireCurveTable();
    for (int j = 0; j < 1024; ++j)
        ASSERT_EQ (published[j], expected[(size_t) j]) << j;
}

TEST_F (SavedStateTest, BlockIsTheFrameworksXmlStateBlock)
{
    const auto block = save();
    // The framework's block is a four-byte magic, a four-byte little-endian text length, the text
    // and a final zero byte. That is 9 bytes around the text, so a 509-byte block stores a length
    // of 500.
    ASSERT_GT (block.getSize(), 9u);
    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Parameters");
    EXPECT_EQ (xml->getNumChildElements(), 11);
    // The curve travels as a JSON array in an attribute of the root, beside the PARAM children.
    EXPECT_TRUE (juce::JSON::parse (xml->getStringAttribute ("curveNodes")).isArray());
}

TEST_F (SavedStateTest, TwoSavesWithoutChangeAreIdentical)
{
    processor.setCurveNodes (threeNodes);
    // Saving must neither change the state nor write anything that differs between two calls.
    EXPECT_EQ (save(), save());
}

TEST_F (SavedStateTest, StateSavedBeforePreparationRestoresItsCurve)
{
    // As a host takes its first undo point right after inserting the plug-in, before any
    // prepareToPlay; then the user changes curve and parameters, and undoes.
    OrvanLumbrelAudioProcessor fresh;
    testing_helpers::setParameter (fresh, "releaseMs", 250.0f);
    juce::MemoryBlock block;
    fresh.getStateInformation (block);

    fresh.setCurveNodes (threeNodes);
    testing_helpers::setParameter (fresh, "releaseMs", 900.0f);
    fresh.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (fresh.apvts.getRawParameterValue ("releaseMs")->load(), 250.0f);
    // Restoring on the same instance reverts the curve to the flat default it had when saved.
    EXPECT_EQ (fresh.getCurveNodes(), orvan::makeFlatCurve());

    // And in another instance: the block carries its curve, and its table is played.
    processor.setCurveNodes (threeNodes);
    restore (block);
    EXPECT_FLOAT_EQ (raw ("releaseMs"), 250.0f);
    const auto nodes = processor.getCurveNodes();
    // A second instance gets the flat curve from the block: two nodes at y 0.5 with outX 0.33, and
    // a table built from them.
    ASSERT_EQ (nodes.size(), 2u);
    EXPECT_EQ (nodes[0].y, 0.5f);
    EXPECT_EQ (nodes[1].y, 0.5f);
    EXPECT_EQ (nodes[0].outX, 0.33f);
    const float* played = processor.acquireCurveTable();
    EXPECT_EQ (std::vector<float> (played, played + 1024), testing_helpers::tableOf (nodes));
}

TEST_F (SavedStateTest, RootTagIsComparedWithoutCase)
{
    // A lowercase root tag is accepted, and the following save keeps that tag.
    restore (stateWithCurveText ("", "parameters"));
    EXPECT_EQ (raw ("pitchMode"), 1.0f);
    EXPECT_FLOAT_EQ (raw ("attackMs"), 50.0f);

    const auto again = juce::AudioProcessor::getXmlFromBinary (save().getData(), (int) save().getSize());
    EXPECT_EQ (again->getTagName(), "parameters");
}

TEST_F (SavedStateTest, RejectedBlocksChangeNothing)
{
    const auto good = stateWithCurveText ("[[0,0,0,0,0,0],[1,1,1,1,1,1]]");

    auto wrongMagic = good;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto zeroLength = good;
    juce::ByteOrder::littleEndianInt (zeroLength.getData());
    // Zeroes the four-byte length field, so the block claims no text.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    auto negativeLength = good;
    // All bits set reads as a negative length once taken as a signed int.
    std::memset (static_cast<char*> (negativeLength.getData()) + 4, 0xff, 4);

    juce::MemoryBlock notXml;
    notXml.append ("VC2!", 4);
    const juce::uint32 len = 12;
    // A length field of 12 followed by 13 bytes of text with no terminating zero and no XML in it.
    notXml.append (&len, 4);
    notXml.append ("not xml at all", 13);

    // A good block whose text turns into malformed UTF-8 half-way (the framework's XML reader
    // overran its buffer on such text).
    auto badUtf8 = good;
    // Offset 60 lies past the 8-byte header, inside the XML text. The 0xff bytes there cannot
    // start a UTF-8 sequence.
    std::memset (static_cast<char*> (badUtf8.getData()) + 60, 0xff, 40);

    // Each block must be rejected whole, leaving the parameters and curve exactly at the defaults.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "zero length", zeroLength },
        { "negative length", negativeLength },
        { "text that is not XML", notXml },
        { "malformed UTF-8", badUtf8 },
        { "other root", stateWithCurveText ("[[0,0,0,0,0,0],[1,1,1,1,1,1]]", "Settings") },
    };

    for (const auto& [name, block] : cases)
    {
        SCOPED_TRACE (name);
        restore (block);
        expectUntouched();
    }

    // A null pointer with a size, and a negative size, must both be refused without reading.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (good.getData(), -1);
    expectUntouched();
}

TEST_F (SavedStateTest, RestorePlaysTheCurveTheReaderFindsAndKeepsOursWhenItFindsNone)
{
    // Which texts hold a curve is ProcessorStateReaderTest's; here only what the processor does
    // with the reader's answer. The parameters are restored either way.
    const orvan::TransferCurve asStored { { 1, 3, 0, 0, 0, 0 }, { 0, -2, 0, 0, 0, 0 } };
    struct Case { const char* name; const char* text; orvan::TransferCurve after; };
    const Case cases[] = {
        { "no curve found", "[[0,0,0,0,0,0],[1,1,1,1,1]]", threeNodes },
        { "a curve, out of order and range", "[[1,3,0,0,0,0],[0,-2,0,0,0,0]]", asStored },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Reset before each case so that this restore is the only thing that can change the curve
        // or pitchMode.
        processor.setCurveNodes (threeNodes);
        set ("pitchMode", 0.0f);

        restore (stateWithCurveText (c.text));
        EXPECT_EQ (raw ("pitchMode"), 1.0f);
        EXPECT_EQ (processor.getCurveNodes(), c.after);
        const float* played = processor.acquireCurveTable();
        EXPECT_EQ (std::vector<float> (played, played + 1024), testing_helpers::tableOf (c.after));
    }
}

TEST_F (SavedStateTest, DamagedParameterEntriesCountAsMissing)
{
    set ("releaseMs", 300.0f);
    set ("dryWetPct", 40.0f);
    set ("delayMs", 20.0f);
    set ("outputGainDb", 3.0f);

    const auto block = blockFromXml (R"(<Parameters>
        <PARAM id="attackMs" value="50"/>
        <PARAM id="releaseMs" value="releaseMs"/>
        <PARAM id="dryWetPct" value="nan"/>
        <PARAM id="delayMs" value="inf"/>
        <PARAM id="pitchMode" value="1"/>
        <PARAM id="pitchMode" value="2"/>
        <PARAM id="noSuchParameter" value="7"/>
        <OTHER id="outputGainDb" value="-12"/>
    </Parameters>)");
    restore (block);

    EXPECT_FLOAT_EQ (raw ("attackMs"), 50.0f);
    EXPECT_EQ (raw ("pitchMode"), 2.0f); // the last of two entries, as the framework reads them
    // Like a parameter the block does not name, a damaged one returns to its default.
    EXPECT_FLOAT_EQ (raw ("releaseMs"), 100.0f);
    // The defaults are 100 for dryWetPct and 0 for delayMs, so nan and inf were dropped rather
    // than clamped.
    EXPECT_FLOAT_EQ (raw ("dryWetPct"), 100.0f);
    EXPECT_FLOAT_EQ (raw ("delayMs"), 0.0f);
    // An OTHER element is not read as a parameter entry, so outputGainDb leaves 3 dB for its
    // default of 0 dB.
    EXPECT_FLOAT_EQ (raw ("outputGainDb"), 0.0f);

    // What is saved now restores to the same values, and carries none of the damage.
    const auto saved = save();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    // The new save has one PARAM per parameter again: no duplicate pitchMode and no unknown id.
    EXPECT_EQ (xml->getNumChildElements(), 11);
    EXPECT_EQ (xml->getChildByAttribute ("id", "noSuchParameter"), nullptr);

    OrvanLumbrelAudioProcessor other;
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    for (auto* id : { "attackMs", "releaseMs", "dryWetPct", "delayMs", "pitchMode", "outputGainDb" })
        EXPECT_EQ (other.apvts.getRawParameterValue (id)->load(), raw (id)) << id;
}

TEST_F (SavedStateTest, LengthBeyondTheDataIsCutToTheBytesPresent)
{
    auto block = stateWithCurveText ("[[0,0.25,0,0,0.3,0.25],[1,0.75,0.7,0.75,1,0.75]]");
    const auto size = (juce::uint32) block.getSize();
    // Claims four times the bytes present, so a 400-byte block states a length of 1600. The
    // restore must read only the bytes it has and still find the parameters and curve.
    const juce::uint32 bigger = size * 4;
    std::memcpy (static_cast<char*> (block.getData()) + 4, &bigger, 4);

    restore (block);
    EXPECT_EQ (raw ("pitchMode"), 1.0f);
    EXPECT_EQ (processor.getCurveNodes()[1].y, 0.75f);
}

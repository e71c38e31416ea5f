#include "ProcessorStateReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
    /** A reader for two parameters, and state blocks made from XML text. */
    class ProcessorStateReaderTest : public ::testing::Test
    {
    protected:
        static juce::MemoryBlock blockOf (const juce::String& xmlText)
        {
            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
            return block;
        }

        juce::ValueTree read (const juce::MemoryBlock& block) const { return reader.read (block.getData(), (int) block.getSize()); }

        ProcessorStateReader reader { juce::StringArray { "attackMs", "pitchMode", "delayMs" }, "Parameters" };
    };
} // namespace

TEST_F (ProcessorStateReaderTest, RefusesBlocksItCannotReadAndOtherRoots)
{
    const auto good = blockOf (R"(<Parameters><PARAM id="attackMs" value="5"/></Parameters>)");
    ASSERT_TRUE (read (good).isValid());

    // Malformed UTF-8 inside well-formed XML: the framework's reader would take it.
    auto malformed = blockOf (R"(<Parameters name="ab"><PARAM id="attackMs" value="5"/></Parameters>)");
    auto* text = static_cast<char*> (malformed.getData()) + 8;
    auto* name = std::strstr (text, "ab");
    name[0] = (char) 0xc3;
    name[1] = (char) 0x28;
    ASSERT_NE (juce::AudioProcessor::getXmlFromBinary (malformed.getData(), (int) malformed.getSize()), nullptr);

    const auto junk = juce::MemoryBlock ("not a state block at all", 24);
    const auto otherRoot = blockOf (R"(<Settings><PARAM id="attackMs" value="5"/></Settings>)");

    struct Case { const char* name; const void* data; int size; };
    const Case cases[] = {
        { "null", nullptr, 100 },
        { "empty", good.getData(), 0 },
        { "negative size", good.getData(), -1 },
        { "junk", junk.getData(), (int) junk.getSize() },
        { "malformed UTF-8", malformed.getData(), (int) malformed.getSize() },
        { "other root", otherRoot.getData(), (int) otherRoot.getSize() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (reader.read (c.data, c.size).isValid());
    }

    EXPECT_EQ (ProcessorStateReader::readXml (malformed.getData(), (int) malformed.getSize()), nullptr);

    const auto otherCase = read (blockOf (R"(<PARAMETERS><PARAM id="attackMs" value="5"/></PARAMETERS>)"));
    EXPECT_TRUE (otherCase.isValid());
    EXPECT_EQ (otherCase.getType().toString(), "PARAMETERS");
}

TEST_F (ProcessorStateReaderTest, KeepsTheCurveAndTheLastUsableEntryOfEachKnownParameter)
{
    const auto tree = read (blockOf (R"(<Parameters curveNodes="[[0,0,0,0,0.3,0],[1,1,0.7,1,1,1]]" stray="1">
        <PARAM id="attackMs" value="7"/>
        <PARAM id="attackMs" value=" 50 " extra="x"/>
        <PARAM id="pitchMode" value="2"/>
        <PARAM id="pitchMode" value="nan"/>
        <PARAM id="delayMs" value="inf"/>
        <PARAM id="delayMs" value="1e4294967296"/>
        <PARAM id="noSuchParameter" value="7"/>
        <OTHER id="attackMs" value="3"/>
    </Parameters>)"));

    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getProperty ("curveNodes").toString(), "[[0,0,0,0,0.3,0],[1,1,0.7,1,1,1]]");
    EXPECT_FALSE (tree.hasProperty ("stray"));

    // pitchMode's last entry and delayMs's are not plain numbers; an exponent that long would
    // overflow the framework's number reader, whose int wraps to 0 here, reading 1.
    ASSERT_EQ (tree.getNumChildren(), 1);
    const auto entry = tree.getChild (0);
    EXPECT_TRUE (entry.hasType ("PARAM"));
    EXPECT_EQ (entry.getNumProperties(), 2);
    EXPECT_EQ (entry.getProperty ("id").toString(), "attackMs");
    EXPECT_EQ (entry.getProperty ("value").toString(), " 50 ");
}

TEST_F (ProcessorStateReaderTest, CurveNeedsAtLeastTwoValidNodes)
{
    // ys: the y of each node taken, in the order stored; none when the text holds no curve.
    struct Case { const char* name; const char* text; std::vector<float> ys; };
    const Case cases[] = {
        { "no text", "", {} },
        { "empty list", "[]", {} }, // as states saved before prepareToPlay once held
        { "not JSON", "this is not json", {} },
        { "JSON object", "{\"x\": 1}", {} },
        { "one valid node", "[[0,0,0,0,0,0],[1,1,1,1,1]]", {} },
        { "three with one short", "[[0,0.2,0,0,0.3,0.2],[0.5,0.5,0.4,0.5,0.6],[1,0.8,0.7,0.8,1,0.8]]", { 0.2f, 0.8f } },
        { "long elements", "[[0,0.2,0,0,0.3,0.2,9,9],[0.3,0.4,0.2,0.4,0.4,0.4,7],[1,0.8,0.7,0.8,1,0.8]]", { 0.2f, 0.4f, 0.8f } },
        { "out of order and range, kept as stored", "[[1,3,0,0,0,0],[0,-2,0,0,0,0]]", { 3.0f, -2.0f } },
        // The framework's number reader would overflow on it (its int wraps to 0 here, reading 1).
        { "an exponent of ten digits", "[[0,0,0,0,0.3,0],[1,1e4294967296,0.7,1,1,1]]", {} },
        { "a negative exponent of ten digits", "[[0,0,0,0,0.3,0],[1,1e-4294967296,0.7,1,1,1]]", {} },
        { "an exponent of five digits", "[[0,0,0,0,0.3,0],[1,1e12345,0.7,1,1,1]]", {} },
        // Four digits after the leading zeros are read, whatever the sign.
        { "a negative exponent of four digits", "[[0,0,0,0,0.3,0],[1,1e-1234,0.7,1,1,1]]", { 0.0f, 0.0f } },
        { "a positive exponent of four digits", "[[0,0,0,0,0.3,0],[1,1e+1234,0.7,1,1,1]]", { 0.0f, std::numeric_limits<float>::infinity() } },
        { "four digits after leading zeros", "[[0,0,0,0,0.3,0],[1,-2.5E-0001234,0.7,1,1,1]]", { 0.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::ValueTree state ("Parameters", { { "curveNodes", c.text } });
        std::vector<float> ys;
        for (const auto& node : ProcessorStateReader::curveOf (state))
            ys.push_back (node.y);
        EXPECT_EQ (ys, c.ys);
    }

    EXPECT_TRUE (ProcessorStateReader::curveOf (juce::ValueTree ("Parameters")).empty());
}

TEST_F (ProcessorStateReaderTest, EntryWithAnExponentPastFourDigitsIsDamaged)
{
    // A damaged entry leaves the parameter out, as if the block did not name it.
    struct Case { const char* value; bool kept; };
    const Case cases[] = {
        { "1e-4294967296", false }, // the framework's int wraps to 0 here, reading 1
        { "1e-12345", false },      // would read as 0
        { "1e12345", false },       // infinite as well, so refused either way
        { "2.E+000012345", false },
        // Four digits after the leading zeros are read; a positive exponent that long gives an
        // infinity, refused as such.
        { "1e-1234", true },
        { "-2.5E-0001234", true },
        { "1E+00002", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const auto tree = read (blockOf (R"(<Parameters><PARAM id="delayMs" value=")" + juce::String (c.value) + R"("/></Parameters>)"));
        ASSERT_TRUE (tree.isValid());
        EXPECT_EQ (tree.getNumChildren(), c.kept ? 1 : 0);
    }
}

TEST_F (ProcessorStateReaderTest, RefusesReferencesThatLeadTheFrameworksParserPastTheText)
{
    /** A block as the framework writes it, but with any text, cut where it ends. */
    const auto blockOfText = [] (const std::string& text)
    {
        juce::MemoryBlock block;
        block.append ("VC2!", 4);
        const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size());
        block.append (&length, 4);
        block.append (text.data(), text.size());
        return block;
    };

    const std::string withZero ("<Parameters a=\"&#x41\0;\"/>", 25);

    struct Case { const char* name; std::string text; };
    const Case refused[] = {
        { "ends in a hexadecimal reference", R"(<?xml version="1.0" encoding="UTF-8"?> <Parameters>x&#xD)" },
        { "ends after its x", "<Parameters>&#x" },
        { "upper-case X and eight digits", "<Parameters>&#X0010FFFF" },
        { "in an attribute", R"(<Parameters a="&#x41)" },
        { "cut by a zero byte", withZero },
        { "a name read as markup", R"(<Parameters>&<a b="&#x41;</Parameters>)" },
        { "a name the framework reads as text", R"(<Parameters a="&b;"><PARAM id="attackMs" value="5"/></Parameters>)" },
        // Not past the text, but round for ever: an instruction inside the root, then text.
        { "an instruction inside the root", "<Parameters><?a?>x</Parameters>" },
        // After the root the framework reads no further, but the rule holds for the whole text:
        // up to eight digits at its end leave nothing to stop them.
        { "seven digits at the end", "<Parameters/>&#x1234567" },
        { "eight digits at the end", "<Parameters/>&#x12345678" },
    };

    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        const auto block = blockOfText (c.text);
        EXPECT_EQ (ProcessorStateReader::readXml (block.getData(), (int) block.getSize()), nullptr);
        EXPECT_FALSE (read (block).isValid());
    }

    // A ninth digit is what stops the eighth: the framework steps over it and stays within the text.
    for (const std::string text : { "<Parameters/>&#x123456789", "<Parameters/>&#X0010FFFF0" })
    {
        SCOPED_TRACE (text);
        const auto block = blockOfText (text);
        const auto xml = ProcessorStateReader::readXml (block.getData(), (int) block.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("Parameters"));
        EXPECT_TRUE (read (block).isValid());
    }

    // References the parser reads within the text are read as the framework reads them.
    const auto good = blockOfText (R"(<?xml version="1.0"?> <?b?> <!-- c --> <Parameters curveNodes="&amp;&QUOT;&apos;&lt;&gt;&#65;&#x42;&#X0043;&#x123456789;"><PARAM id="attackMs" value="5"/></Parameters>)");
    const auto tree = read (good);
    ASSERT_TRUE (tree.isValid());
    const auto framework = juce::AudioProcessor::getXmlFromBinary (good.getData(), (int) good.getSize());
    ASSERT_NE (framework, nullptr);
    EXPECT_EQ (tree.getProperty ("curveNodes").toString(), framework->getStringAttribute ("curveNodes"));
    EXPECT_TRUE (tree.getProperty ("curveNodes").toString().startsWith ("&\"'<>ABC"));
}

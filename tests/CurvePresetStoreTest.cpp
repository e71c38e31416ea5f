/*
 * Checks how CurvePresetStore keeps 100 preset slots in one JSON file under the test home: the
 * exact layout it writes, how it reads entries back, how it treats damaged or unreadable files,
 * and how saves from several stores on one file merge. Each test builds stores on the key lumbrel,
 * writes raw file text through PresetTestHome where it needs to, and inspects the result either
 * through the store's slots and getSlotNodes or by parsing the file again with the framework's
 * JSON reader. The entry and fileWith helpers assemble file text by hand, so broken or unusual
 * files can be written exactly as wanted.
 */
#include "CurvePresetStore.h"
#include "NodeComparison.h"
#include "PresetTestHome.h"
#include "TransferCurveShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Curve = std::vector<orvan::TransferCurveNode>;

class CurvePresetStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Never run against a real Documents folder.
        ASSERT_TRUE (CurvePresetStore::getPresetsFolder().isAChildOf (home.getHome()));
    }

    juce::File presetFile() const { return home.getPresetFile(); }

    juce::var readFileJson() const { return juce::JSON::parse (presetFile().loadFileAsString()); }

    // Parses into the parsed member, so the returned reference stays valid until the next call.
    // Each call rereads the file, so a caller must finish with one result before asking again. A
    // missing file or a missing slots array gives the static empty array.
    const juce::Array<juce::var>& fileSlots()
    {
        parsed = readFileJson();
        static const juce::Array<juce::var> none;
        const auto* entries = parsed.getProperty ("slots", {}).getArray();
        return entries != nullptr ? *entries : none;
    }

    // Free means exactly 100 slots, each with no nodes and an empty name.
    static bool allFree (const CurvePresetStore& store)
    {
        if (store.slots.size() != 100)
            return false;

        for (const auto& slot : store.slots)
            if (! slot.nodes.empty() || slot.name.isNotEmpty())
                return false;

        return true;
    }

    // Handles sit at 0.3 and 0.7; the first node's y of 0 tells this curve apart from the flat
    // curve's 0.5 in the merge checks.
    static Curve risingCurve() { return { { 0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.3f }, { 1.0f, 1.0f, 0.7f, 0.7f, 1.0f, 1.0f } }; }

    /** A slot entry in the file's form: {"name": name, "nodes": nodesJson}. */
    static juce::String entry (const juce::String& name, const juce::String& nodesJson)
    {
        // The name and the nodes go in verbatim, with no escaping, so callers must pass text that
        // is already valid JSON, such as the escaped quote in the exponent test's name.
        return "{\"name\": \"" + name + "\", \"nodes\": " + nodesJson + "}";
    }

    static juce::String fileWith (const juce::StringArray& entries)
    {
        return "{\"slots\": [" + entries.joinIntoString (", ") + "]}";
    }

    PresetTestHome home;
    juce::var parsed;
};

//==============================================================================
TEST_F (CurvePresetStoreTest, WithoutFolderAllSlotsAreFreeAndNothingIsCreated)
{
    CurvePresetStore store ("lumbrel");

    EXPECT_TRUE (allFree (store));
    EXPECT_EQ (store.presetKey, "lumbrel");
    EXPECT_EQ (store.getPresetFile(), presetFile());
    // Constructing a store only reads; the Documents folder does not appear until a save.
    EXPECT_FALSE (home.getDocuments().exists());
}

TEST_F (CurvePresetStoreTest, FirstSaveCreatesFoldersAndWritesAllHundredSlots)
{
    CurvePresetStore store ("lumbrel");
    // An empty name on storeSlot means the default, which is one-based: slot 0 becomes Preset 1.
    store.storeSlot (0, orvan::makeFlatCurve(), {});

    ASSERT_TRUE (presetFile().existsAsFile());

    const auto& entries = fileSlots();
    ASSERT_EQ (entries.size(), 100);
    EXPECT_EQ (entries[0]["name"].toString(), "Preset 1");
    EXPECT_EQ (entries[0]["nodes"].size(), 2);

    for (int i = 1; i < 100; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (entries[i]["name"].toString(), "");
        ASSERT_TRUE (entries[i]["nodes"].isArray());
        EXPECT_EQ (entries[i]["nodes"].size(), 0);
    }

    EXPECT_EQ (store.slots[0].name, "Preset 1");
}

TEST_F (CurvePresetStoreTest, WrittenFileHasTheDocumentedLayout)
{
    CurvePresetStore store ("lumbrel");
    store.storeSlot (0, orvan::makeFlatCurve(), {});

    juce::MemoryBlock bytes;
    ASSERT_TRUE (presetFile().loadFileAsData (bytes));
    // Checked as raw bytes rather than through the JSON reader, so the byte-order mark and the
    // line endings are seen as written.
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

    ASSERT_GE (text.size(), 3u);
    EXPECT_NE (text.substr (0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    EXPECT_EQ (text.back(), '}') << "no line break after the final brace";

    // Every line break is CR LF, and only CR LF.
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A LF must follow a CR and a CR must be followed by a LF, so every line break is exactly
        // CR LF.
        if (text[i] == '\n')
        {
            ASSERT_TRUE (i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
        else if (text[i] == '\r')
        {
            ASSERT_TRUE (i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at byte " << i;
        }
    }

    // Indentation and the digits of numbers are the framework's JSON writer's; the form is ours:
    // one "slots" array of 100 entries, each its name and its nodes as arrays of six numbers.
    const auto root = juce::JSON::parse (juce::String (text));
    const auto* slots = root.getProperty ("slots", {}).getArray();
    ASSERT_NE (slots, nullptr);
    ASSERT_EQ (slots->size(), 100);
    // The root object holds the slots key and nothing else.
    EXPECT_EQ (root.getDynamicObject()->getProperties().size(), 1);

    for (int i = 0; i < slots->size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& slot = slots->getReference (i);
        ASSERT_NE (slot.getDynamicObject(), nullptr);
        const auto& properties = slot.getDynamicObject()->getProperties();
        ASSERT_EQ (properties.size(), 2);
        // The key order is fixed: name comes before nodes.
        EXPECT_EQ (properties.getName (0).toString(), "name");
        EXPECT_EQ (properties.getName (1).toString(), "nodes");
        EXPECT_TRUE (slot["nodes"].isArray());
        if (i > 0)
        {
            EXPECT_EQ (slot["name"].toString(), "");
            EXPECT_EQ (slot["nodes"].size(), 0);
        }
    }

    const auto& first = slots->getReference (0);
    EXPECT_EQ (first["name"].toString(), "Preset 1");
    const Curve flat = orvan::makeFlatCurve();
    ASSERT_EQ (first["nodes"].size(), 2);
    for (int n = 0; n < 2; ++n)
    {
        const auto& node = flat[(size_t) n];
        // A node's six values are written in this order: x, y, inX, inY, outX, outY.
        const float values[] = { node.x, node.y, node.inX, node.inY, node.outX, node.outY };
        const auto written = first["nodes"][n];
        ASSERT_EQ (written.size(), 6);
        // Each value, read back as a double and narrowed, must equal the float it was written
        // from.
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ ((float) (double) written[v], values[v]) << "node " << n << ", value " << v;
    }
}

TEST_F (CurvePresetStoreTest, FifteenDecimalNumbersReadBackAsTheSameFloats)
{
    // Fifteen significant digits of a float's double value must narrow back to the same float:
    // 0.330000013113022 reads as the flat curve's 0.33.
    home.writePresetFile ("{\r\n  \"slots\": [\r\n    {\r\n      \"name\": \"Preset 1\",\r\n      \"nodes\": [\r\n"
                          "        [\r\n          0.0,\r\n          0.5,\r\n          0.0,\r\n          0.5,\r\n          0.330000013113022,\r\n          0.5\r\n        ],\r\n"
                          "        [\r\n          1.0,\r\n          0.5,\r\n          0.660000026226044,\r\n          0.5,\r\n          1.0,\r\n          0.5\r\n        ]\r\n"
                          "      ]\r\n    }\r\n  ]\r\n}");

    CurvePresetStore store ("lumbrel");
    const auto& nodes = store.getSlotNodes (0);
    const auto flat = orvan::makeFlatCurve();

    ASSERT_EQ (nodes.size(), 2u);
    EXPECT_EQ (nodes, flat);

    EXPECT_EQ (store.slots[0].name, "Preset 1");
}

TEST_F (CurvePresetStoreTest, SavedSlotsReadBackBitForBitInANewStore)
{
    // A fixed seed makes the random curves the same on every run.
    juce::Random random (1234);
    std::vector<Curve> curves;

    {
        CurvePresetStore store ("lumbrel");

        for (int index : { 0, 17, 99 })
        {
            Curve curve;
            for (int n = 0; n < 5; ++n)
                curve.push_back ({ random.nextFloat(), random.nextFloat(), random.nextFloat(),
                                   random.nextFloat(), random.nextFloat(), random.nextFloat() });
            curves.push_back (curve);
            // Slot 17 gets its own name; the other two take the default names.
            store.storeSlot (index, curve, index == 17 ? "Mine" : "");
        }
    }

    // A fresh store sees only what the first store wrote before it was destroyed.
    CurvePresetStore reread ("lumbrel");
    int c = 0;

    for (int index : { 0, 17, 99 })
    {
        SCOPED_TRACE (index);
        const auto& got = reread.getSlotNodes (index);
        const auto& want = curves[(size_t) c++];
        ASSERT_EQ (got.size(), want.size());
        // Compares the raw bytes of the node arrays, so a change in any bit of any float on the
        // round trip fails.
        EXPECT_EQ (std::memcmp (got.data(), want.data(), want.size() * sizeof (orvan::TransferCurveNode)), 0);
    }

    EXPECT_EQ (reread.slots[0].name, "Preset 1");
    EXPECT_EQ (reread.slots[17].name, "Mine");
    EXPECT_EQ (reread.slots[99].name, "Preset 100");
}

//==============================================================================
TEST_F (CurvePresetStoreTest, MoreThanHundredEntriesKeepTheFirstHundred)
{
    juce::StringArray entries;
    // 150 entries, each named E plus its index and with its index as the first node's x, so a
    // shifted or reordered slot shows.
    for (int i = 0; i < 150; ++i)
        entries.add (entry ("E" + juce::String (i), "[[" + juce::String (i) + ", 0, 0, 0, 0, 0]]"));
    home.writePresetFile (fileWith (entries));

    CurvePresetStore store ("lumbrel");

    for (int i = 0; i < 100; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (store.slots[(size_t) i].name, "E" + juce::String (i));
        ASSERT_EQ (store.getSlotNodes (i).size(), 1u);
        EXPECT_EQ (store.getSlotNodes (i)[0].x, (float) i);
    }

    // The save writes back exactly 100 entries: the 50 extra ones are gone, E99 stays, and slot 5
    // takes its default name.
    store.storeSlot (5, risingCurve(), {});

    const auto& written = fileSlots();
    ASSERT_EQ (written.size(), 100);
    EXPECT_EQ (written[99]["name"].toString(), "E99");
    EXPECT_EQ (written[5]["name"].toString(), "Preset 6");
}

TEST_F (CurvePresetStoreTest, FewerEntriesLeaveTheRestFreeAndSaveWritesAll)
{
    // Three entries: one with two nodes, one with an empty list, and one with a single node.
    home.writePresetFile (fileWith ({ entry ("A", "[[0, 0, 0, 0, 0, 0], [1, 1, 1, 1, 1, 1]]"),
                                      entry ("B", "[]"),
                                      entry ("C", "[[0.5, 0.5, 0.5, 0.5, 0.5, 0.5]]") }));

    CurvePresetStore store ("lumbrel");

    EXPECT_EQ (store.getSlotNodes (0).size(), 2u);
    EXPECT_TRUE (store.getSlotNodes (1).empty());
    EXPECT_EQ (store.getSlotNodes (2).size(), 1u) << "a single node counts as filled";

    for (int i = 3; i < 100; ++i)
        EXPECT_TRUE (store.getSlotNodes (i).empty() && store.slots[(size_t) i].name.isEmpty()) << i;

    store.storeSlot (50, risingCurve(), {});
    EXPECT_EQ (fileSlots().size(), 100);
}

TEST_F (CurvePresetStoreTest, NodeElementsAreReadFromTheirFirstSixValues)
{
    // The eight-number array gives its first six values; the two-number array, the bare 7 and the
    // string are not nodes and are dropped, so six elements give three nodes.
    home.writePresetFile (fileWith ({ entry ("x", "[[0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8], [0.9, 1.0], 7, \"s\","
                                                  " [0.9, 0.1, 0, 0, 0, 0], [0.2, 0.3, 0, 0, 0, 0]]") }));

    CurvePresetStore store ("lumbrel");
    const auto& nodes = store.getSlotNodes (0);

    ASSERT_EQ (nodes.size(), 3u);
    EXPECT_EQ (nodes[0].x, 0.1f);
    EXPECT_EQ (nodes[0].outY, 0.6f);
    EXPECT_EQ (nodes[1].x, 0.9f) << "nodes keep file order, not x order";
    EXPECT_EQ (nodes[2].x, 0.2f);
}

TEST_F (CurvePresetStoreTest, DamagedEntriesAreFreeSlotsInTheirPlaceAndOutOfRangeValuesAreKept)
{
    // Entries 1 to 3 are a bare number, an object without nodes, and nodes given as an object;
    // each becomes a free slot at its own index, so the last entry still lands in slot 4.
    home.writePresetFile (fileWith ({ entry ("wide", "[[0, 2, 0, -1, 0, 1]]"),
                                      "7",
                                      "{\"name\": \"no nodes key\"}",
                                      "{\"name\": \"nodes not array\", \"nodes\": {\"a\": 1}}",
                                      entry ("after", "[[0, 0.5, 0, 0.5, 0.3, 0.5]]") }));

    CurvePresetStore store ("lumbrel");

    const auto& wide = store.getSlotNodes (0);
    ASSERT_EQ (wide.size(), 1u);
    // The values 2 and -1 lie outside 0 .. 1 yet come back unchanged.
    EXPECT_EQ (wide[0].y, 2.0f);
    EXPECT_EQ (wide[0].inY, -1.0f);

    for (int i : { 1, 2, 3 })
        EXPECT_TRUE (store.getSlotNodes (i).empty()) << i;
    // A damaged entry still keeps its readable name.
    EXPECT_EQ (store.slots[2].name, "no nodes key");

    ASSERT_EQ (store.getSlotNodes (4).size(), 1u) << "a damaged entry keeps the later ones in their place";
    EXPECT_EQ (store.slots[4].name, "after");
}

TEST_F (CurvePresetStoreTest, NameOfAFreeSlotIsKeptUntilTheSlotIsStored)
{
    home.writePresetFile (fileWith ({ entry ("Keep me", "[]"), entry ("Other", "[]") }));

    CurvePresetStore store ("lumbrel");
    EXPECT_TRUE (store.getSlotNodes (0).empty());
    EXPECT_EQ (store.slots[0].name, "Keep me");

    // Saving another slot writes slot 0's kept name back to the file.
    store.storeSlot (1, risingCurve(), {});
    EXPECT_EQ (fileSlots()[0]["name"].toString(), "Keep me");
    EXPECT_EQ (fileSlots()[1]["name"].toString(), "Preset 2");

    // Storing slot 0 with an empty name replaces Keep me with the default name.
    store.storeSlot (0, risingCurve(), {});
    EXPECT_EQ (fileSlots()[0]["name"].toString(), "Preset 1");
}

TEST_F (CurvePresetStoreTest, NonFiniteValuesAreWrittenAsNullAndReadAsZero)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Infinity, minus infinity and NaN go into y, inX and inY.
    const Curve curve { { 0.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f },
                        { 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.5f } };

    {
        CurvePresetStore store ("lumbrel");
        store.storeSlot (0, curve, {});
    }

    const auto firstNode = fileSlots()[0]["nodes"][0];
    // JSON has no form for these values, so each is written as null, which the framework's reader
    // returns as a void var.
    for (int v : { 1, 2, 3 })
        EXPECT_TRUE (firstNode[v].isVoid()) << v;

    CurvePresetStore reread ("lumbrel");
    const auto& nodes = reread.getSlotNodes (0);
    ASSERT_EQ (nodes.size(), 2u);
    // Null reads back as 0, while the finite values beside it survive.
    EXPECT_EQ (nodes[0].y, 0.0f);
    EXPECT_EQ (nodes[0].inX, 0.0f);
    EXPECT_EQ (nodes[0].inY, 0.0f);
    EXPECT_EQ (nodes[0].outX, 0.5f);
}

TEST_F (CurvePresetStoreTest, NumberTooLargeForAFloatBecomesInfiniteThenNull)
{
    // 1e300 fits a double but not a float; the check shows it read as infinity.
    home.writePresetFile (fileWith ({ entry ("big", "[[1e300, 0, 0, 0, 0, 0]]") }));

    CurvePresetStore store ("lumbrel");
    ASSERT_EQ (store.getSlotNodes (0).size(), 1u);
    EXPECT_TRUE (std::isinf (store.getSlotNodes (0)[0].x));

    // Saving another slot rewrites slot 0 as well, and its infinite x is then written as null.
    store.storeSlot (1, risingCurve(), {});
    EXPECT_TRUE (fileSlots()[0]["nodes"][0][0].isVoid());
}

//==============================================================================
TEST_F (CurvePresetStoreTest, UnreadableFileGivesFreeSlotsAndIsKeptAsideBeforeItIsReplaced)
{
    // Every case must read as all slots free and, once a save replaces the file, keep the original
    // text beside it under the .unreadable name.
    const struct
    {
        const char* what;
        juce::String text;
    } cases[] = {
        { "invalid JSON", "{\"slots\": [ {\"name\": \"half" },
        { "root is an array", "[{\"slots\": []}]" },
        { "slots is an object", "{\"slots\": {\"0\": {\"name\": \"a\", \"nodes\": []}}}" },
        { "no slots key", "{\"presets\": []}" },
        { "empty file", "" },
        // The framework's number reader overflows an int on such an exponent (and reads it wrong).
        { "an exponent too long to read", "{\"slots\": [{\"name\": \"a\", \"nodes\": [[0, 0.5, 0, 0.5, 0.3, 1e4294967296]]}]}" },
        { "an exponent too long to read after a point", "{\"slots\": [{\"name\": \"a\", \"nodes\": [[0, 0.5, 0, 0.5, 0.3, 2.E+000012345]]}]}" },
        { "a negative exponent too long to read", "{\"slots\": [{\"name\": \"a\", \"nodes\": [[0, 0.5, 0, 0.5, 0.3, 1e-4294967296]]}]}" },
        { "an exponent of five digits", "{\"slots\": [{\"name\": \"a\", \"nodes\": [[0, 0.5, 0, 0.5, 0.3, 1e12345]]}]}" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        (void) home.getDocuments().deleteRecursively();
        home.writePresetFile (c.text);

        CurvePresetStore store ("lumbrel");
        EXPECT_TRUE (allFree (store));

        // Only a save replaces the file, so the kept copy is checked after it.
        store.storeSlot (4, risingCurve(), {});

        const auto kept = presetFile().getSiblingFile ("lumbrel_presets.json.unreadable");
        if (! kept.existsAsFile())
        {
            ADD_FAILURE() << "not kept aside"; // the other cases still run
            continue;
        }
        EXPECT_EQ (kept.loadFileAsString(), c.text);

        // The new file holds free slots only, apart from slot 4.
        const auto& entries = fileSlots();
        ASSERT_EQ (entries.size(), 100);

        for (int i = 0; i < 100; ++i)
            EXPECT_EQ (entries[i]["nodes"].size(), i == 4 ? 2 : 0) << i;
    }
}

TEST_F (CurvePresetStoreTest, KeptCopiesOfUnreadableFilesNeverOverwriteEachOther)
{
    // Each temporary store saves and is destroyed within one statement.
    home.writePresetFile ("first broken");
    CurvePresetStore ("lumbrel").storeSlot (0, risingCurve(), {});

    home.writePresetFile ("second broken");
    CurvePresetStore ("lumbrel").storeSlot (0, risingCurve(), {});

    EXPECT_EQ (presetFile().getSiblingFile ("lumbrel_presets.json.unreadable").loadFileAsString(), "first broken");
    // A second kept copy takes the -2 suffix rather than replacing the first.
    EXPECT_EQ (presetFile().getSiblingFile ("lumbrel_presets.json.unreadable-2").loadFileAsString(), "second broken");
}

TEST_F (CurvePresetStoreTest, ReadableFileIsReplacedWithoutAKeptCopy)
{
    // Names may hold what looks like a long exponent; numbers may have a short one.
    home.writePresetFile (fileWith ({ entry ("A", "[]"), entry ("1e123456789 \\\" 1e99999", "[[0, 0.5, 0, 0.5, 3e-1, 1E+00002]]") }));
    CurvePresetStore store ("lumbrel");
    // The escaped quote comes back unescaped in the name, and the exponent-like text in the name
    // does not make the file unreadable.
    EXPECT_EQ (store.slots[1].name, "1e123456789 \" 1e99999");
    ASSERT_EQ (store.getSlotNodes (1).size(), 1u);
    // 3e-1 reads as 0.3, and 1E+00002 reads as 100 despite the leading zeros in its exponent.
    EXPECT_EQ (store.getSlotNodes (1)[0].outX, 0.3f);
    EXPECT_EQ (store.getSlotNodes (1)[0].outY, 100.0f);

    store.storeSlot (0, risingCurve(), {});
    // The folder holds only the preset file afterwards, with no .unreadable copy.
    EXPECT_EQ (presetFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (CurvePresetStoreTest, ExponentsOfUpToFourDigitsAreRead)
{
    // Four digits after the leading zeros, with or without a sign, are within the reader's reach.
    const struct
    {
        const char* number;
        float value;
    } cases[] = {
        { "1e-1234", 0.0f },
        { "1e+1234", std::numeric_limits<float>::infinity() },
        { "1e1234", std::numeric_limits<float>::infinity() },
        { "-2.5E-0001234", 0.0f },
    };

    // Four significant exponent digits are read even after leading zeros, as in -2.5E-0001234;
    // -1234 underflows to 0 and +1234 overflows to infinity, while the five-digit exponents in the
    // unreadable-file cases reject the file.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.number);
        (void) home.getDocuments().deleteRecursively();
        home.writePresetFile (fileWith ({ entry ("a", juce::String ("[[0, 0.5, 0, 0.5, 0.3, ") + c.number + "]]") }));

        CurvePresetStore store ("lumbrel");
        const auto& nodes = store.getSlotNodes (0);
        // EXPECT rather than ASSERT, so the save and the kept-copy check below still run when the
        // read fails.
        EXPECT_EQ (nodes.size(), 1u) << "the file read";
        if (nodes.size() == 1)
        {
            EXPECT_EQ (nodes[0].outY, c.value);
        }

        store.storeSlot (1, risingCurve(), {});
        EXPECT_FALSE (presetFile().getSiblingFile ("lumbrel_presets.json.unreadable").exists()) << "nothing kept aside";
    }
}

//==============================================================================
TEST_F (CurvePresetStoreTest, IndexesOutsideTheSlotsChangeNothing)
{
    CurvePresetStore store ("lumbrel");
    CurvePresetStore other ("other");

    // -1 and 100 lie one past each end of slots 0 .. 99.
    for (int index : { -1, 100 })
    {
        SCOPED_TRACE (index);
        store.storeSlot (index, risingCurve(), "x");
        store.clearSlot (index);

        EXPECT_TRUE (store.getSlotNodes (index).empty());
        // Out-of-range indexes all return one shared empty list, the same object even across
        // stores.
        EXPECT_EQ (&store.getSlotNodes (index), &other.getSlotNodes (index)) << "one shared empty list";
    }

    EXPECT_TRUE (allFree (store));
    // Ignored indexes do not even lead to a save.
    EXPECT_FALSE (home.getDocuments().exists()) << "nothing written";
}

TEST_F (CurvePresetStoreTest, ClearSlotFreesTheSlotAndSaves)
{
    CurvePresetStore store ("lumbrel");
    store.storeSlot (3, risingCurve(), "Named");
    // clearSlot drops the name as well as the nodes, and writes the file itself.
    store.clearSlot (3);

    EXPECT_TRUE (store.getSlotNodes (3).empty());
    EXPECT_EQ (store.slots[3].name, "");
    EXPECT_EQ (fileSlots()[3]["nodes"].size(), 0);
    EXPECT_EQ (fileSlots()[3]["name"].toString(), "");
}

//==============================================================================
TEST_F (CurvePresetStoreTest, TwoStoresOnOneFileKeepEachOthersSlots)
{
    // Two stores on one key stand for two windows sharing a file; each save merges its own changes
    // into what the file already holds.
    CurvePresetStore first ("lumbrel");
    CurvePresetStore second ("lumbrel");

    first.storeSlot (0, risingCurve(), {});
    second.storeSlot (1, orvan::makeFlatCurve(), {});

    ASSERT_EQ (fileSlots().size(), 100);
    EXPECT_EQ (fileSlots()[0]["name"].toString(), "Preset 1") << "slot from the other window survives";
    EXPECT_EQ (fileSlots()[1]["name"].toString(), "Preset 2");
    // After its save, the second store also holds slot 0 as the first store wrote it.
    EXPECT_EQ (second.getSlotNodes (0).size(), 2u) << "the saving store now shows the merged file";

    // A deletion in the first window keeps the second window's slot, and the second window's
    // store over a slot the first one filled wins for that slot only.
    first.clearSlot (0);
    EXPECT_EQ (fileSlots()[0]["nodes"].size(), 0);
    EXPECT_EQ (fileSlots()[1]["nodes"].size(), 2);

    first.storeSlot (2, risingCurve(), {});
    second.storeSlot (2, orvan::makeFlatCurve(), {});
    // Index 1 of the first node is its y: 0.5 from the flat curve the second store stored last,
    // not 0 from the rising one.
    EXPECT_EQ ((float) fileSlots()[2]["nodes"][0][1], 0.5f);
    EXPECT_EQ (fileSlots()[1]["nodes"].size(), 2);
}

TEST_F (CurvePresetStoreTest, StoringAnUnchangedSlotStillOverridesAnotherWindow)
{
    CurvePresetStore first ("lumbrel");
    first.storeSlot (0, risingCurve(), {});

    // Created after the first save, so the second store starts with slot 0 already rising.
    CurvePresetStore second ("lumbrel");
    second.storeSlot (0, orvan::makeFlatCurve(), {});

    // The first store still holds the rising curve; saving it again is a deliberate choice.
    first.storeSlot (0, risingCurve(), {});
    // y 0 belongs to the rising curve: storing a value the first store already held still counts
    // as its change, and it overwrites the flat curve.
    EXPECT_EQ ((float) fileSlots()[0]["nodes"][0][1], 0.0f);
}

TEST_F (CurvePresetStoreTest, DirectChangesToSlotsAreSavedAndMergedToo)
{
    CurvePresetStore first ("lumbrel");
    CurvePresetStore second ("lumbrel");

    second.storeSlot (7, risingCurve(), {});

    // Slots edited directly, without storeSlot, are still picked up as changes by save.
    first.slots[3].nodes = orvan::makeFlatCurve();
    first.slots[3].name = "Direct";
    first.save();

    EXPECT_EQ (fileSlots()[3]["name"].toString(), "Direct");
    EXPECT_EQ (fileSlots()[7]["name"].toString(), "Preset 8");
}

TEST_F (CurvePresetStoreTest, FailedSaveKeepsTheChangeForTheNextSave)
{
    CurvePresetStore store ("lumbrel");

    // A non-empty folder where the file should be makes the write fail.
    ASSERT_TRUE (presetFile().getChildFile ("blocker").create());
    // The write fails, yet the slot stays filled in memory.
    store.storeSlot (0, risingCurve(), {});
    EXPECT_TRUE (presetFile().isDirectory());
    EXPECT_EQ (store.getSlotNodes (0).size(), 2u);

    ASSERT_TRUE (presetFile().deleteRecursively());
    // With the blocker gone, the next save writes the earlier change along with the new one.
    store.storeSlot (1, orvan::makeFlatCurve(), {});

    EXPECT_EQ (fileSlots()[0]["name"].toString(), "Preset 1");
    EXPECT_EQ (fileSlots()[1]["name"].toString(), "Preset 2");
}

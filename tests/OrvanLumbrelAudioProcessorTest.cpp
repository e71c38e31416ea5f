/*
 * Tests the audio processor on its own, without an editor. It covers identity and bus layout
 * rules, tail length, the node list held from construction, the table played from it, and the
 * version counter that guards curve edits. Curves are set either directly or through saved state
 * rewritten as XML. The played table is read back with acquireCurveTable and compared with tables
 * built from the same nodes. setCurveNodesIfUnchanged is tested as a compare-and-set on the
 * version read with the nodes, so an edit based on an older copy is refused.
 */
#include "BusesLayouts.h"
#include "FrequencyMeasurement.h"
#include "NodeComparison.h"
#include "ProcessorDriving.h"
#include "CurveTables.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "ParameterSetting.h"
#include "TransferCurveShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
    using Set = juce::AudioChannelSet;
    using testing_helpers::busesLayout;
    using testing_helpers::constantTable;

    // Holds a fresh processor for each test; setDelayMs writes the delay parameter by its ID.
    class OrvanLumbrelAudioProcessorTest : public ::testing::Test
    {
    protected:
        OrvanLumbrelAudioProcessor processor;

        void setDelayMs (float ms) { testing_helpers::setParameter (processor, "delayMs", ms); }
    };
} // namespace

TEST_F (OrvanLumbrelAudioProcessorTest, IdentityBusesAndPrograms)
{
    EXPECT_EQ (processor.getName(), "OrvanLumbrel");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getLatencySamples(), 0);

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Only program 0 exists, so selecting 3 leaves it at 0, and names for indices outside the list
    // come back empty.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    for (int i : { -1, 7 })
        EXPECT_EQ (processor.getProgramName (i), "");
}

TEST_F (OrvanLumbrelAudioProcessorTest, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    // A layout is accepted only when input and output are the same set and that set is mono or
    // stereo; disabled or wider sets are refused.
    struct Case { Set in, out; bool accepted; };
    const Case cases[] = {
        { Set::mono(),   Set::mono(),   true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(),   Set::stereo(), false },
        { Set::stereo(), Set::mono(),   false },
        { Set::disabled(), Set::stereo(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.in.getDescription() + " -> " + c.out.getDescription()).toStdString());
        EXPECT_EQ (processor.checkBusesLayoutSupported (busesLayout (c.in, c.out)), c.accepted);
    }
}

TEST_F (OrvanLumbrelAudioProcessorTest, TailFollowsTheDelayParameter)
{
    // The tail is 0.1 s plus the delay: 0.1 s at the default, 0.3 s at 200 ms and 0.15 s at 50 ms.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.1);
    setDelayMs (200.0f);
    EXPECT_NEAR (processor.getTailLengthSeconds(), 0.3, 1.0e-9);
    setDelayMs (50.0f);
    EXPECT_NEAR (processor.getTailLengthSeconds(), 0.15, 1.0e-9);
}

TEST_F (OrvanLumbrelAudioProcessorTest, FreshInstanceHoldsTheFlatPairAndPrepareKeepsTheNodesHeld)
{
    // From construction, before any preparation: the list and the table played from it.
    const auto nodes = processor.getCurveNodes();
    // The flat pair: both nodes at y 0.5, with handles at 0.33 and 0.66.
    ASSERT_EQ (nodes.size(), 2u);
    EXPECT_EQ (nodes[0].outX, 0.33f);
    EXPECT_EQ (nodes[1].inX, 0.66f);
    EXPECT_EQ (nodes[0].y, 0.5f);
    EXPECT_EQ (nodes[1].y, 0.5f);
    // Reads the whole 1024-entry table the audio side would play.
    const auto played = [this] { const float* t = processor.acquireCurveTable(); return std::vector<float> (t, t + 1024); };
    EXPECT_EQ (played(), testing_helpers::tableOf (nodes));

    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getCurveNodes(), nodes);

    // Only a list handed over empty is left for prepareToPlay to fill, and played at once.
    processor.setCurveNodes ({});
    // A constant 0.1 table is published first, so the check below proves that prepareToPlay
    // replaced it.
    processor.publishCurveTable (constantTable (0.1f).data(), 1024);
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getCurveNodes(), nodes);
    EXPECT_EQ (played(), testing_helpers::tableOf (nodes));

    const orvan::TransferCurve custom { { 0, 0.1f, 0, 0, 0.3f, 0.1f }, { 0.5f, 0.9f, 0.4f, 0.9f, 0.6f, 0.9f }, { 1, 0.2f, 0.8f, 0.2f, 1, 0.2f } };
    processor.setCurveNodes (custom);
    processor.prepareToPlay (0.5, 64); // a rate below 1 Hz must not divide by zero
    // prepareToPlay leaves a non-empty list exactly as it was set.
    EXPECT_EQ (processor.getCurveNodes(), custom);
}

TEST_F (OrvanLumbrelAudioProcessorTest, FreshInstancePreparedPlaysTheFlatPairWithoutShift)
{
    // A tone loud enough (-3 dB on the default -60 .. 0 dB input range) that any other table
    // would shift it: one of zeros, as before the first publication, plays it an octave down.
    constexpr double rate = 48000.0, frequency = 440.0;
    testing_helpers::prepare (processor, rate, 512);
    auto signal = testing_helpers::makeSine (2, 48000, frequency, rate, 0.7f);
    testing_helpers::processInBlocks (processor, signal, 512);

    // The flat pair gives 0.5 for every level, which must play the tone within one cent of its
    // pitch.
    EXPECT_EQ (processor.lastCurveOutput.load(), 0.5f);
    const int half = signal.getNumSamples() / 2;
    // Only the second half is measured, after any start-up transient.
    const double measured = testing_helpers::medianCrossingFrequency (signal.getReadPointer (0) + half, half, rate);
    EXPECT_NEAR (testing_helpers::centsBetween (measured, frequency), 0.0, 1.0);
}

TEST_F (OrvanLumbrelAudioProcessorTest, SettingNodesPublishesTheTableOfTheListAsGiven)
{
    processor.prepareToPlay (44100.0, 512);

    // Out of order and beyond the unit square: stored as given, played as buildCurveTable makes it.
    const orvan::TransferCurve nodes { { 1, 1.5f, 0.8f, 1, 1, 1 }, { 0, 0.2f, 0, 0.2f, 0.3f, -1 }, { 0.5f, 0.7f, 0.4f, 0.7f, 0.6f, 0.7f } };
    processor.setCurveNodes (nodes);

    // The expected table is built with the processor's own step count, so the comparison is entry
    // for entry.
    std::array<float, 1024> expected;
    orvan::buildCurveTable (nodes, expected.data(), 1024, OrvanLumbrelAudioProcessor::curveTableSteps);
    const float* played = processor.acquireCurveTable();
    EXPECT_TRUE (std::equal (expected.begin(), expected.end(), played));

    const auto kept = processor.getCurveNodes();
    ASSERT_EQ (kept.size(), 3u);
    // The raw values 1.5 and -1 come back unclamped.
    EXPECT_EQ (kept[0].y, 1.5f);
    EXPECT_EQ (kept[1].outY, -1.0f);
}

TEST_F (OrvanLumbrelAudioProcessorTest, PublishedTableIsTheOneAcquiredWithItsCount)
{
    // Both ends go to the table hand-over; its own rules are CurveTableHandoverTest's.
    std::array<float, 1024> ramp;
    // ramp[j] = j / 1023 spans 0 to 1 exactly across the 1024 entries.
    for (size_t j = 0; j < ramp.size(); ++j)
        ramp[j] = (float) j / 1023.0f;

    processor.publishCurveTable (ramp.data(), 1024);
    const float* played = processor.acquireCurveTable();
    EXPECT_TRUE (std::equal (ramp.begin(), ramp.end(), played));

    // The count goes through as given: two entries, the rest padded with the second.
    processor.publishCurveTable (ramp.data(), 2);
    played = processor.acquireCurveTable();
    EXPECT_EQ (played[0], ramp[0]);
    // Entries 1 to 1023 must all equal ramp[1], which is 1/1023.
    EXPECT_TRUE (std::all_of (played + 1, played + 1024, [&] (float v) { return v == ramp[1]; }));
}

TEST_F (OrvanLumbrelAudioProcessorTest, EveryChangeOfTheNodeListAndNothingElseRaisesTheCurveVersion)
{
    // Builds saved state from a fresh processor with its curveNodes attribute replaced, so restore
    // can be fed chosen node text.
    const auto stateWith = [] (const char* curveText)
    {
        OrvanLumbrelAudioProcessor source;
        juce::MemoryBlock block;
        source.getStateInformation (block);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        xml->setAttribute ("curveNodes", curveText);
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    };
    const auto restore = [this] (const juce::MemoryBlock& block) { processor.setStateInformation (block.getData(), (int) block.getSize()); };

    juce::uint32 version = processor.getCurveVersion();
    // Compares the version with the last one seen and then moves the baseline on, so each call
    // judges only the step just before it.
    const auto expectChange = [&] (bool changed)
    {
        juce::uint32 copied = 0;
        processor.getCurveNodes (&copied);
        EXPECT_EQ (copied, processor.getCurveVersion()); // the list copied carries the version read
        EXPECT_EQ (processor.getCurveVersion() != version, changed);
        version = processor.getCurveVersion();
    };

    processor.prepareToPlay (48000.0, 512); // the flat pair held from construction stays
    expectChange (false);
    // Emptying the list counts as a change, and prepareToPlay filling it counts again.
    processor.setCurveNodes ({});
    expectChange (true);
    processor.prepareToPlay (48000.0, 512); // the flat pair goes into the empty list
    expectChange (true);
    processor.prepareToPlay (44100.0, 256);
    expectChange (false);

    const auto returned = processor.setCurveNodes (orvan::makeRisingCurve());
    EXPECT_EQ (returned, processor.getCurveVersion());
    expectChange (true);
    processor.setCurveNodes (orvan::makeRisingCurve()); // the same list again is a change too
    expectChange (true);
    // Based on the current version, so the edit is taken.
    processor.setCurveNodesIfUnchanged (orvan::makeFlatCurve(), version);
    expectChange (true);
    // version - 1 is already stale, so nothing changes.
    processor.setCurveNodesIfUnchanged (orvan::makeRisingCurve(), version - 1); // refused
    expectChange (false);

    restore (stateWith ("[[0,0.2,0,0,0.3,0.2],[1,0.8,0.7,0.8,1,0.8]]"));
    expectChange (true);
    restore (stateWith ("[[0,0.2,0,0,0.3,0.2]]")); // one node: the curve stays
    expectChange (false);
    // Unreadable state leaves both the curve and the version alone.
    restore (juce::MemoryBlock ("junk", 4));
    expectChange (false);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const std::array<float, 2> table { 0.1f, 0.9f };
    // Saving state and publishing a raw table leave the node list untouched, so the version holds.
    processor.publishCurveTable (table.data(), 2);
    expectChange (false);
}

TEST_F (OrvanLumbrelAudioProcessorTest, AnEditIsTakenOnlyWhenBasedOnTheCurveHeld)
{
    processor.prepareToPlay (44100.0, 512);
    const orvan::TransferCurve edited { { 0, 0.2f, 0, 0.2f, 0.3f, 0.2f }, { 1, 0.9f, 0.7f, 0.9f, 1, 0.9f } };
    const orvan::TransferCurve restored { { 0, 0.7f, 0, 0.7f, 0.3f, 0.7f }, { 1, 0.1f, 0.7f, 0.1f, 1, 0.1f } };
    const auto played = [this] { const float* t = processor.acquireCurveTable(); return std::vector<float> (t, t + 1024); };

    juce::uint32 seen = 0;
    processor.getCurveNodes (&seen);
    // Based on the version read together with the nodes, so the edit is taken and the new version
    // is returned.
    const auto taken = processor.setCurveNodesIfUnchanged (edited, seen);
    ASSERT_TRUE (taken.has_value());
    EXPECT_EQ (*taken, processor.getCurveVersion());
    EXPECT_EQ (processor.getCurveNodes(), edited);
    EXPECT_EQ (played(), testing_helpers::tableOf (edited));

    // A restore between the look and the hand-over: the edit based on the curve before it is dropped.
    processor.setCurveNodes (restored);
    const auto versionOfRestore = processor.getCurveVersion();
    // Refused for the old base, for the edit's own version and for a version not yet reached; only
    // the exact current version is taken, as the final check shows.
    for (const auto basedOn : { seen, *taken, versionOfRestore + 1 })
    {
        SCOPED_TRACE (basedOn);
        EXPECT_FALSE (processor.setCurveNodesIfUnchanged (edited, basedOn).has_value());
        EXPECT_EQ (processor.getCurveVersion(), versionOfRestore);
        EXPECT_EQ (processor.getCurveNodes(), restored);
        EXPECT_EQ (played(), testing_helpers::tableOf (restored));
    }

    EXPECT_TRUE (processor.setCurveNodesIfUnchanged (edited, versionOfRestore).has_value());
    EXPECT_EQ (processor.getCurveNodes(), edited);
}

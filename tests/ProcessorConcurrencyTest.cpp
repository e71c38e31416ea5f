#include "ParameterSetting.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    class ProcessorConcurrencyTest : public ::testing::Test
    {
    protected:
        OrvanLumbrelAudioProcessor processor;
    };
} // namespace

// The audio thread plays blocks of changing size in every mode while the message thread does
// everything it may do at the same time: publish tables, set nodes, save and restore state and
// move parameters. Run under ThreadSanitizer, this shows the two threads share nothing unguarded.
TEST_F (ProcessorConcurrencyTest, AudioThreadRunsWhileTheMessageThreadChangesEverything)
{
    constexpr int maxBlock = 512;
    testing_helpers::prepare (processor, 48000.0, maxBlock);

    juce::MemoryBlock savedState;
    processor.getStateInformation (savedState);

    std::atomic<bool> stop { false };
    std::atomic<int> nonFinite { 0 };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, maxBlock);
        juce::MidiBuffer midi;
        juce::Random random (7);
        const int sizes[] = { 1, 7, 64, 128, 333, 512 };

        for (int b = 0; ! stop.load(); ++b)
        {
            const int n = sizes[b % 6];
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, 0, n);
            processor.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    if (! std::isfinite (block.getSample (ch, i)))
                        nonFinite.fetch_add (1);

            blocks.fetch_add (1);
        }
    });

    // Until both threads have done plenty side by side: rounds are counted only while the audio
    // thread plays (a time limit only guards against a machine that never lets them overlap).
    juce::Random random (11);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 20000.0;
    int round = 0, roundsWhilePlaying = 0;

    while ((roundsWhilePlaying < 300 || blocks.load() < 3000) && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        const int blocksBefore = blocks.load();

        // Walk through the modes so that every path runs against the writers.
        testing_helpers::setParameter (processor, ParamID::pitchMode, (float) (round % 3));
        for (auto* id : { ParamID::attackMs, ParamID::inputMinDb, ParamID::pitchRangeSt, ParamID::grainSizeMs,
                          ParamID::dryWetPct, ParamID::delayMs })
            processor.apvts.getParameter (id)->setValueNotifyingHost (random.nextFloat());

        testing_helpers::publishConstantCurve (processor, random.nextFloat());
        processor.setCurveNodes ({ { 0, random.nextFloat(), 0, 0, 0.3f, 0.5f }, { 1, random.nextFloat(), 0.7f, 0.5f, 1, 1 } });

        if (round % 4 == 0)
            processor.getStateInformation (savedState);
        if (round % 4 == 2)
            processor.setStateInformation (savedState.getData(), (int) savedState.getSize());

        (void) processor.getTailLengthSeconds();
        ++round;
        roundsWhilePlaying += blocks.load() != blocksBefore ? 1 : 0;
    }

    stop = true;
    audio.join();

    EXPECT_GE (blocks.load(), 3000);
    EXPECT_GE (roundsWhilePlaying, 300) << "the threads hardly overlapped";
    EXPECT_EQ (nonFinite.load(), 0);
}

// A host restores states on its own thread while the window's edits arrive, each based on the
// curve the window last saw (and taking the time the window takes to build its own table before
// handing over): an edit never overwrites a restore it did not see, so the last restore always
// wins, and the table played is that of the list kept.
TEST_F (ProcessorConcurrencyTest, RestoresOnAnotherThreadWinOverEditsBasedOnTheCurveBefore)
{
    testing_helpers::prepare (processor, 48000.0, 64);

    // Restore k carries a curve whose first node sits at k / 100; the edits move only the last node.
    constexpr int restoresPerRound = 3;
    const auto markOf = [] (int k) { return (float) (k % 100) / 100.0f; };
    std::vector<juce::MemoryBlock> states;
    for (int k = 0; k < 100; ++k)
    {
        OrvanLumbrelAudioProcessor source;
        const float m = markOf (k);
        source.setCurveNodes ({ { 0, m, 0, m, 0.3f, m }, { 1, 0.5f, 0.7f, 0.5f, 1, 0.5f } });
        source.getStateInformation (states.emplace_back());
    }

    int edits = 0; // taken
    for (int round = 0; round < 200; ++round)
    {
        const int first = (round * restoresPerRound) % 90;
        std::atomic<bool> restoring { true };

        std::thread host ([&] {
            for (int k = first; k < first + restoresPerRound; ++k)
                processor.setStateInformation (states[(size_t) k].getData(), (int) states[(size_t) k].getSize());
            restoring = false;
        });

        for (int i = 0; restoring.load(); ++i)
        {
            juce::uint32 seen = 0;
            auto nodes = processor.getCurveNodes (&seen);
            nodes.back().y = (float) (i % 10) / 10.0f;
            std::array<float, OrvanLumbrelAudioProcessor::curveTableSize> own {};
            orvan::buildCurveTable (nodes, own.data(), (int) own.size(), OrvanLumbrelAudioProcessor::curveTableSteps);

            if (processor.setCurveNodesIfUnchanged (nodes, seen))
                ++edits;
        }

        host.join();

        const auto kept = processor.getCurveNodes();
        ASSERT_EQ (kept.front().y, markOf (first + restoresPerRound - 1)) << "round " << round;
        const float* played = processor.acquireCurveTable();
        ASSERT_EQ (std::vector<float> (played, played + 1024), testing_helpers::tableOf (kept)) << "round " << round;
    }

    EXPECT_GT (edits, 200);
}

#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    class CurveTableConcurrencyTest : public ::testing::Test
    {
    protected:
        OrvanLumbrelAudioProcessor processor;
    };
} // namespace

// One thread publishes as fast as it can (as a drag in the window does) while another plays
// blocks as processBlock does: a block must never see its table change under it.
TEST_F (CurveTableConcurrencyTest, ReaderNeverSeesATableBeingWritten)
{
    processor.prepareToPlay (48000.0, 64);

    std::atomic<bool> stop { false };
    std::atomic<int> published { 0 };

    std::thread publisher ([&] {
        for (int generation = 1; ! stop.load(); ++generation)
        {
            // Every entry carries the generation, so a mix of two publications shows.
            testing_helpers::publishConstantCurve (processor, (float) (generation % 1000) / 1000.0f);
            published.fetch_add (1);
        }
    });

    int blocks = 0, torn = 0, changedDuringBlock = 0;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 400.0;

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        const float* table = processor.acquireCurveTable();
        const float first = table[0];

        for (int pass = 0; pass < 4; ++pass)
            for (int j = 0; j < 1024; ++j)
            {
                if (table[j] != first)
                    ++(pass == 0 ? torn : changedDuringBlock);
            }

        ++blocks;
    }

    stop = true;
    publisher.join();

    EXPECT_GT (published.load(), 100);
    EXPECT_GT (blocks, 100);
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (changedDuringBlock, 0);
}

// Node list readers and writers on two threads, as the window and a host's state call are.
TEST_F (CurveTableConcurrencyTest, NodeListCopiesAreNeverTorn)
{
    processor.setCurveNodes (orvan::TransferCurve (2, { 0, 0, 0, 0, 0, 0 })); // one the check reads as whole
    std::atomic<bool> stop { false };

    std::thread writer ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            const float v = (float) (i % 100) / 100.0f;
            processor.setCurveNodes (orvan::TransferCurve ((size_t) (2 + i % 5), { v, v, v, v, v, v }));
        }
    });

    int inconsistent = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const auto nodes = processor.getCurveNodes();
        for (const auto& n : nodes)
            if (n.x != nodes.front().x || n.outY != nodes.front().x)
                ++inconsistent;
    }

    stop = true;
    writer.join();
    EXPECT_EQ (inconsistent, 0);
}

// The window and a host's state call hand over lists at the same time: whichever list is kept,
// the table played is that list's.
TEST_F (CurveTableConcurrencyTest, NodeListAndTableChangeTogether)
{
    processor.prepareToPlay (48000.0, 64);

    const auto writer = [this] (float y)
    {
        for (int i = 0; i < 4; ++i)
            processor.setCurveNodes ({ { 0, y, 0, y, 0.3f, y }, { 1, y, 0.7f, y, 1, y } });
    };

    // Short rounds, so that the last hand-overs of the two threads overlap often.
    for (int round = 0; round < 400; ++round)
    {
        std::thread first (writer, 0.25f), second (writer, 0.75f);
        first.join();
        second.join();

        const float kept = processor.getCurveNodes().front().y;
        const float* table = processor.acquireCurveTable();
        ASSERT_EQ (table[0], kept) << "round " << round;
        ASSERT_EQ (table[1023], kept) << "round " << round;
    }
}

#include "ProcessorDriving.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** Lets a number of threads start together: each arrives, and all go once the last has. */
    class StartLine
    {
    public:
        explicit StartLine (int threads) : waiting (threads) {}

        void arriveAndWait()
        {
            waiting.fetch_sub (1);
            while (waiting.load() > 0)
                std::this_thread::yield();
        }

    private:
        std::atomic<int> waiting;
    };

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
    StartLine start (2);

    std::thread publisher ([&] {
        start.arriveAndWait();
        for (int generation = 1; ! stop.load(); ++generation)
        {
            // Every entry carries the generation, so a mix of two publications shows.
            testing_helpers::publishConstantCurve (processor, (float) (generation % 1000) / 1000.0f);
            published.fetch_add (1);
        }
    });

    // Until enough publications have landed while blocks were being read (a time limit only
    // guards against a machine that never lets the threads overlap).
    int blocks = 0, torn = 0, changedDuringBlock = 0, publishedWhileReading = 0;
    start.arriveAndWait();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;

    while ((publishedWhileReading < 2000 || blocks < 2000) && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        const int before = published.load();
        const float* table = processor.acquireCurveTable();
        const float first = table[0];

        for (int pass = 0; pass < 4; ++pass)
            for (int j = 0; j < 1024; ++j)
            {
                if (table[j] != first)
                    ++(pass == 0 ? torn : changedDuringBlock);
            }

        publishedWhileReading += published.load() - before;
        ++blocks;
    }

    stop = true;
    publisher.join();

    EXPECT_GE (publishedWhileReading, 2000) << "the threads hardly overlapped";
    EXPECT_GE (blocks, 2000);
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (changedDuringBlock, 0);
}

// Node list readers and writers on two threads, as the window and a host's state call are.
TEST_F (CurveTableConcurrencyTest, NodeListCopiesAreNeverTorn)
{
    processor.setCurveNodes (orvan::TransferCurve (2, { 0, 0, 0, 0, 0, 0 })); // one the check reads as whole
    std::atomic<bool> stop { false };
    std::atomic<int> written { 0 };
    StartLine start (2);

    std::thread writer ([&] {
        start.arriveAndWait();
        for (int i = 0; ! stop.load(); ++i)
        {
            const float v = (float) (i % 100) / 100.0f;
            processor.setCurveNodes (orvan::TransferCurve ((size_t) (2 + i % 5), { v, v, v, v, v, v }));
            written.fetch_add (1);
        }
    });

    int inconsistent = 0, reads = 0, writtenWhileReading = 0;
    start.arriveAndWait();
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;

    while ((writtenWhileReading < 2000 || reads < 20000) && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        const int before = written.load();
        const auto nodes = processor.getCurveNodes();
        for (const auto& n : nodes)
            if (n.x != nodes.front().x || n.outY != nodes.front().x)
                ++inconsistent;

        writtenWhileReading += written.load() - before;
        ++reads;
    }

    stop = true;
    writer.join();
    EXPECT_GE (writtenWhileReading, 2000) << "the threads hardly overlapped";
    EXPECT_EQ (inconsistent, 0);
}

// The window and a host's state call hand over lists at the same time: whichever list is kept,
// the table played is that list's.
TEST_F (CurveTableConcurrencyTest, NodeListAndTableChangeTogether)
{
    processor.prepareToPlay (48000.0, 64);

    std::atomic<int> handOvers { 0 };
    const auto writer = [this, &handOvers] (float y, StartLine& start, int& overlapped)
    {
        start.arriveAndWait();
        for (int i = 0; i < 4; ++i)
        {
            const int before = handOvers.load();
            processor.setCurveNodes ({ { 0, y, 0, y, 0.3f, y }, { 1, y, 0.7f, y, 1, y } });
            // The other thread finished a hand-over while this one ran.
            overlapped += handOvers.fetch_add (1) != before ? 1 : 0;
        }
    };

    // Short rounds from a common start, until the two threads' hand-overs have overlapped in
    // enough of them (a time limit only guards against a machine that never lets them).
    int roundsOverlapped = 0;
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    for (int round = 0; roundsOverlapped < 100 && juce::Time::getMillisecondCounterHiRes() < deadline; ++round)
    {
        StartLine start (2);
        int overlappedFirst = 0, overlappedSecond = 0;
        std::thread first (writer, 0.25f, std::ref (start), std::ref (overlappedFirst));
        std::thread second (writer, 0.75f, std::ref (start), std::ref (overlappedSecond));
        first.join();
        second.join();
        roundsOverlapped += overlappedFirst + overlappedSecond > 0 ? 1 : 0;

        const float kept = processor.getCurveNodes().front().y;
        const float* table = processor.acquireCurveTable();
        ASSERT_EQ (table[0], kept) << "round " << round;
        ASSERT_EQ (table[1023], kept) << "round " << round;
    }

    EXPECT_GE (roundsOverlapped, 100) << "the threads hardly overlapped";
}

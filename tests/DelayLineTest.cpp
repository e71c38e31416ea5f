#include "DelayLine.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST (DelayLineTest, EverySampleComesOutDelaySamplesLaterHoweverTheStreamIsCut)
{
    // Two channels with rings and a third without, through several laps of the ring, in runs
    // of random length with the delay changing between runs.
    constexpr int ringLength = DelayLine::minRingLength; // the ring at 48 kHz
    constexpr int total = 5 * ringLength / 2;
    juce::Random random (2024);
    std::vector<std::vector<float>> input (3, std::vector<float> ((size_t) total));
    for (auto& channel : input)
        for (auto& v : channel)
            v = random.nextFloat() - 0.5f;

    DelayLine delay;
    for (int pass = 0; pass < 2; ++pass) // preparing again forgets the first pass
    {
        SCOPED_TRACE (pass);
        delay.prepare (2, 48000.0);
        ASSERT_EQ (delay.getNumChannels(), 2);
        ASSERT_EQ (delay.getRingLength(), ringLength);

        std::vector<float> output ((size_t) ringLength);
        int bad = 0;
        for (int start = 0; start < total;)
        {
            const int length = std::min (total - start, 1 + random.nextInt (random.nextBool() ? 8 : 20000));
            if (random.nextInt (3) == 0) // otherwise the delay carries on from the run before
                delay.setDelay (random.nextInt (4) == 0 ? 0 : (random.nextBool() ? ringLength - 1 : random.nextInt (3000)));
            const int d = delay.getDelay();

            for (int ch = 0; ch < 3; ++ch)
            {
                delay.processRun (ch, input[(size_t) ch].data() + start, output.data(), length);
                for (int j = 0; j < length; ++j)
                {
                    const int t = start + j;
                    const int lag = ch < 2 ? d : 0; // no ring: no delay
                    const float expected = t >= lag ? input[(size_t) ch][(size_t) (t - lag)] : 0.0f;
                    bad += output[(size_t) j] != expected ? 1 : 0;
                }
            }

            delay.advance (length);
            start += length;
        }
        EXPECT_EQ (bad, 0);
    }
}

TEST (DelayLineTest, DelayInMillisecondsIsWholeSamplesWithinTheRing)
{
    struct Case { double rate; float ms; int samples; int ringLength; };
    const Case cases[] = {
        { 44100.0, 200.0f, 8820, 48000 },
        { 48000.0, 200.0f, 9600, 48000 },
        { 48000.0, 37.3f, 1790, 48000 },
        { 8000.0, 200.0f, 1600, 48000 },
        { 192000.0, 200.0f, 38400, 48000 },
        { 384000.0, 200.0f, 76800, 76801 },     // the ring grows so the longest delay fits
        { 384000.0, 1000.0f, 76800, 76801 },    // longer than the longest: held at the ring
        { 1.0e12, 200.0f, 153600, 153601 },     // a bogus rate: the ring stops growing, nothing overflows
        { 48000.0, -5.0f, 0, 48000 },
        { 48000.0, std::numeric_limits<float>::quiet_NaN(), 0, 48000 },
        { std::numeric_limits<double>::quiet_NaN(), 200.0f, 0, 48000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.ms << " ms at " << c.rate << " Hz");
        DelayLine delay;
        delay.prepare (1, c.rate);
        delay.setDelayMs (c.ms);
        EXPECT_EQ (delay.getDelay(), c.samples);
        EXPECT_EQ (delay.getRingLength(), c.ringLength);
    }
}

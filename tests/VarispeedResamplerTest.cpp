#include "VarispeedResampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** A prepared resampler and a stereo span: a ramp (sample k holds k) and its negative. */
    class VarispeedResamplerTest : public ::testing::Test
    {
    protected:
        static constexpr int maxBlock = 512;

        void SetUp() override
        {
            resampler.prepare (maxBlock);
            for (int k = 0; k < maxBlock; ++k)
            {
                left[(size_t) k] = (float) k;
                right[(size_t) k] = -(float) k;
            }
        }

        VarispeedResampler resampler;
        std::vector<float> left = std::vector<float> (maxBlock), right = std::vector<float> (maxBlock);
        const float* spans[2] = { left.data(), right.data() };
    };
} // namespace

TEST_F (VarispeedResamplerTest, PlaysTheSpanFromItsStartAtTheRatio)
{
    struct Case { float ratio; int length; int produced; };
    const Case cases[] = {
        { 1.0f, 512, 512 },     // a copy
        { 1.00005f, 512, 512 }, // within the tolerance: a copy
        { 1.0005f, 512, 511 },  // positions 0 .. 510.3: the last sample gets none
        { 2.0f, 512, 256 },
        { 16.0f, 512, 32 },
        { 0.5f, 512, 512 },     // only the span's first half is played
        { 0.25f, 100, 100 },
        { 3.0f, 1, 0 },         // one sample has no neighbour to interpolate towards
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "ratio " << c.ratio << ", length " << c.length);
        ASSERT_EQ (resampler.process (spans, 2, c.length, c.ratio), c.produced);

        const float step = std::abs (c.ratio - 1.0f) < 0.0001f ? 1.0f : c.ratio;
        for (int m = 0; m < c.produced; ++m)
        {
            ASSERT_NEAR (resampler.getOutput (0)[m], (float) m * step, 1.0e-3f) << "sample " << m;
            ASSERT_NEAR (resampler.getOutput (1)[m], -(float) m * step, 1.0e-3f) << "sample " << m;
        }
    }
}

TEST_F (VarispeedResamplerTest, NothingComesOutWithoutChannelsOrOutputRoom)
{
    EXPECT_EQ (resampler.process (spans, 0, 512, 2.0f), 0);
    EXPECT_EQ (resampler.process (spans, 1, 0, 2.0f), 0);

    VarispeedResampler unprepared;
    EXPECT_EQ (unprepared.process (spans, 2, 64, 1.0f), 0);

    unprepared.prepare (0); // a host that promises no samples at all
    EXPECT_EQ (unprepared.process (spans, 2, 64, 0.5f), 0);
}

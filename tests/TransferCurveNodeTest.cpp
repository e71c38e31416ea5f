/*
 * Exercises buildCurveTable, which samples a list of nodes and handles into a float table,
 * together with the JSON text form of a node list. The fixture's build fills the vector with -1
 * before the call, so an entry the builder fails to write stands out. The tests cover several
 * behaviours: fallbacks for short lists, clamping of the step count and of the output, sorting by
 * x, and end values outside the nodes. They also cover vertical steps, small and degenerate sizes,
 * and a parser that drops malformed elements.
 */
#include "TransferCurveNode.h"
#include "TransferCurveShapes.h"

#include <gtest/gtest.h>

#include <cmath>

using orvan::TransferCurve;

namespace
{
    class TransferCurveNodeTest : public ::testing::Test
    {
    protected:
        std::vector<float> build (const TransferCurve& nodes, int size = 1024, int steps = 256)
        {
            // At least one entry, so data() points at storage even when size is zero or less.
            std::vector<float> table ((size_t) std::max (size, 1), -1.0f);
            orvan::buildCurveTable (nodes, table.data(), size, steps);
            return table;
        }

        static TransferCurve linear()
        {
            // Handles at a third and two thirds along the diagonal, so the curve is the line y =
            // x.
            return { { 0.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.33f }, { 1.0f, 1.0f, 0.66f, 0.66f, 1.0f, 1.0f } };
        }
    };
} // namespace

TEST_F (TransferCurveNodeTest, FewerThanTwoNodesGiveTheIdentityLine)
{
    // An empty list and a single node both fall back to the identity, and the single node's own
    // values are ignored.
    for (const auto& nodes : { TransferCurve {}, TransferCurve { { 0.3f, 0.9f, 0, 0, 0, 0 } } })
    {
        SCOPED_TRACE (nodes.size());
        const auto t = build (nodes);
        EXPECT_EQ (t[0], 0.0f);
        EXPECT_EQ (t[1023], 1.0f);
        // Entry 511 of 1024 holds 511 / 1023, so entry j samples x = j / (size - 1).
        EXPECT_FLOAT_EQ (t[511], 511.0f / 1023.0f);
    }
}

TEST_F (TransferCurveNodeTest, FlatDefaultIsHalfEverywhere)
{
    for (float v : build (orvan::makeFlatCurve()))
        ASSERT_FLOAT_EQ (v, 0.5f);
}

TEST_F (TransferCurveNodeTest, StepCountIsClampedTo16Through4096)
{
    // An S-shaped curve makes the sampling density visible in the table.
    const TransferCurve s { { 0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 0.0f }, { 1.0f, 1.0f, 0.1f, 1.0f, 1.0f, 1.0f } };

    // Both 0 and 8 clamp up to 16, and 10000 clamps down to 4096. The inequality with 256 shows
    // that the step count really changes the table, so these equalities carry weight.
    EXPECT_EQ (build (s, 1024, 0), build (s, 1024, 16));
    EXPECT_EQ (build (s, 1024, 8), build (s, 1024, 16));
    EXPECT_EQ (build (s, 1024, 10000), build (s, 1024, 4096));
    EXPECT_NE (build (s, 1024, 16), build (s, 1024, 256));
}

TEST_F (TransferCurveNodeTest, HandlesOutsideTheUnitSquareStayWithinRange)
{
    // Handles far outside 0..1 on both axes would drive the curve past the unit square without
    // clamping.
    const TransferCurve wild { { 0.0f, 0.5f, -3.0f, 4.0f, 0.5f, 9.0f },
                               { 0.5f, 0.5f, 0.2f, -7.0f, 2.0f, 5.0f },
                               { 1.0f, 0.5f, -1.0f, -6.0f, 3.0f, 3.0f } };

    for (float v : build (wild))
    {
        ASSERT_GE (v, 0.0f);
        ASSERT_LE (v, 1.0f);
    }
}

TEST_F (TransferCurveNodeTest, UnsortedListIsSampledInXOrder)
{
    auto reversed = linear();
    // Swapping reverses the list so that the second node comes first.
    std::swap (reversed[0], reversed[1]);
    // The single segment runs from (1, 1) back to (0, 0): after sorting it is the same line.
    const auto t = build (reversed);
    const auto ref = build (linear());

    for (size_t j = 0; j < t.size(); ++j)
        ASSERT_NEAR (t[j], ref[j], 1.0e-3f) << j;
}

TEST_F (TransferCurveNodeTest, EntriesOutsideTheNodesTakeTheEndValues)
{
    const TransferCurve inner { { 0.25f, 0.2f, 0.25f, 0.2f, 0.4f, 0.2f }, { 0.75f, 0.9f, 0.6f, 0.9f, 0.75f, 0.9f } };
    const auto t = build (inner);

    for (int j = 0; j < 1024; ++j)
    {
        const float x = (float) j / 1023.0f;
        // Only j up to 255 (0.25 x 1023 = 255.75) and from 768 (0.75 x 1023 = 767.25) are checked;
        // entries inside the node span are not.
        if (x < 0.25f)
        {
            ASSERT_FLOAT_EQ (t[(size_t) j], 0.2f) << j;
        }
        if (x > 0.75f)
        {
            ASSERT_FLOAT_EQ (t[(size_t) j], 0.9f) << j;
        }
    }
}

TEST_F (TransferCurveNodeTest, VerticalStepJumpsToTheUpperValue)
{
    // Two segments meet at x = 0.5 through a vertical segment from 0.1 up to 0.8.
    const TransferCurve step { { 0.0f, 0.1f, 0.0f, 0.1f, 0.2f, 0.1f },
                               { 0.5f, 0.1f, 0.4f, 0.1f, 0.5f, 0.1f },
                               { 0.5f, 0.8f, 0.5f, 0.8f, 0.6f, 0.8f },
                               { 1.0f, 0.8f, 0.9f, 0.8f, 1.0f, 0.8f } };
    const auto t = build (step);

    // Entry 500 lies at x of about 0.489 and entry 530 at about 0.518, one on each side of the
    // step.
    EXPECT_FLOAT_EQ (t[500], 0.1f);
    EXPECT_FLOAT_EQ (t[530], 0.8f);
    // The table must never fall; 1e-6 allows rounding between equal neighbours.
    for (size_t j = 1; j < t.size(); ++j)
        ASSERT_GE (t[j] + 1.0e-6f, t[j - 1]) << j;
}

TEST_F (TransferCurveNodeTest, ThumbnailTableSamplesXAtJOver31)
{
    // A size of 32 means entry j samples x = j / 31.
    const auto t = build (linear(), 32, 16);
    ASSERT_EQ (t.size(), 32u);
    for (int j = 0; j < 32; ++j)
        EXPECT_NEAR (t[(size_t) j], (float) j / 31.0f, 2.0e-3f) << j;
}

TEST_F (TransferCurveNodeTest, DegenerateSizesAreSafe)
{
    std::vector<float> one { -1.0f };
    orvan::buildCurveTable (linear(), one.data(), 1, 256);
    EXPECT_NEAR (one[0], 0.0f, 1.0e-6f); // the curve's value at x = 0

    std::vector<float> untouched { -1.0f };
    orvan::buildCurveTable (linear(), untouched.data(), 0, 256);
    // Sizes of zero or less write nothing, and a null table is ignored.
    orvan::buildCurveTable (linear(), untouched.data(), -5, 256);
    EXPECT_EQ (untouched[0], -1.0f);
    orvan::buildCurveTable (linear(), nullptr, 1024, 256); // must not crash
}

TEST_F (TransferCurveNodeTest, TextFormRoundTripsAndSkipsShortElements)
{
    const auto parsed = juce::JSON::parse (orvan::curveToJson (orvan::makeFlatCurve()));
    const auto back = orvan::curveFromVar (parsed);
    ASSERT_EQ (back.size(), 2u);
    EXPECT_EQ (back[0].outX, 0.33f); // float -> double -> text -> double -> float is exact
    EXPECT_EQ (back[1].inX, 0.66f);

    const auto mixed = orvan::curveFromVar (juce::JSON::parse (
        "[[0, 1, 2, 3, 4, 5, 6, 7], [1, 2], \"text\", [\"0.5\", true, 0, 0, 0, 0], {\"a\": 1}]"));
    ASSERT_EQ (mixed.size(), 2u);
    EXPECT_EQ (mixed[0].outY, 5.0f);
    EXPECT_EQ (mixed[1].x, 0.5f);
    EXPECT_EQ (mixed[1].y, 1.0f);

    // A top-level object, rather than an array, yields no nodes.
    EXPECT_TRUE (orvan::curveFromVar (juce::JSON::parse ("{\"x\": 1}")).empty());
}

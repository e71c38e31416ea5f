#include "CurveTables.h"
#include "GeneratorDraws.h"
#include "NodeComparison.h"
#include "TransferCurveShapes.h"
#include "WorkedRandomCurve.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
    /** The curve's output at a level between 0 and 1. */
    float at (const std::vector<float>& table, float x) { return table[(size_t) (x * (float) (table.size() - 1) + 0.5f)]; }
} // namespace

using testing_helpers::drawsSince;
using testing_helpers::tableOf;

TEST (TransferCurveShapesTest, ShapesRunAsTheirNamesSay)
{
    // Quarter points of the S shapes: well below and above the straight line (0.25, 0.75).
    struct Case { const char* name; orvan::TransferCurve nodes; float atStart, atQuarter, atMiddle, atThreeQuarters, atEnd, tolerance; };
    const Case cases[] = {
        { "Flat", orvan::makeFlatCurve(), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.01f },
        { "rise of reset all", orvan::makeRisingCurve(), 0.0f, 0.12f, 0.5f, 0.88f, 1.0f, 0.07f },
        { "Linear", orvan::makePresetCurve (0), 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.01f },
        { "S-Curve", orvan::makePresetCurve (1), 0.0f, 0.12f, 0.5f, 0.88f, 1.0f, 0.07f },
        { "Inverted", orvan::makePresetCurve (2), 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.01f },
        { "Step", orvan::makePresetCurve (3), 0.5f, 0.5f, 0.75f, 1.0f, 1.0f, 0.01f },
        { "Flat shape", orvan::makePresetCurve (4), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.01f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_GE (c.nodes.size(), 2u);
        EXPECT_EQ (c.nodes.front().x, 0.0f);
        EXPECT_EQ (c.nodes.back().x, 1.0f);

        const auto table = tableOf (c.nodes);
        EXPECT_NEAR (at (table, 0.0f), c.atStart, 0.01f);
        EXPECT_NEAR (at (table, 0.25f), c.atQuarter, c.tolerance);
        EXPECT_NEAR (at (table, 0.5f), c.atMiddle, 0.01f);
        EXPECT_NEAR (at (table, 0.75f), c.atThreeQuarters, c.tolerance);
        EXPECT_NEAR (at (table, 1.0f), c.atEnd, 0.01f);
    }

    EXPECT_EQ (orvan::makePresetCurve (4), orvan::makeFlatCurve());
    EXPECT_TRUE (orvan::makePresetCurve (-1).empty());
    EXPECT_TRUE (orvan::makePresetCurve (5).empty());
}

TEST (TransferCurveShapesTest, RandomCurveRepeatsWithItsSeedRisesFromLowToHighAndTakesItsDraws)
{
    // What every random curve promises; where exactly each value falls is the worked curve's
    // test (below), not a copy of the generator's bands here.
    std::set<size_t> sizes;

    for (int seed = 0; seed < 1000; ++seed)
    {
        SCOPED_TRACE (seed);
        juce::Random random (seed), again (seed);
        const auto curve = orvan::makeRandomCurve (random);
        ASSERT_EQ (curve, orvan::makeRandomCurve (again));

        sizes.insert (curve.size());
        ASSERT_TRUE (curve.size() == 3 || curve.size() == 4);
        EXPECT_EQ (drawsSince (seed, random), curve.size() == 3 ? 13 : 19); // 3 + 1 + 6 per middle node + 3

        EXPECT_EQ (curve.front().x, 0.0f);
        EXPECT_EQ (curve.back().x, 1.0f);
        EXPECT_LT (curve.front().y, 0.3f) << "starts low";
        EXPECT_GE (curve.back().y, 0.7f) << "ends high";

        for (size_t i = 0; i < curve.size(); ++i)
        {
            SCOPED_TRACE (i);
            const auto& node = curve[i];
            if (i > 0)
                EXPECT_LT (curve[i - 1].x, node.x);

            // Handles on their own side of the node; the window's constraints deal with the rest.
            EXPECT_LE (node.inX, node.x);
            EXPECT_GE (node.outX, node.x);
        }
    }

    EXPECT_EQ (sizes.size(), 2u); // one and two middle nodes both occur
}

TEST (TransferCurveShapesTest, RandomCurveOfOneSeedIsTheCurveWorkedOutFromItsDraws)
{
    namespace worked = testing_helpers::workedRandomCurve;

    // The draws the worked curve was made from are the generator's.
    juce::Random draws (worked::seed);
    for (float d : worked::firstNodeDraws)
        ASSERT_EQ (draws.nextFloat(), d);
    ASSERT_EQ (draws.nextInt (2), worked::middleCountDraw);
    for (float d : worked::laterDraws)
        ASSERT_EQ (draws.nextFloat(), d);

    juce::Random random (worked::seed);
    EXPECT_EQ (orvan::makeRandomCurve (random), worked::nodes);
    EXPECT_EQ (drawsSince (worked::seed, random), worked::draws);
}

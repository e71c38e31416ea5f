#include "CurveTables.h"
#include "GeneratorDraws.h"
#include "NodeComparison.h"
#include "PitchCurveEditor.h"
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

TEST (TransferCurveShapesTest, EachShapeHoldsExactlyItsNodes)
{
    // The nodes go as they are into saved states and the preset file, so a handle moved a
    // little is a different curve there even where the table above stays within tolerance.
    struct Case { int index; const char* name; orvan::TransferCurve nodes; };
    const Case cases[] = {
        { 0, "Linear", { { 0.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.33f }, { 1.0f, 1.0f, 0.66f, 0.66f, 1.0f, 1.0f } } },
        { 1, "S-Curve", { { 0.0f, 0.0f, 0.0f, 0.0f, 0.4f, 0.0f }, { 0.5f, 0.5f, 0.3f, 0.5f, 0.7f, 0.5f },
                          { 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, 1.0f } } },
        { 2, "Inverted", { { 0.0f, 1.0f, 0.0f, 1.0f, 0.33f, 0.66f }, { 1.0f, 0.0f, 0.66f, 0.33f, 1.0f, 0.0f } } },
        { 3, "Step", { { 0.0f, 0.5f, 0.0f, 0.5f, 0.2f, 0.5f }, { 0.45f, 0.5f, 0.35f, 0.5f, 0.48f, 0.5f },
                       { 0.55f, 1.0f, 0.52f, 1.0f, 0.65f, 1.0f }, { 1.0f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f } } },
        { 4, "Flat", { { 0.0f, 0.5f, 0.0f, 0.5f, 0.33f, 0.5f }, { 1.0f, 0.5f, 0.66f, 0.5f, 1.0f, 0.5f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (orvan::makePresetCurve (c.index), c.nodes);

        // What the window's shape box gives: the curve editor's constraints leave every shape as it is.
        PitchCurveEditor editor;
        editor.applyPresetShape (c.index);
        EXPECT_EQ (editor.nodes, c.nodes);
    }

    EXPECT_EQ (orvan::makeRisingCurve(),
               (orvan::TransferCurve { { 0.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.0f }, { 1.0f, 1.0f, 0.66f, 1.0f, 1.0f, 1.0f } }));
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
            {
                EXPECT_LT (curve[i - 1].x, node.x);
            }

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

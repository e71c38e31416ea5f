/*
 * Exercises the curve editor's node-list rules, preset shapes and mouse editing through the
 * fixture's setCurve, showNodes, press, dragTo, doubleClick and rightClick helpers. Each change
 * the editor accepts must be reported exactly once as a 1024-entry table, seen through reportSizes
 * and lastTable, while actions that change nothing report nothing. Node x runs from the plot's
 * right edge (x 0 at screen 420) to its left (x 1 at screen 20), and y from 0 at row 220 to 1 at
 * row 20, so node (0.5, 0.5) sits at screen (220, 120).
 */
#include "NodeComparison.h"
#include "PitchCurveEditorFixture.h"
#include "TransferCurveShapes.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace
{
    // Absorbs float rounding in node positions, such as a 0.01 gap found by subtracting two xs
    // near 0.3.
    constexpr float tol = 1.0e-5f;

    // Turns a braced list into a vector so that each Case row can state its expected xs inline.
    std::vector<float> expectedXs (std::initializer_list<float> xs) { return xs; }
} // namespace

//==============================================================================
// Keeping the node list well-formed

TEST_F (PitchCurveEditorTest, GivenEndsArePinnedBeforeSortingSoTheirYsTravelWithThem)
{
    // The first given node (x 0.5) is pinned to x 0 and the last (x 0.8) to x 1, each keeping its
    // y, and only then sorted; sorting first would pin the node at 0.2 to x 0 and give node 0 a y
    // of 0.3.
    setCurve ({ nodeAt (0.5f, 0.1f), nodeAt (0.2f, 0.3f), nodeAt (0.8f, 0.9f) });

    ASSERT_EQ (editor.nodes.size(), 3u);
    EXPECT_THAT (xsOf(), ElementsAre (0.0f, 0.2f, 1.0f));
    EXPECT_FLOAT_EQ (editor.nodes[0].y, 0.1f);
    EXPECT_FLOAT_EQ (editor.nodes[1].y, 0.3f);
    EXPECT_FLOAT_EQ (editor.nodes[2].y, 0.9f);
}

TEST_F (PitchCurveEditorTest, InteriorNodesKeepAtLeastAHundredthFromTheirPredecessor)
{
    struct Case
    {
        const char* name;
        std::vector<float> given;
        std::vector<float> expected;
    };

    // In the crowded row, 0.312 could move back to 0.305 to clear its successor, but the
    // predecessor bound puts it at 0.3 + 0.01 = 0.31, and 0.315 is then pushed on to 0.32.
    const Case cases[] = {
        { "neighbours closer than 0.02: predecessor's gap wins over the successor's",
          { 0.0f, 0.005f, 0.012f, 1.0f }, { 0.0f, 0.01f, 0.02f, 1.0f } },
        { "node too close to its successor moves back",
          { 0.0f, 0.5f, 0.505f, 1.0f }, { 0.0f, 0.495f, 0.505f, 1.0f } },
        { "node too close to the last node moves back", { 0.0f, 0.995f, 1.0f }, { 0.0f, 0.99f, 1.0f } },
        { "crowded run where both bounds bind", { 0.0f, 0.3f, 0.312f, 0.315f, 1.0f }, { 0.0f, 0.3f, 0.31f, 0.32f, 1.0f } },
        { "well spaced nodes stay", { 0.0f, 0.25f, 0.75f, 1.0f }, { 0.0f, 0.25f, 0.75f, 1.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Nodes nodes;
        for (float x : c.given)
            nodes.push_back (nodeAt (x, 0.5f));

        setCurve (nodes);
        EXPECT_THAT (xsOf(), Pointwise (FloatNear (tol), c.expected));

        // Only interior gaps are checked, since the last node stays at 1 whatever its predecessor
        // does.
        for (size_t i = 1; i + 1 < editor.nodes.size(); ++i)
            EXPECT_GE (editor.nodes[i].x - editor.nodes[i - 1].x, 0.01f - tol) << "gap before node " << i;

        // A well-formed list is a fixed point.
        const auto before = xsOf();
        // Feeding the result back in must leave it unchanged, so constraining is idempotent.
        setCurve (editor.nodes);
        EXPECT_THAT (xsOf(), Pointwise (FloatNear (tol), before));
    }
}

TEST_F (PitchCurveEditorTest, HandlesArePulledBetweenNeighboursAndYsClampedToTheUnitRange)
{
    // Rows are x, y, inX, inY, outX, outY; each coordinate is set outside its allowed range so
    // every clamp is exercised.
    setCurve ({ { 0.0f, 1.5f, -0.3f, -0.2f, 0.7f, 2.0f },
                { 0.5f, -0.5f, 0.6f, 1.3f, 0.3f, -1.0f },
                { 1.0f, 0.4f, 0.2f, 0.5f, 1.4f, 0.5f } });

    const auto& n = editor.nodes;
    ASSERT_EQ (n.size(), 3u);

    // First node: in-handle at its own x, out-handle no farther than the next node.
    EXPECT_FLOAT_EQ (n[0].y, 1.0f);
    // The in-handle x of -0.3 moves to the node's own x; its y of -0.2 is clamped to 0 rather than
    // set to the node's y.
    EXPECT_FLOAT_EQ (n[0].inX, 0.0f);
    EXPECT_FLOAT_EQ (n[0].inY, 0.0f);
    EXPECT_FLOAT_EQ (n[0].outX, 0.5f);
    EXPECT_FLOAT_EQ (n[0].outY, 1.0f);

    // Interior: handles on the wrong side of the node are brought to the node's x.
    EXPECT_FLOAT_EQ (n[1].y, 0.0f);
    // An in-handle at 0.6 lies after its node at 0.5, so it is brought back to 0.5; the out-handle
    // at 0.3 likewise moves forward to 0.5.
    EXPECT_FLOAT_EQ (n[1].inX, 0.5f);
    EXPECT_FLOAT_EQ (n[1].inY, 1.0f);
    EXPECT_FLOAT_EQ (n[1].outX, 0.5f);
    EXPECT_FLOAT_EQ (n[1].outY, 0.0f);

    // Last node: in-handle no farther back than the previous node, out-handle at its own x.
    EXPECT_FLOAT_EQ (n[2].inX, 0.5f);
    EXPECT_FLOAT_EQ (n[2].outX, 1.0f);
}

//==============================================================================
// Shapes and reports

TEST_F (PitchCurveEditorTest, EachShapeIsReportedOnceAsAFullTable)
{
    struct Case
    {
        int index;
        size_t nodeCount;
        float tableStart; // output at x = 0
        float tableEnd;   // output at x = 1
    };

    // Indices 0, 1 and 4 are the Linear, S-Curve and Flat shapes; the start and end outputs pin
    // down each shape's direction.
    const Case cases[] = { { 0, 2, 0.0f, 1.0f }, { 1, 3, 0.0f, 1.0f }, { 2, 2, 1.0f, 0.0f },
                           { 3, 4, 0.5f, 1.0f }, { 4, 2, 0.5f, 0.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        // Cleared so that each preset is counted alone and must report exactly once.
        reportSizes.clear();
        editor.applyPresetShape (c.index);

        EXPECT_THAT (reportSizes, ElementsAre (1024));
        EXPECT_EQ (editor.nodes.size(), c.nodeCount);
        ASSERT_EQ (lastTable.size(), 1024u);
        EXPECT_NEAR (lastTable.front(), c.tableStart, 1.0e-4f);
        EXPECT_NEAR (lastTable.back(), c.tableEnd, 1.0e-4f);
    }
}

TEST_F (PitchCurveEditorTest, FlatShapeIsTheStartingCurve)
{
    // A freshly constructed editor supplies the starting nodes; applying shape 1 first makes sure
    // shape 4 really replaces a different curve.
    const Nodes initial = PitchCurveEditor().nodes;

    editor.applyPresetShape (1);
    editor.applyPresetShape (4);

    EXPECT_EQ (editor.nodes, initial);

    EXPECT_THAT (lastTable, Each (FloatNear (0.5f, tol)));
}

//==============================================================================
// Picking

TEST_F (PitchCurveEditorTest, MouseDownPicksNodesBeforeHandlesAndEarlierNodesFirst)
{
    // Which part of the picked node a drag should move, or that nothing is picked.
    enum class Expect { node, inHandle, outHandle, nothing };

    struct Case
    {
        const char* name;
        Nodes nodes;
        juce::Point<float> click;
        size_t index;
        Expect expect;
    };

    // Node 1 at screen (220, 120) with its handles 4 px either side.
    const auto closeHandles = flatWithInterior ({ { 0.5f, 0.5f, 0.49f, 0.5f, 0.51f, 0.5f } });
    // Node 1's out-handle (212, 120) lies 4 px from node 2 (208, 120).
    const auto overlapping = flatWithInterior ({ { 0.5f, 0.5f, 0.45f, 0.5f, 0.52f, 0.5f },
                                                 { 0.53f, 0.5f, 0.525f, 0.5f, 0.6f, 0.5f } });
    // Node 1 at (220, 120), handles 80 px away.
    const auto spread = flatWithInterior ({ { 0.5f, 0.5f, 0.3f, 0.5f, 0.7f, 0.5f } });

    // Row 4 shows the pick radius is inclusive: 230 - 220 = 10 px picks, 10.5 px misses. In the
    // last row setCurve pulls the in-handle to x 0, screen (420, 40), only 8 px from the click, so
    // it would be picked if the first node's in-handle were pickable.
    const Case cases[] = {
        { "node beats its own handle", closeHandles, { 220.0f, 120.0f }, 1, Expect::node },
        { "earlier node's handle beats a later node", overlapping, { 208.0f, 120.0f }, 1, Expect::outHandle },
        { "in-handle", spread, screenOf (0.3f, 0.5f), 1, Expect::inHandle },
        { "node at exactly 10 px", spread, { 230.0f, 120.0f }, 1, Expect::node },
        { "beyond 10 px", spread, { 230.5f, 120.0f }, 0, Expect::nothing },
        { "first node has no in-handle to pick", { { 0.0f, 0.5f, 0.02f, 0.9f, 0.3f, 0.5f }, nodeAt (1.0f, 0.5f) },
          screenOf (0.02f, 0.9f), 0, Expect::nothing },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setCurve (c.nodes);
        const auto before = editor.nodes;

        press (c.click);
        // Keeping x fixed means only the picked y coordinate changes, which the three checks below
        // tell apart.
        dragTo ({ c.click.x, plotBottom - 0.9f * plotHeight }); // straight up to y = 0.9

        const auto& n = editor.nodes;
        ASSERT_EQ (n.size(), before.size());

        if (c.expect == Expect::nothing)
        {
            // A press that picks nothing must leave the drag without effect and unreported.
            EXPECT_TRUE (reportSizes.empty());
            continue;
        }

        EXPECT_THAT (reportSizes, ElementsAre (1024));
        // Exactly one of y, inY and outY reaches 0.9; the other two keep their earlier values.
        EXPECT_FLOAT_EQ (n[c.index].y, c.expect == Expect::node ? 0.9f : before[c.index].y);
        EXPECT_FLOAT_EQ (n[c.index].inY, c.expect == Expect::inHandle ? 0.9f : before[c.index].inY);
        EXPECT_FLOAT_EQ (n[c.index].outY, c.expect == Expect::outHandle ? 0.9f : before[c.index].outY);

        for (size_t i = 0; i < n.size(); ++i)
        {
            if (i != c.index)
            {
                EXPECT_FLOAT_EQ (n[i].y, before[i].y) << "node " << i;
            }
        }
    }
}

//==============================================================================
// Dragging

TEST_F (PitchCurveEditorTest, DraggedNodesStayInTheirPlace)
{
    struct Case
    {
        const char* name;
        size_t index;
        juce::Point<float> target;
        float expectedX, expectedY;
    };

    // Nodes at x = 0, 0.3, 0.6, 1.
    const Case cases[] = {
        { "first node moves only vertically", 0, screenOf (0.5f, 0.8f), 0.0f, 0.8f },
        { "last node moves only vertically", 3, screenOf (0.5f, 0.2f), 1.0f, 0.2f },
        { "interior node moves freely between neighbours", 1, screenOf (0.45f, 0.7f), 0.45f, 0.7f },
        { "interior node stops short of the next node", 1, screenOf (0.8f, 0.5f), 0.59f, 0.5f },
        { "interior node stops short of the previous node", 2, screenOf (0.1f, 0.5f), 0.31f, 0.5f },
        { "above and left of the plot pins to the top and left border", 2, { -100.0f, -100.0f }, 0.99f, 1.0f },
        { "below and right of the plot pins to the bottom and right border", 1, { 1000.0f, 1000.0f }, 0.01f, 0.0f },
        { "first node dragged below the plot", 0, { 200.0f, 400.0f }, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setCurve (flatWithInterior ({ nodeAt (0.3f, 0.5f), nodeAt (0.6f, 0.5f) }));
        // Read before the press, so the click lands on the node's starting position.
        const auto& picked = editor.nodes[c.index];

        press (screenOf (picked.x, picked.y));
        dragTo (c.target);

        EXPECT_THAT (reportSizes, ElementsAre (1024));
        EXPECT_NEAR (editor.nodes[c.index].x, c.expectedX, tol);
        EXPECT_NEAR (editor.nodes[c.index].y, c.expectedY, tol);
    }
}

TEST_F (PitchCurveEditorTest, DraggingANodePastItsHandlePushesTheHandleAlong)
{
    // The node at 0.3 has handles at 0.2 and 0.4; dragged to 0.6, its out-handle would fall behind
    // it and is carried to 0.6, while the in-handle stays at 0.2.
    setCurve (flatWithInterior ({ { 0.3f, 0.5f, 0.2f, 0.5f, 0.4f, 0.5f } }));

    press (screenOf (0.3f, 0.5f));
    dragTo (screenOf (0.6f, 0.5f));

    EXPECT_NEAR (editor.nodes[1].x, 0.6f, tol);
    EXPECT_NEAR (editor.nodes[1].outX, 0.6f, tol);
    EXPECT_NEAR (editor.nodes[1].inX, 0.2f, tol);
}

TEST_F (PitchCurveEditorTest, EveryDragStepReportsOnce)
{
    setCurve (flatWithInterior ({ nodeAt (0.5f, 0.5f) }));
    press (screenOf (0.5f, 0.5f));

    for (float y : { 0.6f, 0.7f, 0.8f })
        dragTo (screenOf (0.5f, y));

    // One report per drag step, none for the press itself.
    EXPECT_THAT (reportSizes, ElementsAre (1024, 1024, 1024));
    // The handles stay behind at 0.5, so the curve rises to a sharp peak at the node; the table
    // samples it just beside the tip.
    EXPECT_NEAR (*std::max_element (lastTable.begin(), lastTable.end()), 0.8f, 0.02f);
}

TEST_F (PitchCurveEditorTest, DragMapsThroughThePlotAreaOfTheMouseDownAfterAResize)
{
    setCurve (flatWithInterior ({ nodeAt (0.5f, 0.5f) }));
    press (screenOf (0.5f, 0.5f));

    // Under the mouse-down plot (400 x 200 from (20, 20)) the point (120, 70) reads x (420 - 120)
    // / 400 = 0.75 and y (220 - 70) / 200 = 0.75; under the resized plot it would read 0.5 each.
    editor.setSize (290, 165); // plot now 200 x 100: the same point would read (0.5, 0.5)
    dragTo ({ 120.0f, 70.0f });

    EXPECT_NEAR (editor.nodes[1].x, 0.75f, tol);
    EXPECT_NEAR (editor.nodes[1].y, 0.75f, tol);
}

TEST_F (PitchCurveEditorTest, WithoutAPlotAreaTheMouseChangesNothing)
{
    // The 490 x 265 editor has 90 px of horizontal and 65 px of vertical margin, so each size
    // leaves a plot of zero or negative width or height.
    const juce::Point<int> sizes[] = { { 90, 265 }, { 490, 65 }, { 10, 10 } };

    for (const auto size : sizes)
    {
        SCOPED_TRACE (size.toString());
        setCurve (flatWithInterior ({ nodeAt (0.5f, 0.5f) }));
        editor.setSize (size.x, size.y);
        const auto before = xsOf();

        press ({ 20.0f, 20.0f }); // every node maps onto the plot's corner
        dragTo ({ 5.0f, 5.0f });
        doubleClick ({ 15.0f, 15.0f });

        EXPECT_TRUE (reportSizes.empty());
        EXPECT_EQ (xsOf(), before);
        EXPECT_FLOAT_EQ (editor.nodes[1].y, 0.5f);
    }
}

//==============================================================================
// Inserting

TEST_F (PitchCurveEditorTest, DoubleClickInsertsANodeWithFlatHandlesWithinItsSegment)
{
    // Inserted on the default two-node flat curve, so the new node becomes node 1; its handles lie
    // 0.15 to either side at the node's own y.
    doubleClick (screenOf (0.4f, 0.7f));

    EXPECT_THAT (reportSizes, ElementsAre (1024));
    ASSERT_EQ (editor.nodes.size(), 3u);
    const auto& n = editor.nodes[1];
    EXPECT_NEAR (n.x, 0.4f, tol);
    EXPECT_NEAR (n.y, 0.7f, tol);
    EXPECT_NEAR (n.inX, 0.25f, tol);
    EXPECT_NEAR (n.outX, 0.55f, tol);
    EXPECT_NEAR (n.inY, 0.7f, tol);
    EXPECT_NEAR (n.outY, 0.7f, tol);
}

TEST_F (PitchCurveEditorTest, DoubleClickNearEitherEndOfTheAxisInsertsNothing)
{
    struct Case
    {
        const char* name;
        juce::Point<float> click;
        bool inserts;
        float expectedY;
    };

    // The cut-off for inserting lies between 0.02 and 0.03 from either end (screen 412 vs 408, 28
    // vs 32). Clicks above or below the plot clamp y to 1 or 0, and the 0.8 row reads (220 - 60) /
    // 200.
    const Case cases[] = {
        { "x = 0.02 (near the right edge)", { 412.0f, 120.0f }, false, 0.0f },
        { "x = 0.98 (near the left edge)", { 28.0f, 120.0f }, false, 0.0f },
        { "right of the plot", { 450.0f, 120.0f }, false, 0.0f },
        { "left of the plot", { 5.0f, 120.0f }, false, 0.0f },
        { "x = 0.03", { 408.0f, 120.0f }, true, 0.5f },
        { "x = 0.97", { 32.0f, 60.0f }, true, 0.8f },
        { "above the plot", { 220.0f, 5.0f }, true, 1.0f },
        { "below the plot", { 220.0f, 260.0f }, true, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setCurve (orvan::makeFlatCurve());
        doubleClick (c.click);

        if (! c.inserts)
        {
            EXPECT_EQ (editor.nodes.size(), 2u);
            EXPECT_TRUE (reportSizes.empty());
            continue;
        }

        ASSERT_EQ (editor.nodes.size(), 3u);
        EXPECT_THAT (reportSizes, ElementsAre (1024));
        EXPECT_NEAR (editor.nodes[1].y, c.expectedY, tol);
    }
}

// Each double-click lands on an existing node, yet every insertion must keep the 0.01 spacing
// rule, giving 3 + 3 = 6 nodes.
TEST_F (PitchCurveEditorTest, DoubleClickOnAnInteriorNodeAddsAnotherOneAHundredthAway)
{
    setCurve (flatWithInterior ({ nodeAt (0.5f, 0.5f) }));

    for (int i = 0; i < 3; ++i)
        doubleClick (screenOf (0.5f, 0.5f));

    EXPECT_EQ (editor.nodes.size(), 6u);
    for (size_t i = 1; i < editor.nodes.size(); ++i)
        EXPECT_GE (editor.nodes[i].x - editor.nodes[i - 1].x, 0.01f - tol) << "gap before node " << i;
}

TEST_F (PitchCurveEditorTest, DoubleClickOnACurveOfFewerThanTwoNodesIsIgnored)
{
    // An empty list and a single node have no segment to insert into.
    for (const auto& nodes : { Nodes {}, Nodes { nodeAt (0.3f, 0.5f) } })
    {
        setCurve (nodes);
        doubleClick (screenOf (0.5f, 0.5f));

        EXPECT_EQ (editor.nodes.size(), nodes.size());
        EXPECT_TRUE (reportSizes.empty());
    }
}

//==============================================================================
// Deleting

TEST_F (PitchCurveEditorTest, RightClickDeletesOnlyInteriorNodesWithin14Pixels)
{
    struct Case
    {
        const char* name;
        Nodes nodes;
        juce::Point<float> click;
        std::vector<float> expectedXs;
    };

    const auto three = flatWithInterior ({ nodeAt (0.5f, 0.5f) });
    const auto four = flatWithInterior ({ nodeAt (0.3f, 0.5f), nodeAt (0.6f, 0.5f) });

    // The radius is inclusive: 14 px deletes and 14.5 does not, and (225, 132) is sqrt(5 * 5 + 12
    // * 12) = 13 px away. End nodes are never deleted, and in the last row the node at 0.6 is 8 px
    // away while 0.3 is 112 px away.
    const Case cases[] = {
        { "on the node", three, { 220.0f, 120.0f }, expectedXs ({ 0.0f, 1.0f }) },
        { "exactly 14 px away", three, { 234.0f, 120.0f }, expectedXs ({ 0.0f, 1.0f }) },
        { "13 px away diagonally", three, { 225.0f, 132.0f }, expectedXs ({ 0.0f, 1.0f }) },
        { "14.5 px away", three, { 234.5f, 120.0f }, expectedXs ({ 0.0f, 0.5f, 1.0f }) },
        { "on the first node", three, { 420.0f, 120.0f }, expectedXs ({ 0.0f, 0.5f, 1.0f }) },
        { "on the last node", three, { 20.0f, 120.0f }, expectedXs ({ 0.0f, 0.5f, 1.0f }) },
        { "two nodes only", orvan::makeFlatCurve(), { 420.0f, 120.0f }, expectedXs ({ 0.0f, 1.0f }) },
        { "nearest of two interior nodes", four, screenOf (0.58f, 0.5f), expectedXs ({ 0.0f, 0.3f, 1.0f }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setCurve (c.nodes);
        const auto before = editor.nodes.size();

        rightClick (c.click);

        EXPECT_THAT (xsOf(), Pointwise (FloatNear (tol), c.expectedXs));
        // A report is due only when a node was actually removed.
        EXPECT_EQ (reportSizes.size(), editor.nodes.size() < before ? 1u : 0u);
        for (const auto size : reportSizes)
            EXPECT_EQ (size, 1024);
    }
}

TEST_F (PitchCurveEditorTest, RightButtonNeverStartsADrag)
{
    setCurve (flatWithInterior ({ nodeAt (0.5f, 0.5f) }));

    press (screenOf (0.5f, 0.5f));
    // The right-click lands where nothing is picked, and it must clear the pick left by the press,
    // so the drag that follows changes nothing.
    rightClick (screenOf (0.1f, 0.1f)); // misses, and forgets the earlier pick
    dragTo (screenOf (0.5f, 0.9f));

    EXPECT_TRUE (reportSizes.empty());
    EXPECT_FLOAT_EQ (editor.nodes[1].y, 0.5f);
}

TEST_F (PitchCurveEditorTest, ShownNodesAreConstrainedAndDrawnButNeverReported)
{
    // First x off 0, a y above 1, a handle reaching back past its node's predecessor.
    const Nodes given { { 0.1f, 0.2f, 0.1f, 0.2f, 0.3f, 0.2f },
                        { 0.6f, 1.4f, 0.0f, 0.9f, 0.7f, 0.9f },
                        { 1.0f, 0.8f, 0.9f, 0.8f, 1.0f, 0.8f } };

    // A separate editor given the same list through setNodes serves as the reference for both the
    // constrained nodes and the picture.
    PitchCurveEditor reference; // what setNodes makes of the list, and how it is drawn
    reference.setSize (editorWidth, editorHeight);
    reference.setNodes (given);

    setCurve (orvan::makeFlatCurve());
    const auto flatPicture = render();
    // Given the list, showNodes must constrain it as setNodes does, yet report nothing.
    editor.showNodes (given);

    EXPECT_EQ (reportSizes.size(), 0u);
    ASSERT_EQ (editor.nodes.size(), reference.nodes.size());
    for (size_t i = 0; i < given.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& a = editor.nodes[i];
        const auto& b = reference.nodes[i];
        EXPECT_EQ (std::vector<float> ({ a.x, a.y, a.inX, a.inY, a.outX, a.outY }),
                   std::vector<float> ({ b.x, b.y, b.inX, b.inY, b.outX, b.outY }));
    }

    const auto shown = render();
    const auto expected = reference.createComponentSnapshot (reference.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
    int differing = 0, changed = 0;
    for (int y = 0; y < editorHeight; ++y)
        for (int x = 0; x < editorWidth; ++x)
        {
            differing += shown.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
            changed += shown.getPixelAt (x, y) != flatPicture.getPixelAt (x, y) ? 1 : 0;
        }
    EXPECT_EQ (differing, 0) << "drawn as the same list given to setNodes";
    // Makes sure showNodes redrew the editor, so a zero differing count cannot come from both
    // pictures still showing the flat curve.
    EXPECT_GT (changed, 0);
}

TEST_F (PitchCurveEditorTest, ShowingNodesLetsGoOfADrag)
{
    setCurve (flatWithInterior ({ nodeAt (0.5f, 0.5f) }));
    press (screenOf (0.5f, 0.5f));

    // Showing new nodes in the middle of a drag ends it; the later dragTo must neither move the
    // shown node nor report.
    editor.showNodes (flatWithInterior ({ nodeAt (0.5f, 0.3f) }));
    dragTo (screenOf (0.5f, 0.9f));

    EXPECT_TRUE (reportSizes.empty());
    EXPECT_FLOAT_EQ (editor.nodes[1].y, 0.3f);
}

#include "ClickHelpers.h"
#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "TransferCurveShapes.h"

namespace
{
    using Node = orvan::TransferCurveNode;
    using Nodes = orvan::TransferCurve;

    /** Breaks the curve editor's rules (first x off 0, a handle y above 1), so that a window
        handing it back would leave the processor with another list than the state's. */
    const Nodes unconstrainedCurve { { 0.05f, 0.2f, 0.0f, 0.2f, 0.3f, 0.1f },
                                     { 0.5f, 0.9f, 0.4f, 0.9f, 0.6f, 1.3f },
                                     { 1.0f, 0.3f, 0.45f, 0.3f, 1.0f, 0.3f } };

    /** Already in shape: the curve editor keeps it exactly. */
    const Nodes restoredCurve { { 0.0f, 0.1f, 0.0f, 0.1f, 0.2f, 0.1f },
                                { 0.5f, 0.6f, 0.4f, 0.6f, 0.6f, 0.6f },
                                { 1.0f, 0.9f, 0.8f, 0.9f, 1.0f, 0.9f } };

    /** A window open on a prepared processor, and a host restoring states behind its back. */
    class OrvanLumbrelAudioProcessorEditorRestoredCurveTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        /** As a host does it: a state block saved by another instance, with the given curve. */
        void restoreStateWithCurve (const Nodes& nodes)
        {
            OrvanLumbrelAudioProcessor saved;
            saved.setCurveNodes (nodes);
            juce::MemoryBlock block;
            saved.getStateInformation (block);
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }

        /** Screen position of a point in node space, in the curve editor's coordinates: the plot
            keeps 20 px left and top, 70 px right and 45 px below, with the input axis reversed. */
        juce::Point<float> screenOf (float x, float y)
        {
            const auto bounds = curveEditor().getLocalBounds().toFloat();
            const float width = bounds.getWidth() - 90.0f, height = bounds.getHeight() - 65.0f;
            return { bounds.getWidth() - 70.0f - x * width, bounds.getHeight() - 45.0f - y * height };
        }

        float nodeYAt (juce::Point<float> screen)
        {
            return (curveEditor().getHeight() - 45.0f - screen.y) / (curveEditor().getHeight() - 65.0f);
        }

        juce::MouseEvent mouseAt (juce::Point<float> position)
        {
            const auto now = juce::Time::getCurrentTime();
            auto& target = curveEditor();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                     juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &target, &target, now, position, now, 1, false);
        }

        void press (juce::Point<float> p) { curveEditor().mouseDown (mouseAt (p)); }
        void dragTo (juce::Point<float> p) { curveEditor().mouseDrag (mouseAt (p)); }

        /** One of each way the window changes the curve: a drag of the first node (one step or
            two), a shape from the box, a preset, the die, the reset button and reset-all. */
        std::vector<std::function<void()>> everyKindOfEdit (int dragSteps)
        {
            return {
                [this, dragSteps]
                {
                    press (screenOf (0.0f, 0.5f));
                    for (int step = 1; step <= dragSteps; ++step)
                        dragTo (screenOf (0.0f, 0.5f - 0.1f * (float) (step + 1)));
                },
                [this] { Access::curvePresetBox (window()).setSelectedId (2, juce::sendNotificationSync); },
                [this] { Access::presetBar (window()).onPresetSelected (orvan::makeRisingCurve()); },
                [this] { juce::Random random (7); window().randomizeCurve (random); },
                [this] { testing_helpers::click (Access::resetCurveButton (window())); },
                [this] { window().resetAll(); },
            };
        }

        void ticks (int count)
        {
            for (int i = 0; i < count; ++i)
                tick();
        }

        /** Every setCurveNodes and every restore with a curve raises the version by one. */
        juce::uint32 publications() const { return processor.getCurveVersion(); }
    };

    void expectNear (const Nodes& actual, const Nodes& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE ("node " + std::to_string (i));
            const auto& a = actual[i];
            const auto& e = expected[i];
            for (auto [got, want] : { std::pair { a.x, e.x }, { a.y, e.y }, { a.inX, e.inX },
                                      { a.inY, e.inY }, { a.outX, e.outX }, { a.outY, e.outY } })
                EXPECT_NEAR (got, want, 1.0e-5f);
        }
    }
} // namespace

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, RestoredCurveIsShownAtTheNextTickAndNotHandedBack)
{
    openWindow();
    tick();

    restoreStateWithCurve (unconstrainedCurve);
    ASSERT_EQ (processor.getCurveNodes(), unconstrainedCurve);
    const auto versionOfRestore = publications();
    const auto expected = constrained (unconstrainedCurve);
    ASSERT_NE (expected, unconstrainedCurve) << "the curve must need the constraints";

    tick();

    EXPECT_EQ (curveEditor().nodes, expected);
    EXPECT_EQ (processor.getCurveNodes(), unconstrainedCurve) << "the list as the state gave it";
    EXPECT_EQ (playedTable(), tableOf (unconstrainedCurve));

    ticks (3);
    EXPECT_EQ (publications(), versionOfRestore) << "showing a curve publishes nothing";
    EXPECT_EQ (processor.getCurveNodes(), unconstrainedCurve);
}

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, EveryKindOfEditAfterARestoreStartsFromTheRestoredCurve)
{
    openWindow();
    ASSERT_NE (curveEditor().nodes, restoredCurve);

    restoreStateWithCurve (restoredCurve);
    tick();
    ASSERT_EQ (curveEditor().nodes, restoredCurve);
    const auto versionOfRestore = publications();

    // The middle node, from 0.6 up.
    const auto to = screenOf (0.5f, 0.8f);
    press (screenOf (0.5f, 0.6f));
    dragTo (to);

    auto expected = restoredCurve;
    expected[1].y = nodeYAt (to);
    ASSERT_NEAR (expected[1].y, 0.8f, 1.0e-3f);
    expectNear (processor.getCurveNodes(), expected);
    EXPECT_EQ (processor.getCurveNodes(), curveEditor().nodes);
    EXPECT_EQ (playedTable(), tableOf (curveEditor().nodes));
    EXPECT_EQ (publications(), versionOfRestore + 1) << "one drag step, one hand-over";

    ticks (3);
    EXPECT_EQ (publications(), versionOfRestore + 1) << "the window's own change does not come back";
    EXPECT_EQ (processor.getCurveNodes(), curveEditor().nodes);
}

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, ADragGoesOnAcrossTicksWithOneHandOverPerStep)
{
    openWindow();
    restoreStateWithCurve (restoredCurve);
    tick();
    const auto start = publications();

    press (screenOf (0.5f, 0.6f));
    const float ys[] = { 0.7f, 0.75f, 0.4f };
    for (const float y : ys)
    {
        ticks (2); // were the curve shown again, the drag would be let go here
        dragTo (screenOf (0.5f, y));
    }

    EXPECT_NEAR (processor.getCurveNodes()[1].y, 0.4f, 1.0e-3f);
    EXPECT_EQ (curveEditor().nodes, processor.getCurveNodes());
    EXPECT_EQ (publications(), start + (juce::uint32) std::size (ys));
}

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, RestoreRightAfterTheWindowsOwnHandOverIsShown)
{
    openWindow();
    tick();

    // Each edit is followed by a restore before the timer comes round.
    int index = 0;
    for (const auto& edit : everyKindOfEdit (1))
    {
        SCOPED_TRACE ("edit " + std::to_string (index++));
        restoreStateWithCurve (orvan::makeFlatCurve()); // a known start for the edit
        tick();

        const auto before = publications();
        edit();
        ASSERT_EQ (publications(), before + 1) << "one hand-over per edit";

        restoreStateWithCurve (unconstrainedCurve);
        tick();

        EXPECT_EQ (curveEditor().nodes, constrained (unconstrainedCurve));
        EXPECT_EQ (processor.getCurveNodes(), unconstrainedCurve);
        EXPECT_EQ (publications(), before + 2);
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, EditRightAfterARestoreIsDroppedAndTheRestoreShown)
{
    openWindow();

    // Each edit comes before the timer has shown the restore: it started from the curve before.
    int index = 0;
    for (const auto& edit : everyKindOfEdit (2))
    {
        SCOPED_TRACE ("edit " + std::to_string (index++));
        restoreStateWithCurve (orvan::makeFlatCurve()); // the curve the edit starts from
        tick();
        ASSERT_EQ (curveEditor().nodes, orvan::makeFlatCurve());

        restoreStateWithCurve (unconstrainedCurve);
        const auto versionOfRestore = publications();
        edit();

        // Shown at once, not handed back, and played.
        EXPECT_EQ (curveEditor().nodes, constrained (unconstrainedCurve));
        EXPECT_EQ (processor.getCurveNodes(), unconstrainedCurve);
        EXPECT_EQ (playedTable(), tableOf (unconstrainedCurve));
        EXPECT_EQ (publications(), versionOfRestore);

        ticks (2);
        EXPECT_EQ (curveEditor().nodes, constrained (unconstrainedCurve));
        EXPECT_EQ (processor.getCurveNodes(), unconstrainedCurve);
        EXPECT_EQ (publications(), versionOfRestore);

        // The next edit starts from the restored curve and is taken.
        Access::curvePresetBox (window()).setSelectedId (5, juce::sendNotificationSync);
        EXPECT_EQ (publications(), versionOfRestore + 1);
        EXPECT_EQ (processor.getCurveNodes(), curveEditor().nodes);
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, RestoreDuringADragLetsGoOfIt)
{
    openWindow();
    restoreStateWithCurve (orvan::makeFlatCurve());
    tick();
    press (screenOf (0.0f, 0.5f));

    restoreStateWithCurve (restoredCurve);
    tick();
    const auto versionOfRestore = publications();
    dragTo (screenOf (0.0f, 0.95f));

    EXPECT_EQ (processor.getCurveNodes(), restoredCurve);
    EXPECT_EQ (curveEditor().nodes, restoredCurve);
    EXPECT_EQ (publications(), versionOfRestore);
}

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, OpeningOnACurveOfFewerThanTwoNodesHandsOverOnceAndKeepsItsOwn)
{
    for (const auto& given : { Nodes {}, Nodes { { 0.5f, 0.7f, 0.5f, 0.7f, 0.5f, 0.7f } } })
    {
        SCOPED_TRACE (given.size());
        OrvanLumbrelAudioProcessor fresh; // never prepared, so an empty list stays empty
        fresh.setCurveNodes (given);

        const auto before = fresh.getCurveVersion();
        auto window = std::make_unique<OrvanLumbrelAudioProcessorEditor> (fresh);
        auto& shown = Access::curveEditor (*window);
        EXPECT_EQ (fresh.getCurveVersion(), before + 1);
        EXPECT_EQ (fresh.getCurveNodes(), orvan::makeFlatCurve());

        for (int i = 0; i < 3; ++i)
            Access::tick (*window);

        EXPECT_EQ (fresh.getCurveVersion(), before + 1);
        EXPECT_EQ (shown.nodes, orvan::makeFlatCurve());

        // A list that short arriving later is no curve to edit either: the window keeps its own.
        fresh.setCurveNodes (given);
        const auto versionOfShortList = fresh.getCurveVersion();
        Access::tick (*window);
        Access::tick (*window);

        EXPECT_EQ (shown.nodes, orvan::makeFlatCurve());
        EXPECT_EQ (fresh.getCurveNodes(), given);
        EXPECT_EQ (fresh.getCurveVersion(), versionOfShortList);

        // Its next change hands its own curve over, and a curve restored after that is shown.
        window->resetAll();
        EXPECT_EQ (fresh.getCurveNodes(), orvan::makeRisingCurve());
        fresh.setCurveNodes (restoredCurve);
        Access::tick (*window);
        EXPECT_EQ (shown.nodes, restoredCurve);
    }
}

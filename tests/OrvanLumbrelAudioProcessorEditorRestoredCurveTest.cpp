#include "ClickHelpers.h"
#include "EditorPalette.h"
#include "GeneratorDraws.h"
#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "TransferCurveShapes.h"

#include <functional>
#include <optional>
#include <utility>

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

    /** Level at no shift, in shape, with a middle node for a right-click to delete. */
    const Nodes levelCurve { { 0.0f, 0.5f, 0.0f, 0.5f, 0.2f, 0.5f },
                             { 0.5f, 0.5f, 0.4f, 0.5f, 0.6f, 0.5f },
                             { 1.0f, 0.5f, 0.8f, 0.5f, 1.0f, 0.5f } };

    /** What a preset slot holds: out of shape (first x off 0), so its taking shows as constrained. */
    const Nodes slotCurve { { 0.1f, 0.8f, 0.1f, 0.8f, 0.3f, 0.8f },
                            { 0.6f, 0.3f, 0.5f, 0.3f, 0.7f, 0.3f },
                            { 1.0f, 0.2f, 0.8f, 0.2f, 1.0f, 0.2f } };

    constexpr float restoredAttackMs = 50.0f;   // the restored state's attack: 5 ms is the default
    constexpr juce::int64 dieSeed = 99;
    constexpr int randomisedParameters = 7;     // the die's draws before the curve's; attack's is the first

    /** A window open on a prepared processor, and a host restoring states behind its back. */
    class OrvanLumbrelAudioProcessorEditorRestoredCurveTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        void SetUp() override
        {
            OrvanLumbrelAudioProcessorEditorTest::SetUp();
            CurvePresetStore ("lumbrel").storeSlot (1, slotCurve, {}); // the preset file the window's bar reads
        }

        /** As a host does it: a state block saved by another instance, with the given curve. */
        void restoreStateWithCurve (const Nodes& nodes, float attackMs = 5.0f)
        {
            OrvanLumbrelAudioProcessor saved;
            saved.setCurveNodes (nodes);
            testing_helpers::setParameter (*saved.apvts.getParameter (ParamID::attackMs), attackMs);
            juce::MemoryBlock block;
            saved.getStateInformation (block);
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }

        /** The state of the issue: three nodes and an attack of 50 ms. */
        void restoreThreeNodesAndSlowAttack() { restoreStateWithCurve (restoredCurve, restoredAttackMs); }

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

        static juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position,
                                         juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, buttons,
                                     juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &target, &target, now, position, now, 1, false);
        }

        juce::MouseEvent mouseAt (juce::Point<float> position) { return mouseAt (curveEditor(), position); }

        void press (juce::Point<float> p) { curveEditor().mouseDown (mouseAt (p)); }
        void dragTo (juce::Point<float> p) { curveEditor().mouseDrag (mouseAt (p)); }

        //==============================================================================
        CurvePresetBar& presetBar() { return Access::presetBar (window()); }

        /** Centre of a slot on the bar's page, in the bar's coordinates: the slots share the width
            less 132 px from 36 px on, on a line 5 px above the bar's middle. */
        juce::Point<float> slotCentre (int pageSlot)
        {
            const float pitch = ((float) presetBar().getWidth() - 132.0f) / 10.0f;
            return { 36.0f + pitch * ((float) pageSlot + 0.5f), (float) presetBar().getHeight() * 0.5f - 5.0f };
        }

        /** A click on the slot as the pointer makes it: over it, down, and away again. */
        void clickSlot (int pageSlot)
        {
            auto& bar = presetBar();
            bar.mouseMove (mouseAt (bar, slotCentre (pageSlot)));
            bar.mouseDown (mouseAt (bar, slotCentre (pageSlot)));
            bar.mouseExit (mouseAt (bar, { -5.0f, -5.0f }));
        }

        /** The slot's disc as the bar draws it, left of the curve picture and inside the outline. */
        juce::Colour discColour (int pageSlot)
        {
            auto& bar = presetBar();
            const auto picture = bar.createComponentSnapshot (bar.getLocalBounds()).convertedToFormat (juce::Image::ARGB);
            const auto centre = slotCentre (pageSlot);
            return picture.getPixelAt ((int) (centre.x - 17.0f), (int) centre.y);
        }

        bool drawnSelected (int pageSlot) { return discColour (pageSlot) == orvan::palette::selectedSlotDisc; }

        //==============================================================================
        /** The edits of the curve shown, each on levelCurve: a drag of the first node (one step
            or two), a node added by a double-click, the middle node deleted by a right-click. */
        std::vector<std::function<void()>> editsOfTheShownCurve (int dragSteps)
        {
            return {
                [this, dragSteps]
                {
                    press (screenOf (0.0f, 0.5f));
                    for (int step = 1; step <= dragSteps; ++step)
                        dragTo (screenOf (0.0f, 0.5f - 0.1f * (float) (step + 1)));
                },
                [this] { curveEditor().mouseDoubleClick (mouseAt (screenOf (0.25f, 0.8f))); },
                [this] { curveEditor().mouseDown (mouseAt (curveEditor(), screenOf (0.5f, 0.5f), juce::ModifierKeys::rightButtonModifier)); },
            };
        }

        /** An action that replaces the whole curve, with what it leaves: the curve (the curve
            editor's, as the processor then holds it too) and the attack, where it sets one. */
        struct WholeCurveAction
        {
            const char* name;
            std::function<void()> act;
            Nodes curve;
            std::optional<float> attackMs; // none: the action sets no parameter
        };

        /** Every whole-curve action as the user reaches it: the Reset button, the shape box, a
            preset slot (slot 1 must hold slotCurve), the die and the randomiser's reset-all. */
        std::vector<WholeCurveAction> wholeCurveActions()
        {
            PitchCurveEditor sCurve;
            sCurve.applyPresetShape (1);

            // The die draws the enabled parameters first (attack's value first), then the curve.
            juce::Random draws (dieSeed);
            auto& attack = param (ParamID::attackMs);
            const float dieAttackMs = attack.convertFrom0to1 (draws.nextFloat());
            testing_helpers::skipDraws (draws, randomisedParameters - 1);
            const auto dieCurve = constrained (orvan::makeRandomCurve (draws));

            return {
                { "Reset button", [this] { testing_helpers::click (Access::resetCurveButton (window())); },
                  orvan::makeFlatCurve(), std::nullopt },
                { "shape box", [this] { Access::curvePresetBox (window()).setSelectedId (2, juce::sendNotificationSync); },
                  sCurve.nodes, std::nullopt },
                { "preset slot", [this] { clickSlot (1); }, constrained (slotCurve), std::nullopt },
                { "die", [this] { juce::Random random (dieSeed); Access::randomizer (window()).randomize (random); },
                  dieCurve, dieAttackMs },
                { "reset-all", [this] { testing_helpers::click (randomiserButton (0)); },
                  orvan::makeRisingCurve(), 5.0f },
            };
        }

        /** The randomiser strip's buttons: 0 reset-all, 1 the die. */
        juce::Button& randomiserButton (int index)
        {
            return *dynamic_cast<juce::Button*> (Access::randomizerControls (window()).getChildComponent (index));
        }

        /** Every way the window changes the curve: the edits of the curve shown, then the
            whole-curve actions. */
        std::vector<std::function<void()>> everyKindOfEdit (int dragSteps)
        {
            auto edits = editsOfTheShownCurve (dragSteps);
            for (auto& action : wholeCurveActions())
                edits.push_back (action.act);
            return edits;
        }

        /** From now on, the window's next hand-over finds a restore of this curve (attack 50 ms)
            ahead of it: as if a host restored a state on another thread at that moment. */
        void restoreBeforeTheNextHandOver (const Nodes& nodes)
        {
            curveEditor().onCurveChanged = [this, nodes, handOver = curveEditor().onCurveChanged,
                                            restored = false] (const float* table, int size) mutable
            {
                if (! std::exchange (restored, true))
                    restoreStateWithCurve (nodes, restoredAttackMs);
                handOver (table, size);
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
        restoreStateWithCurve (levelCurve); // a known start for the edit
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

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, EditOfTheShownCurveRightAfterARestoreIsDroppedAndTheRestoreShown)
{
    openWindow();

    // Each edit comes before the timer has shown the restore: it changes the curve before.
    int index = 0;
    for (const auto& edit : editsOfTheShownCurve (2))
    {
        SCOPED_TRACE ("edit " + std::to_string (index++));
        restoreStateWithCurve (levelCurve); // the curve the edit starts from
        tick();
        ASSERT_EQ (curveEditor().nodes, levelCurve);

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

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, WholeCurveActionRightAfterARestoreAppliesWhole)
{
    openWindow();

    // Each action comes before the timer has shown the restore: the user chose it at the click,
    // on whatever the processor held then.
    for (const auto& action : wholeCurveActions())
    {
        SCOPED_TRACE (action.name);
        restoreStateWithCurve (levelCurve);
        tick();

        restoreThreeNodesAndSlowAttack();
        ASSERT_NE (curveEditor().nodes, restoredCurve) << "the window has not shown the restore yet";
        const auto restoredValues = parameterValues (processor);
        const auto versionOfRestore = publications();

        action.act();

        expectCurveEverywhere (action.curve);
        EXPECT_EQ (publications(), versionOfRestore + 1) << "one hand-over, taken";
        EXPECT_NEAR (raw (ParamID::attackMs), action.attackMs.value_or (restoredAttackMs), 1.0e-4f);
        if (! action.attackMs.has_value())
        {
            EXPECT_EQ (parameterValues (processor), restoredValues) << "the action sets no parameter";
        }

        ticks (2);
        expectCurveEverywhere (action.curve);
        EXPECT_EQ (publications(), versionOfRestore + 1);
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, WholeCurveActionOvertakenByARestoreLeavesTheRestoreWhole)
{
    openWindow();

    // A restore on another thread lands between the window's taking the processor's curve and
    // its hand-over: it came after the action's parameters too, so it wins in full.
    for (const auto& action : wholeCurveActions())
    {
        SCOPED_TRACE (action.name);
        restoreStateWithCurve (levelCurve);
        tick();

        restoreBeforeTheNextHandOver (unconstrainedCurve);
        action.act();
        const auto versionOfRestore = publications();

        EXPECT_EQ (processor.getCurveNodes(), unconstrainedCurve);
        EXPECT_EQ (playedTable(), tableOf (unconstrainedCurve));
        EXPECT_EQ (curveEditor().nodes, constrained (unconstrainedCurve)) << "shown at once";
        EXPECT_NEAR (raw (ParamID::attackMs), restoredAttackMs, 1.0e-4f);
        EXPECT_FALSE (drawnSelected (1)) << "a slot whose curve was refused";

        ticks (2);
        EXPECT_EQ (processor.getCurveNodes(), unconstrainedCurve);
        EXPECT_EQ (publications(), versionOfRestore);
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, SlotStaysSelectedAsLastLoadedUnlessItsLoadIsRefused)
{
    // The disc marks the slot last loaded: changes of the curve after the load leave it marked,
    // only the slot's own load refused for a restore unmarks it.
    const struct
    {
        const char* name;
        std::function<void()> change;
        bool slotCurveHeld; // the change leaves the slot's curve with the processor
        bool stillSelected;
    } cases[] = {
        { "ticks with nothing new", [this] { ticks (2); }, true, true },
        { "the slot clicked again", [this] { clickSlot (1); }, true, true },
        { "a restore, then the slot clicked before the tick", [this] { restoreThreeNodesAndSlowAttack(); clickSlot (1); }, true, true },
        { "a restore, shown at the tick", [this] { restoreThreeNodesAndSlowAttack(); tick(); }, false, true },
        { "a restore, then an edit dropped for it", [this] { restoreThreeNodesAndSlowAttack(); press (screenOf (1.0f, 0.2f)); dragTo (screenOf (1.0f, 0.6f)); }, false, true },
        { "a drag", [this] { press (screenOf (1.0f, 0.2f)); dragTo (screenOf (1.0f, 0.6f)); }, false, true },
        { "a node added", [this] { curveEditor().mouseDoubleClick (mouseAt (screenOf (0.3f, 0.1f))); }, false, true },
        { "a node deleted", [this] { curveEditor().mouseDown (mouseAt (curveEditor(), screenOf (0.6f, 0.3f), juce::ModifierKeys::rightButtonModifier)); }, false, true },
        { "the Reset button", [this] { testing_helpers::click (Access::resetCurveButton (window())); }, false, true },
        { "the shape box", [this] { Access::curvePresetBox (window()).setSelectedId (3, juce::sendNotificationSync); }, false, true },
        { "the die", [this] { juce::Random random (dieSeed); Access::randomizer (window()).randomize (random); }, false, true },
        { "reset-all", [this] { testing_helpers::click (randomiserButton (0)); }, false, true },
        { "the slot clicked again, its hand-over overtaken by a restore", [this] { restoreBeforeTheNextHandOver (restoredCurve); clickSlot (1); }, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        openWindow(); // nothing selected yet
        ASSERT_EQ (discColour (1), orvan::palette::slotDisc) << "the probe lies on the disc";
        restoreStateWithCurve (levelCurve);
        tick();

        clickSlot (1);
        ASSERT_TRUE (drawnSelected (1));
        ASSERT_EQ (processor.getCurveNodes(), constrained (slotCurve));

        c.change();

        EXPECT_EQ (processor.getCurveNodes() == constrained (slotCurve), c.slotCurveHeld) << "the curve held";
        EXPECT_EQ (drawnSelected (1), c.stillSelected);
        tick();
        EXPECT_EQ (drawnSelected (1), c.stillSelected) << "after a tick";
    }

    // A click whose hand-over a restore overtakes selects nothing, and a later tick leaves it so.
    openWindow();
    restoreBeforeTheNextHandOver (restoredCurve);
    clickSlot (1);
    EXPECT_EQ (processor.getCurveNodes(), restoredCurve);
    EXPECT_FALSE (drawnSelected (1));
    tick();
    EXPECT_FALSE (drawnSelected (1));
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

TEST_F (OrvanLumbrelAudioProcessorEditorRestoredCurveTest, OpeningOnARestoredTwoNodeCurveShowsItAndKeepsIt)
{
    // Two nodes are the fewest that make a curve: a project reopened with one of these must
    // keep shifting as it did once its window opens.
    const struct
    {
        const char* name;
        Nodes curve;
    } shapes[] = {
        { "Linear", orvan::makePresetCurve (0) },
        { "Inverted", orvan::makePresetCurve (2) },
        { "reset-all's rise", orvan::makeRisingCurve() },
    };

    for (const auto& shape : shapes)
    {
        SCOPED_TRACE (shape.name);
        ASSERT_EQ (shape.curve.size(), 2u);
        ASSERT_EQ (constrained (shape.curve), shape.curve) << "in shape: the curve editor keeps it as it is";
        ASSERT_NE (shape.curve, orvan::makeFlatCurve()) << "must differ from what a fresh curve editor shows";

        editor.reset();
        restoreStateWithCurve (shape.curve);
        ASSERT_EQ (processor.getCurveNodes(), shape.curve);
        ASSERT_EQ (playedTable(), tableOf (shape.curve));

        openWindow();
        expectCurveEverywhere (shape.curve);

        ticks (2);
        expectCurveEverywhere (shape.curve);
    }
}

/*
 * Drives the plugin editor against a live processor and checks that each route shown here that
 * changes the transfer curve ends with the same nodes in the curve editor and the processor. Those
 * routes are state restore, opening on an empty list, the preset bar, the shape box, the reset
 * button, the randomizer and the strip's buttons. Each test opens the window through the fixture
 * and acts through Access handles to child components. It then compares against a curve worked out
 * independently: a constrained copy, a reference PitchCurveEditor, or a generator replayed from
 * the same seed. Parameter values and host notifications are captured before an action, so a test
 * can assert that a curve-only action left them alone.
 */
#include "ClickHelpers.h"
#include "GeneratorDraws.h"
#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "RandomSettingsPanel.h"
#include "TransferCurveShapes.h"
#include "WorkedRandomCurve.h"

using testing_helpers::drawsSince;
using testing_helpers::skipDraws;

namespace
{
    using Nodes = orvan::TransferCurve;

    /** Breaks three of the curve editor's rules: first x not 0, a handle y above 1, a handle x
        reaching back past the previous node. */
    const Nodes customCurve { { 0.05f, 0.2f, 0.0f, 0.2f, 0.3f, 0.1f },
                              { 0.5f, 0.9f, 0.4f, 0.9f, 0.6f, 1.3f },
                              { 1.0f, 0.3f, 0.45f, 0.3f, 1.0f, 0.3f } };

    // Two nodes at y 0.5 with handles a third of the way in. Opening on an empty list publishes
    // this pair, and the curve Reset button restores it.
    const Nodes flatPair { { 0.0f, 0.5f, 0.0f, 0.5f, 0.33f, 0.5f },
                           { 1.0f, 0.5f, 0.66f, 0.5f, 1.0f, 0.5f } };

    // The straight rise from (0, 0) to (1, 1), which Reset All leaves in place.
    const Nodes flatEndedRise { { 0.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.0f },
                                { 1.0f, 1.0f, 0.66f, 1.0f, 1.0f, 1.0f } };

    // Generator draws the randomizer spends on parameters before the curve; tests skip this many
    // to replay the curve's own draws from the same seed.
    constexpr int randomisedParameters = 7;

    // Picks a strip child by index. The tests use 0 for reset-all, 1 for the die and 2 for the
    // options panel, so reordering the strip's children breaks them.
    juce::TextButton& stripButton (orvan::RandomizerControls& strip, int index)
    {
        return *dynamic_cast<juce::TextButton*> (strip.getChildComponent (index));
    }
} // namespace

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorTest, OpeningOnARestoredCurveShowsAndPublishesItConstrained)
{
    {
        // A second processor saves the custom curve, so the fixture's processor is restored
        // through the state path a host uses.
        OrvanLumbrelAudioProcessor saved;
        saved.setCurveNodes (customCurve);
        juce::MemoryBlock block;
        saved.getStateInformation (block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }
    // Restore keeps the nodes as stored, rule breaks included; the constrained form is expected
    // only after the editor opens.
    ASSERT_EQ (processor.getCurveNodes(), customCurve);

    const auto expected = constrained (customCurve);
    // Guards the test's meaning: if constraining left the curve unchanged, or reduced it to the
    // flat pair, the test could pass without the editor doing anything.
    ASSERT_NE (expected, customCurve) << "the curve must need the constraints";
    ASSERT_NE (expected, flatPair);

    openWindow();

    expectCurveEverywhere (expected);
}

TEST_F (OrvanLumbrelAudioProcessorEditorTest, OpeningOnAProcessorWithoutNodesPublishesTheFlatPair)
{
    OrvanLumbrelAudioProcessor fresh; // neither prepared nor restored
    // Empties the list the processor holds from construction, so the editor meets no nodes at all.
    fresh.setCurveNodes ({});         // as a tool may hand it over
    ASSERT_TRUE (fresh.getCurveNodes().empty());

    auto window = std::make_unique<OrvanLumbrelAudioProcessorEditor> (fresh);

    // The editor fills the empty list with the flat pair, both in its own curve editor and in the
    // processor, and the table played must be built from that pair.
    EXPECT_EQ (Access::curveEditor (*window).nodes, flatPair);
    EXPECT_EQ (fresh.getCurveNodes(), flatPair);
    const float* played = fresh.acquireCurveTable();
    EXPECT_EQ (std::vector<float> (played, played + OrvanLumbrelAudioProcessor::curveTableSize), tableOf (flatPair));
    // With every y at 0.5, the first table entry is 0.5 too.
    EXPECT_FLOAT_EQ (played[0], 0.5f);
}

TEST_F (OrvanLumbrelAudioProcessorEditorTest, ClosingLeavesTheCurveAndParametersAsTheyAre)
{
    openWindow();
    // Id 2 applies a shape, so the curve differs from the default when the window closes.
    Access::curvePresetBox (window()).setSelectedId (2, juce::sendNotificationSync);
    setRaw (ParamID::attackMs, 250.0f);
    const auto nodes = processor.getCurveNodes();
    const auto table = playedTable();
    const auto values = parameterValues (processor);

    // Destroying the editor must not change the nodes, republish the table or write any parameter
    // on its way out.
    editor.reset();

    EXPECT_EQ (processor.getCurveNodes(), nodes);
    EXPECT_EQ (playedTable(), table);
    EXPECT_EQ (parameterValues (processor), values);
}

TEST_F (OrvanLumbrelAudioProcessorEditorTest, PresetSlotReachesTheProcessorConstrainedAndIsOfferedBack)
{
    openWindow();
    auto& bar = Access::presetBar (window());

    // Calls the bar's callback directly, as picking a stored slot would.
    bar.onPresetSelected (customCurve);

    expectCurveEverywhere (constrained (customCurve));
    // The bar is offered the constrained curve the editor shows, not the raw slot.
    EXPECT_EQ (bar.getCurrentCurve(), curveEditor().nodes);
}

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorTest, ShapeBoxAppliesEachShapeAndShowsPresetsAgain)
{
    openWindow();
    auto& box = Access::curvePresetBox (window());
    // With nothing selected, the box shows the "Presets" placeholder.
    ASSERT_EQ (box.getTextWhenNothingSelected(), "Presets");

    const char* names[] = { "Linear", "S-Curve", "Inverted", "Step", "Flat" };

    // Item ids are 1-based and map to applyPresetShape (id - 1); each result is checked against a
    // freshly built PitchCurveEditor.
    for (int id = 1; id <= 5; ++id)
    {
        SCOPED_TRACE (names[id - 1]);
        EXPECT_EQ (box.getItemText (id - 1), names[id - 1]);

        PitchCurveEditor reference;
        reference.applyPresetShape (id - 1);

        // For id 5 the custom curve is set after the reset, so that shape is seen to change the
        // curve it lands on.
        Access::resetCurveButton (window()).onClick(); // start each shape from another curve
        if (id == 5)
            curveEditor().setNodes (customCurve);

        box.setSelectedId (id, juce::sendNotificationSync);

        expectCurveEverywhere (reference.nodes);
        // After applying, the box returns to no selection, so the same entry can be chosen again.
        EXPECT_EQ (box.getSelectedId(), 0);
        EXPECT_TRUE (box.getText().isEmpty());
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorTest, ChoosingTheSameShapeTwiceAppliesItTwice)
{
    openWindow();
    auto& box = Access::curvePresetBox (window());
    PitchCurveEditor reference;
    reference.applyPresetShape (1);

    box.setSelectedId (2, juce::sendNotificationSync);
    expectCurveEverywhere (reference.nodes);

    // The curve is moved away between the two choices, so the second choice must change it back
    // rather than count as a no-op.
    curveEditor().setNodes (customCurve);
    ASSERT_NE (processor.getCurveNodes(), reference.nodes);

    box.setSelectedId (2, juce::sendNotificationSync);
    expectCurveEverywhere (reference.nodes);
    EXPECT_EQ (box.getSelectedId(), 0);
}

TEST_F (OrvanLumbrelAudioProcessorEditorTest, CurveResetButtonRestoresTheFlatPairAndLeavesParametersAlone)
{
    openWindow();
    curveEditor().setNodes (customCurve);
    setRaw (ParamID::pitchMode, 2.0f);
    setRaw (ParamID::releaseMs, 900.0f);
    const auto values = parameterValues (processor);
    // Records parameter notifications from here on; none may arrive, since this reset touches only
    // the curve.
    HostNotifications host (processor);

    auto& button = Access::resetCurveButton (window());
    EXPECT_EQ (button.getButtonText(), "Reset");
    testing_helpers::click (button);

    expectCurveEverywhere (flatPair);
    EXPECT_EQ (parameterValues (processor), values);
    EXPECT_TRUE (host.indices.empty());
}

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorTest, RandomCurveFollowsTheParameterDrawsInTheirOrder)
{
    openWindow();
    auto& randomizer = Access::randomizer (window());
    // Counts seeds whose drawn curve passed constraining untouched, so the comparison is known to
    // test the raw draw at least once.
    int unconstrainedSeeds = 0;
    bool sawThree = false, sawFour = false;

    for (juce::int64 seed = 1; seed <= 60; ++seed)
    {
        SCOPED_TRACE (seed);
        // Two generators from the same seed: one is fed to the randomizer, the other is replayed
        // by hand.
        juce::Random used (seed), expected (seed);

        randomizer.randomize (used);

        // The curve comes from the draws after the parameters' (the curve factory has tests of
        // its own, a curve worked out by hand among them).
        skipDraws (expected, randomisedParameters);
        const auto drawn = orvan::makeRandomCurve (expected);
        // Draws the curve took, counted from the seed after the parameter draws: 13 for three
        // nodes and 19 for four, as the checks below require.
        const int draws = drawsSince (seed, expected) - randomisedParameters;
        const auto shown = constrained (drawn);

        expectCurveEverywhere (shown);
        if (shown == drawn)
            ++unconstrainedSeeds;

        EXPECT_TRUE (draws == 13 || draws == 19) << draws;
        EXPECT_EQ (drawn.size(), draws == 13 ? 3u : 4u);
        (draws == 13 ? sawThree : sawFour) = true;

        // The curve took exactly its draws: the generator continues where a fresh one would.
        EXPECT_EQ (used.nextFloat(), expected.nextFloat());
    }

    // Over the 60 seeds, the loop must have seen both node counts and at least one unconstrained
    // draw.
    EXPECT_GT (unconstrainedSeeds, 0) << "no seed compared the drawn nodes unchanged";
    EXPECT_TRUE (sawThree);
    EXPECT_TRUE (sawFour);
}

TEST_F (OrvanLumbrelAudioProcessorEditorTest, DisabledEntriesStillRandomiseTheCurveFromTheFirstDraw)
{
    namespace worked = testing_helpers::workedRandomCurve;

    openWindow();
    auto& randomizer = Access::randomizer (window());
    // With every entry disabled, no parameter may change, yet the curve is still drawn.
    for (auto& group : randomizer.groups)
        for (auto& entry : group.entries)
            entry.enabled = false;

    setRaw (ParamID::attackMs, 42.0f);
    const auto values = parameterValues (processor);

    juce::Random used (worked::seed), expected (worked::seed);
    randomizer.randomize (used);

    EXPECT_EQ (parameterValues (processor), values);
    // No draws are skipped here, since disabled entries spend none. The curve must equal the
    // hand-worked one, and the generator must stand exactly its draw count past the seed.
    expectCurveEverywhere (constrained (worked::nodes));
    skipDraws (expected, worked::draws);
    EXPECT_EQ (used.nextFloat(), expected.nextFloat());
}

TEST_F (OrvanLumbrelAudioProcessorEditorTest, DieButtonRandomisesParametersAndCurve)
{
    openWindow();
    const auto values = parameterValues (processor);

    testing_helpers::click (stripButton (Access::randomizerControls (window()), 1));

    const auto& nodes = curveEditor().nodes;
    EXPECT_TRUE (nodes.size() == 3 || nodes.size() == 4);
    EXPECT_EQ (processor.getCurveNodes(), nodes);
    // The die also changes parameters; a die that only redrew the curve would fail this check.
    EXPECT_NE (parameterValues (processor), values);
}

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorTest, ResetAllRestoresEveryDefaultInOrderAndTheFlatEndedRise)
{
    openWindow();
    // Moves every parameter to the same normalised value, so each reset has something to undo.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.83f);
    curveEditor().setNodes (customCurve);

    HostNotifications host (processor);
    testing_helpers::click (stripButton (Access::randomizerControls (window()), 0));

    // Default texts in parameter list order; the count check below keeps the two lists in step.
    const char* expectedTexts[] = { "Repitch", "Peak", "5.0 ms", "100.0 ms", "-60.0 dB", "0.0 dB",
                                    "12.0 st", "50 ms", "100.0 %", "0.0 dB", "0.0 ms" };
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 11);

    std::vector<int> inOrder;
    for (int i = 0; i < parameters.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (parameters[i]->getCurrentValueAsText(), expectedTexts[i]);
        inOrder.push_back (i);
    }
    // Reset All must notify the host once per parameter, in index order, so the recorded indices
    // read 0 to 10.
    EXPECT_EQ (host.indices, inOrder) << "the host hears each parameter once, in list order";

    // Unlike the curve Reset button's flat pair, Reset All puts the rising curve in place.
    expectCurveEverywhere (flatEndedRise);
}

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorTest, OptionsPanelOpensAboveTheStripInTheStartSizeWindow)
{
    openWindow();
    // The fixture opens at 900 x 750, and the placement checks below hold for this size.
    ASSERT_EQ (window().getBounds(), juce::Rectangle<int> (0, 0, 900, 750));

    testing_helpers::click (stripButton (Access::randomizerControls (window()), 2));

    orvan::RandomSettingsPanel* panel = nullptr;
    // The panel is looked up among the window's direct children; if several match, the last one
    // wins.
    for (auto* child : window().getChildren())
        if (auto* p = dynamic_cast<orvan::RandomSettingsPanel*> (child))
            panel = p;

    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    // Where exactly is the strip's rule (RandomizerControlsTest); here, that the window's strip
    // puts it into the window, above itself.
    const auto strip = Access::randomizerControls (window()).getBounds();
    EXPECT_TRUE (window().getLocalBounds().contains (panel->getBounds())) << panel->getBounds().toString();
    EXPECT_LE (panel->getBottom(), strip.getY());
    // In front of every child but the framework's always-on-top resize corner.
    const auto& children = window().getChildren();
    // Children later in the list paint in front, so the panel must come after every child except
    // the always-on-top ones.
    for (auto* child : children)
    {
        if (child != panel && ! child->isAlwaysOnTop())
        {
            EXPECT_LT (children.indexOf (child), children.indexOf (panel));
        }
    }
}

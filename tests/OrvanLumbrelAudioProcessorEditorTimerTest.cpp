/*
 * Checks what the editor's timer tick copies from the processor and its parameters into the view.
 * That covers the level marker, the input-range axis, the semitone axis, the grain knob's usable
 * state and the range knob's mode-dependent reach. Each test sets raw parameter values or
 * processor fields, calls the fixture's tick() and reads the curve editor or the sliders. The
 * parameterised RangeKnobRuleTest walks mode sequences through ticks and counts host
 * notifications. This shows that only a narrowing pulls the range parameter down.
 */
#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "PitchMode.h"

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace
{
    // Adds handles for the pitch-range knob and the mode parameter on top of the editor fixture.
    class OrvanLumbrelAudioProcessorEditorTimerTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        juce::Slider& rangeKnob() { return Access::pitchRangeSlider (window()); }

        // The mode is written as its enum value cast to float, so the raw parameter holds that
        // value.
        void setMode (PitchMode mode) { setRaw (ParamID::pitchMode, (float) mode); }
        int rangeIndex() { return indexOf (ParamID::pitchRangeSt); }
    };
} // namespace

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorTimerTest, LevelMarkerIsLimitedToTheUnitRange)
{
    openWindow();

    // Each value outside 0 to 1 is shown at the nearer bound, and NaN is shown as 0.
    const struct
    {
        float level, output, shownLevel, shownOutput;
    } cases[] = {
        { -0.2f, 0.5f, 0.0f, 0.5f },
        { 1.7f, 0.5f, 1.0f, 0.5f },
        { 0.25f, -3.0f, 0.25f, 0.0f },
        { 0.75f, 2.0f, 0.75f, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.level) + " / " + juce::String (c.output));
        // Written straight into the processor's fields, as the audio side would, then picked up by
        // one tick.
        processor.lastNormalisedLevel = c.level;
        processor.lastCurveOutput = c.output;
        tick();
        // Exact equality: clamped values must land exactly on the bounds.
        EXPECT_EQ (curveEditor().currentLevel, c.shownLevel);
        EXPECT_EQ (curveEditor().currentOutput, c.shownOutput);
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorTimerTest, AxisFollowsTheInputRangeAndKeepsItOpen)
{
    openWindow();

    // For example, -30 and -40 show as -40.01 to -29.99, and -50 twice shows as -50.01 to -49.99,
    // so the axis never has zero width.
    const struct
    {
        float minDb, maxDb, shownMin, shownMax;
    } cases[] = {
        { -60.0f, 0.0f, -60.0f, 0.0f },
        // A reversed or empty pair from a host, as the engine maps it: each end a hundredth of
        // a dB beyond the other.
        { -30.0f, -40.0f, -40.01f, -29.99f },
        { -50.0f, -50.0f, -50.01f, -49.99f },
        { -90.0f, -6.5f, -90.0f, -6.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.minDb) + " .. " + juce::String (c.maxDb));
        setRaw (ParamID::inputMinDb, c.minDb);
        setRaw (ParamID::inputMaxDb, c.maxDb);
        tick();
        EXPECT_NEAR (curveEditor().displayMinDb, c.shownMin, 1.0e-4f);
        EXPECT_NEAR (curveEditor().displayMaxDb, c.shownMax, 1.0e-4f);
    }
    // The last case must stick, since the axis shows the latest pair rather than a running
    // extreme.
    EXPECT_FLOAT_EQ (curveEditor().displayMaxDb, -6.5f);
}

TEST_F (OrvanLumbrelAudioProcessorEditorTimerTest, ReadOutOfAReversedInputPairShowsTheLevelsTheEnginePlays)
{
    openWindow();
    setRaw (ParamID::inputMinDb, -30.0f);
    setRaw (ParamID::inputMaxDb, -40.0f);
    tick();

    // Levels map over -40.01 .. -29.99 dB: halfway is -35 dB, nine tenths -30.992 dB.
    const struct
    {
        float x, y;
        const char* text;
    } cases[] = {
        { 0.5f, 0.5f, "-35.0 dB  ->  0 st" },
        { 0.9f, 0.75f, "-31.0 dB  ->  +6.0 st" },
    };

    auto& c = curveEditor();
    // The test assumes the plot sits 20 px in from the left and top, and is 90 px narrower and 65
    // px shorter than the component; other insets would move the probe points.
    const juce::Rectangle<float> plot { 20.0f, 20.0f, (float) c.getWidth() - 90.0f, (float) c.getHeight() - 65.0f };

    for (const auto& point : cases)
    {
        SCOPED_TRACE (point.text);
        // x counts from the plot's right edge and y from its bottom, so x 0.5 is mid-plot and x
        // 0.9 lies near the left edge.
        const juce::Point<float> p { plot.getRight() - point.x * plot.getWidth(), plot.getBottom() - point.y * plot.getHeight() };
        const auto now = juce::Time::getCurrentTime();
        // A synthetic move event at p, sent straight to the curve editor, so no real mouse is
        // needed.
        c.mouseMove ({ juce::Desktop::getInstance().getMainMouseSource(), p, {}, juce::MouseInputSource::defaultPressure,
                       0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now, 1, false });
        EXPECT_EQ (c.getReadoutText(), juce::String (point.text));
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorTimerTest, AxisSemitonesFollowTheParameterInEveryMode)
{
    openWindow();

    for (auto mode : { PitchMode::repitch, PitchMode::granular, PitchMode::varispeed })
    {
        SCOPED_TRACE ((int) mode);
        setMode (mode);
        for (float range : { 1.0f, 36.0f, 12.5f })
        {
            setRaw (ParamID::pitchRangeSt, range);
            tick();
            // The axis takes the parameter's value in every mode, including 36 st outside
            // Varispeed, where the knob is narrowed.
            EXPECT_EQ (curveEditor().displayRangeSt, range);
        }
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorTimerTest, GrainKnobIsUsableOnlyInGranular)
{
    openWindow();
    auto& knob = Access::grainSizeSlider (window());
    auto& caption = Access::grainSizeLabel (window());

    for (auto mode : { PitchMode::granular, PitchMode::repitch, PitchMode::varispeed, PitchMode::granular })
    {
        SCOPED_TRACE ((int) mode);
        setMode (mode);
        tick();
        // Only the knob is disabled and dimmed to 0.4 alpha; its caption stays enabled and opaque.
        // The list starts and ends in granular to check the way back.
        const bool usable = mode == PitchMode::granular;
        EXPECT_EQ (knob.isEnabled(), usable);
        EXPECT_EQ (knob.getAlpha(), usable ? 1.0f : 0.4f);
        EXPECT_TRUE (caption.isEnabled());
        EXPECT_EQ (caption.getAlpha(), 1.0f);
    }
}

//==============================================================================
namespace
{
    /** The range knob reaches 48 st in Varispeed and 24 st elsewhere. A tick that narrows it
        pulls a value above 24 down to 24 through the attachment, so the parameter and the host
        follow; a value within reach, and a widening, send nothing. */
    struct RangeKnobRow
    {
        const char* name;
        // Raw range set before the window opens.
        float rangeAtOpen;
        std::vector<PitchMode> modes; // opened in the first, one tick after opening and after each change
        // Expected knob reach and position after the last tick.
        double knobMax, knobValue;
        // Expected raw parameter value after the last tick.
        float parameter;
        int hostNotes;                // of the range parameter
    };

    // Makes gtest print a row by its name in failure messages.
    void PrintTo (const RangeKnobRow& row, std::ostream* os) { *os << row.name; }

    // For example, in LeaveVarispeedAndComeBack, 36 st is kept while the window opens in
    // Varispeed. Entering Repitch pulls it to 24 with one host note, and it stays at 24 when
    // Varispeed widens the knob to 48 again.
    const RangeKnobRow rangeKnobRows[] = {
        { "OpenInRepitchAbove24",      36.0f, { PitchMode::repitch },                                          24.0, 24.0, 24.0f, 1 },
        { "OpenInGranularAbove24",     30.0f, { PitchMode::granular },                                         24.0, 24.0, 24.0f, 1 },
        { "OpenInVarispeedAbove24",    40.0f, { PitchMode::varispeed },                                        48.0, 40.0, 40.0f, 0 },
        { "LeaveVarispeedAbove24",     36.0f, { PitchMode::varispeed, PitchMode::repitch },                    24.0, 24.0, 24.0f, 1 },
        { "LeaveVarispeedWithin24",    12.0f, { PitchMode::varispeed, PitchMode::repitch },                    24.0, 12.0, 12.0f, 0 },
        { "LeaveVarispeedAndComeBack", 36.0f, { PitchMode::varispeed, PitchMode::repitch, PitchMode::varispeed }, 48.0, 24.0, 24.0f, 1 },
    };

    class RangeKnobRuleTest : public OrvanLumbrelAudioProcessorEditorTimerTest,
                              public ::testing::WithParamInterface<RangeKnobRow>
    {
    };
} // namespace

TEST_P (RangeKnobRuleTest, KnobReachesWhatTheModeShiftsAndPullsTheParameterOnlyWhenNarrowed)
{
    const auto& row = GetParam();
    setMode (row.modes.front());
    setRaw (ParamID::pitchRangeSt, row.rangeAtOpen);
    // Created after the writes above, so only the writes made from here on are counted.
    HostNotifications host (processor);

    openWindow();
    // Before any tick, the knob keeps the full 48 st reach of its attachment, and opening sends
    // nothing, whatever the mode.
    EXPECT_EQ (rangeKnob().getMaximum(), 48.0) << "the attachment's range until the first tick";
    EXPECT_EQ (rangeKnob().getValue(), (double) row.rangeAtOpen);
    EXPECT_TRUE (host.indices.empty());

    tick();
    for (size_t i = 1; i < row.modes.size(); ++i)
    {
        setMode (row.modes[i]);
        tick();
    }

    EXPECT_EQ (rangeKnob().getMinimum(), 1.0);
    EXPECT_EQ (rangeKnob().getMaximum(), row.knobMax);
    EXPECT_EQ (rangeKnob().getInterval(), 0.5);
    EXPECT_EQ (rangeKnob().getValue(), row.knobValue);
    EXPECT_EQ (raw (ParamID::pitchRangeSt), row.parameter);
    EXPECT_EQ (param (ParamID::pitchRangeSt).getCurrentValueAsText(), juce::String (row.parameter, 1) + " st");
    EXPECT_EQ (host.countFor (rangeIndex()), row.hostNotes);
    // Total notes must equal range notes plus mode notes; the loop's mode writes are expected, and
    // nothing else is.
    EXPECT_EQ (host.indices.size(), (size_t) (host.countFor (rangeIndex()) + host.countFor (indexOf (ParamID::pitchMode))))
        << "the host hears of nothing else";
}

INSTANTIATE_TEST_SUITE_P (Sequences, RangeKnobRuleTest, ::testing::ValuesIn (rangeKnobRows),
                          [] (const auto& row) { return std::string (row.param.name); });

TEST_F (OrvanLumbrelAudioProcessorEditorTimerTest, AutomationBeyondTheNarrowedKnobKeepsTheParameter)
{
    openWindow();
    // The first tick, in the mode the processor starts in, narrows the knob to 24.
    tick();
    ASSERT_EQ (rangeKnob().getMaximum(), 24.0);

    // A raw write beyond the knob's reach. Two ticks then show that the knob clamps only its own
    // display and writes nothing back.
    setRaw (ParamID::pitchRangeSt, 36.0f);
    HostNotifications host (processor);
    tick();
    tick();

    EXPECT_EQ (raw (ParamID::pitchRangeSt), 36.0f);
    EXPECT_EQ (rangeKnob().getValue(), 24.0);
    EXPECT_EQ (curveEditor().displayRangeSt, 36.0f);
    EXPECT_TRUE (host.indices.empty());

    // Widening the knob again shows what the parameter really holds, and sends nothing.
    setRaw (ParamID::pitchMode, 2.0f);
    // A fresh recorder after the mode write, so only what the tick itself sends is counted.
    HostNotifications afterModeChange (processor);
    tick();
    EXPECT_EQ (rangeKnob().getMaximum(), 48.0);
    EXPECT_EQ (rangeKnob().getValue(), 36.0);
    EXPECT_EQ (raw (ParamID::pitchRangeSt), 36.0f);
    EXPECT_TRUE (afterModeChange.indices.empty());
}

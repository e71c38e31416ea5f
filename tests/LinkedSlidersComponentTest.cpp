/*
 * Tests how setupRangeInterlock ties the two input-range knobs once FiniteSliderAttachments have
 * bound them to their parameters. The lower knob lives within -60..-12 dB and the upper within
 * -48..0 dB, in whole-dB linear steps, and each knob's value narrows the near side of the other's
 * range. A knob only clamps or snaps what it shows: its parameter keeps a restored or host value
 * the knob cannot display, and neither knob writes to the other's parameter.
 */
#include "FiniteSliderAttachment.h"
#include "LinkedSlidersComponent.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "ParameterSetting.h"
#include "SliderTextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace
{
    struct Range
    {
        double start, end;
    };

    /** Two knobs bound to the processor's input-range parameters, interlocked as the editor does it:
        its own attachments (FiniteSliderAttachment) first, then the interlock. */
    class LinkedSlidersComponentTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Both knobs get the rotary style and a 70 by 18 text box below before any test
            // attaches them.
            for (auto* slider : { &minSlider, &maxSlider })
            {
                slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
                slider->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 18);
            }
        }

        void attachAndInterlock()
        {
            minAttachment = std::make_unique<orvan::FiniteSliderAttachment> (*processor.apvts.getParameter (ParamID::inputMinDb), minSlider);
            maxAttachment = std::make_unique<orvan::FiniteSliderAttachment> (*processor.apvts.getParameter (ParamID::inputMaxDb), maxSlider);
            // Applied after both attachments: the lower knob's limits are -60 and -12, the upper
            // knob's are -48 and 0, and the step is 1 dB.
            orvan::LinkedSlidersComponent::setupRangeInterlock (minSlider, maxSlider, -60.0, -12.0, -48.0, 0.0, 1.0);
        }

        /** Sets a parameter as a host or a restored state would, in dB. */
        void setParameter (const char* id, float dB) { testing_helpers::setParameter (processor, id, dB); }

        // Returns the processor's raw value in dB, which can differ from what the bound knob shows
        // after clamping or snapping.
        float parameterValue (const char* id) const
        {
            return processor.apvts.getRawParameterValue (id)->load();
        }

        static void expectRange (const juce::Slider& slider, Range expected)
        {
            EXPECT_DOUBLE_EQ (slider.getMinimum(), expected.start);
            EXPECT_DOUBLE_EQ (slider.getMaximum(), expected.end);
        }

        // Besides the range, an interlocked knob has 1 dB steps and no skew, unlike the 0.1 dB
        // steps the attachment alone leaves.
        static void expectInterlockedRange (const juce::Slider& slider, Range expected)
        {
            expectRange (slider, expected);
            EXPECT_DOUBLE_EQ (slider.getInterval(), 1.0);
            EXPECT_DOUBLE_EQ (slider.getSkewFactor(), 1.0);
        }

        static juce::String shownText (juce::Slider& slider) { return testing_helpers::shownText (slider); }

        OrvanLumbrelAudioProcessor processor;
        juce::Slider minSlider, maxSlider;
        std::unique_ptr<orvan::FiniteSliderAttachment> minAttachment, maxAttachment;
    };

    // The defaults -60 and 0 sit at the outer ends, so the lower knob's top is min(-12, 0) = -12
    // and the upper knob's bottom is max(-48, -60) = -48, which are just the static limits.
    TEST_F (LinkedSlidersComponentTest, DefaultsGiveLowerKnobMinus60ToMinus12AndUpperKnobMinus48To0)
    {
        attachAndInterlock();

        expectInterlockedRange (minSlider, { -60.0, -12.0 });
        expectInterlockedRange (maxSlider, { -48.0, 0.0 });
        EXPECT_DOUBLE_EQ (minSlider.getValue(), -60.0);
        EXPECT_DOUBLE_EQ (maxSlider.getValue(), 0.0);
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMinDb), -60.0f);
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMaxDb), 0.0f);
    }

    // Describes one move: which knob moves, its new value, and the range the other knob should
    // then have.
    struct KnobMove
    {
        bool movesLowerKnob;
        double value;
        Range otherRange;
    };

    void PrintTo (const KnobMove& m, std::ostream* os)
    {
        *os << (m.movesLowerKnob ? "lower knob to " : "upper knob to ") << m.value;
    }

    class LinkedSlidersKnobMoveTest : public LinkedSlidersComponentTest,
                                      public ::testing::WithParamInterface<KnobMove>
    {
    };

    TEST_P (LinkedSlidersKnobMoveTest, MovingOneKnobNarrowsTheOtherWithinItsLimits)
    {
        const auto& c = GetParam();
        attachAndInterlock();

        auto& moved = c.movesLowerKnob ? minSlider : maxSlider;
        auto& other = c.movesLowerKnob ? maxSlider : minSlider;
        const auto* movedID = c.movesLowerKnob ? ParamID::inputMinDb : ParamID::inputMaxDb;
        const auto* otherID = c.movesLowerKnob ? ParamID::inputMaxDb : ParamID::inputMinDb;
        const auto otherValueBefore = other.getValue();

        moved.setValue (c.value, juce::sendNotificationSync); // as a drag does

        // Only the other knob's range may change: its value and its parameter must stay as they
        // were before the move.
        expectInterlockedRange (other, c.otherRange);
        EXPECT_FLOAT_EQ (parameterValue (movedID), (float) c.value);
        EXPECT_DOUBLE_EQ (other.getValue(), otherValueBefore);
        EXPECT_FLOAT_EQ (parameterValue (otherID), (float) otherValueBefore);
    }

    // The other knob's near edge follows the moved value within its limit. A lower knob at -30
    // gives the upper knob max(-48, -30) = -30, and at -55 gives max(-48, -55) = -48. An upper
    // knob at -20 gives the lower knob min(-12, -20) = -20, and at -5 gives min(-12, -5) = -12.
    INSTANTIATE_TEST_SUITE_P (Cases, LinkedSlidersKnobMoveTest, ::testing::Values (
        KnobMove { true,  -30.0, { -30.0, 0.0 } },    // narrows the upper knob from below
        KnobMove { true,  -55.0, { -48.0, 0.0 } },    // floored at -48
        KnobMove { false, -20.0, { -60.0, -20.0 } },  // narrows the lower knob from above
        KnobMove { false, -5.0,  { -60.0, -12.0 } })); // capped at -12

    TEST_F (LinkedSlidersComponentTest, RestoredLowerValueBelowRangeShowsRangeStartWhileParameterKeepsIt)
    {
        setParameter (ParamID::inputMinDb, -90.0f);
        attachAndInterlock();

        expectInterlockedRange (minSlider, { -60.0, -12.0 });
        expectInterlockedRange (maxSlider, { -48.0, 0.0 });
        // -90 lies below the lower knob's -60 limit, so the knob shows -60 while the parameter
        // still holds -90.
        EXPECT_DOUBLE_EQ (minSlider.getValue(), -60.0);
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMinDb), -90.0f);
    }

    TEST_F (LinkedSlidersComponentTest, RestoredUpperValueAtOrBelowLowerStartLeavesLowerKnobItsParameterRange)
    {
        setParameter (ParamID::inputMaxDb, -70.0f);
        attachAndInterlock();

        // The max callback did not run at set-up: the lower knob keeps the attachment's mapping.
        expectRange (minSlider, { -120.0, 0.0 });
        EXPECT_NEAR (minSlider.getInterval(), 0.1, 1.0e-6);

        expectInterlockedRange (maxSlider, { -48.0, 0.0 });
        // The upper knob clamps -70 to its -48 start and its text box shows that value, while the
        // parameter keeps -70.
        EXPECT_DOUBLE_EQ (maxSlider.getValue(), -48.0);
        EXPECT_EQ (shownText (maxSlider), "-48.0 dB");
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMaxDb), -70.0f);
    }

    TEST_F (LinkedSlidersComponentTest, UpperKnobSnapsToWholeDecibelsCountedFromItsRangeStart)
    {
        setParameter (ParamID::inputMaxDb, -5.5f);
        attachAndInterlock();

        EXPECT_DOUBLE_EQ (maxSlider.getMinimum(), -48.0);
        // -5.5 lies 42.5 steps above -48; the knob holds -5.0 while the parameter keeps -5.5.
        EXPECT_DOUBLE_EQ (maxSlider.getValue(), -5.0);
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMaxDb), -5.5f);
    }

    TEST_F (LinkedSlidersComponentTest, PulledUpperKnobShowsLowerValueUntilItIsMovedItself)
    {
        // A restored reversed pair: the upper knob is pulled up to the lower one without telling its parameter.
        setParameter (ParamID::inputMinDb, -30.0f);
        setParameter (ParamID::inputMaxDb, -70.0f);
        attachAndInterlock();

        // The upper knob's range starts at the lower value -30, so the knob shows -30 although its
        // parameter holds -70.
        expectInterlockedRange (maxSlider, { -30.0, 0.0 });
        EXPECT_DOUBLE_EQ (maxSlider.getValue(), -30.0);
        EXPECT_EQ (shownText (maxSlider), "-30.0 dB");
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMaxDb), -70.0f);
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMinDb), -30.0f);

        // Moving the upper knob itself writes -20 to its parameter and narrows the lower knob to
        // -60..-20, while the lower parameter stays at -30.
        maxSlider.setValue (-20.0, juce::sendNotificationSync);

        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMaxDb), -20.0f);
        expectInterlockedRange (minSlider, { -60.0, -20.0 });
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMinDb), -30.0f);
    }

    TEST_F (LinkedSlidersComponentTest, HostChangesMoveTheKnobsAndReachTheInterlockWithoutFeedback)
    {
        attachAndInterlock();

        // A host change reaches the knob through its attachment, and the interlock then starts the
        // upper knob's range at -40.
        setParameter (ParamID::inputMinDb, -40.0f);
        EXPECT_DOUBLE_EQ (minSlider.getValue(), -40.0);
        expectInterlockedRange (maxSlider, { -40.0, 0.0 });

        // -50 is below the upper knob's -40 start, so the knob holds -40 and the lower knob's
        // range ends at -40 rather than -50; neither parameter is written back.
        setParameter (ParamID::inputMaxDb, -50.0f);
        EXPECT_DOUBLE_EQ (maxSlider.getValue(), -40.0);          // held inside its interlocked range
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMaxDb), -50.0f);
        EXPECT_FLOAT_EQ (parameterValue (ParamID::inputMinDb), -40.0f);
        expectInterlockedRange (minSlider, { -60.0, -40.0 });
    }
} // namespace

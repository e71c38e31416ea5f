// How the window sets up what its picture cannot show.

#include "OrvanLumbrelAudioProcessorEditorFixture.h"

#include <vector>

namespace
{
    using Slider = juce::Slider;

    // Colours, captions, text boxes and the header's texts are the reference picture's to pin
    // (OrvanLumbrelAudioProcessorEditorPictureTest). What a picture cannot show stays here: how
    // each slider is dragged and typed into, and the items behind each box.
    struct SliderRow
    {
        const char* slider;
        Slider::SliderStyle style;
    };

    constexpr auto knob = Slider::RotaryHorizontalVerticalDrag;
    constexpr auto linear = Slider::LinearHorizontal;

    // Six rotary knobs, dragged either horizontally or vertically, then three sliders dragged
    // along a horizontal track.
    const SliderRow sliders[] = {
        { "attackSlider", knob },     { "releaseSlider", knob },    { "inputMinSlider", knob },
        { "inputMaxSlider", knob },   { "pitchRangeSlider", knob }, { "grainSizeSlider", knob },
        { "dryWetSlider", linear },   { "outputGainSlider", linear }, { "delaySlider", linear },
    };

    struct BoxRow
    {
        const char* box;
        std::vector<juce::String> items; // ids count from 1
    };

    // Item texts in the order each box holds them; the test expects the item at index i to carry
    // id i + 1, so Peak has id 1 and RMS has id 2.
    const BoxRow boxes[] = {
        { "detectorModeBox", { "Peak", "RMS" } },
        { "pitchModeBox", { "Repitch", "Granular", "Varispeed" } },
        { "curvePresetBox", { "Linear", "S-Curve", "Inverted", "Step", "Flat" } },
    };

    class OrvanLumbrelAudioProcessorEditorControlsTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        void SetUp() override
        {
            OrvanLumbrelAudioProcessorEditorTest::SetUp();
            // Each test here inspects the window's children, so the window is opened once per
            // test, after the base fixture's set-up.
            openWindow();
        }
    };
} // namespace

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorControlsTest, EveryControlIsAVisibleChildOfTheWindow)
{
    // The name and component pairs come from Access::children, and SCOPED_TRACE names whichever
    // child fails.
    for (const auto& [name, component] : Access::children (window()))
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (component->getParentComponent(), &window());
        EXPECT_TRUE (component->isVisible());
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorControlsTest, SlidersDragInTheirStyleAndTakeTypedValues)
{
    for (const auto& row : sliders)
    {
        SCOPED_TRACE (row.slider);
        auto& slider = child<Slider> (row.slider);
        EXPECT_EQ (slider.getSliderStyle(), row.style);
        EXPECT_TRUE (slider.isTextBoxEditable()) << "values can be typed in";
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorControlsTest, BoxesOfferTheirItemsWithIdsFromOne)
{
    for (const auto& row : boxes)
    {
        SCOPED_TRACE (row.box);
        auto& box = child<juce::ComboBox> (row.box);
        // ASSERT rather than EXPECT: a count mismatch ends the test before the loop can index
        // row.items past its end.
        ASSERT_EQ (box.getNumItems(), (int) row.items.size());
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            EXPECT_EQ (box.getItemText (i), row.items[(size_t) i]);
            EXPECT_EQ (box.getItemId (i), i + 1);
        }
    }
}

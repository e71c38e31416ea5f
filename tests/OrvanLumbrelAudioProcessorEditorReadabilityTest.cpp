/*
 * Checks, at five allowed window sizes, that the controls stay legible and usable: each knob draws
 * at least 60 opaque pixels outside its text box and takes presses there, its dial is centred in
 * the slider area its look-and-feel lays out, every value and caption fits its label at 8 px or
 * more, and each linear slider leaves room for its track. WindowAtSize opens the window, resizes
 * it and ticks once before each test. drawnOutsideTextBox and expectFits measure a single control
 * as it draws itself, so the checks follow the look-and-feel rather than fixed coordinates. A
 * rendering at each size is saved as an artefact.
 */
#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "SliderTextBox.h"
#include "TestArtefacts.h"

#include <ostream>
#include <vector>

namespace
{
    // The six knob-only checks run over this list; together with linearSliders it names the nine
    // sliders.
    const char* const knobs[] = { "attackSlider", "releaseSlider", "inputMinSlider",
                                  "inputMaxSlider", "pitchRangeSlider", "grainSizeSlider" };
    const char* const linearSliders[] = { "dryWetSlider", "outputGainSlider", "delaySlider" };
    const char* const captions[] = { "detectorModeLabel", "attackLabel", "releaseLabel", "inputMinLabel", "inputMaxLabel",
                                     "pitchRangeLabel", "grainSizeLabel", "dryWetLabel", "outputGainLabel", "delayLabel" };

    constexpr float smallestReadableText = 8.0f; // px

    struct Size
    {
        int width, height;
    };

    std::ostream& operator<< (std::ostream& os, const Size& s) { return os << s.width << "x" << s.height; }

    /** The window at the sizes it allows, smallest first. */
    class WindowAtSize : public OrvanLumbrelAudioProcessorEditorTest,
                         public ::testing::WithParamInterface<Size>
    {
    protected:
        void SetUp() override
        {
            OrvanLumbrelAudioProcessorEditorTest::SetUp();
            openWindow();
            // The ASSERT stops the test if the window's limits changed the width, and tick() runs
            // one step of the window's timer by hand before anything is measured.
            window().setSize (GetParam().width, GetParam().height);
            ASSERT_EQ (window().getWidth(), GetParam().width);
            tick();
        }

        juce::Slider& slider (const char* name) { return child<juce::Slider> (name); }

        /** The knob's opaque pixels outside its text box, drawn alone on a transparent
            background: what it draws besides its text. */
        static std::vector<juce::Point<int>> drawnOutsideTextBox (juce::Slider& knob)
        {
            std::vector<juce::Point<int>> drawn;
            auto* box = testing_helpers::textBoxOf (knob);
            if (box == nullptr)
            {
                ADD_FAILURE() << "no text box";
                return drawn;
            }

            // ARGB keeps transparency, so an alpha of 128 or more separates what the knob paints
            // from the untouched background; the text box's bounds are in the knob's coordinates,
            // as the snapshot's pixels are.
            const auto image = knob.createComponentSnapshot (knob.getLocalBounds()).convertedToFormat (juce::Image::ARGB);
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (! box->getBounds().contains (x, y) && image.getPixelAt (x, y).getAlpha() >= 128)
                        drawn.push_back ({ x, y });
            return drawn;
        }

        /** Expects a text to fit the label as the label draws it: in the label's font, squeezed at
            most as far as the label allows, within the area its border leaves. */
        static void expectFits (juce::Label& label, const juce::String& text)
        {
            auto& lf = label.getLookAndFeel();
            const auto font = lf.getLabelFont (label);
            const auto area = lf.getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
            // A minimum horizontal scale of 0 is treated as unset and the font's default factor is
            // used instead; the text width times this factor is the narrowest the label can
            // squeeze the text.
            const float squeeze = label.getMinimumHorizontalScale() > 0.0f ? label.getMinimumHorizontalScale()
                                                                           : juce::Font::getDefaultMinimumHorizontalScaleFactor();
            SCOPED_TRACE ("\"" + text.toStdString() + "\" at " + std::to_string (font.getHeight()) + " px in "
                          + area.toString().toStdString());

            EXPECT_GE (font.getHeight(), smallestReadableText);
            // The font must be readable and still no taller than the label that draws it.
            EXPECT_LE (font.getHeight(), (float) label.getHeight());
            EXPECT_LE (font.getStringWidthFloat (text) * squeeze, (float) area.getWidth());
        }
    };
} // namespace

//==============================================================================
TEST_P (WindowAtSize, EveryKnobIsDrawnAndCanBeGrabbedOutsideItsTextBox)
{
    for (auto* name : knobs)
    {
        SCOPED_TRACE (name);
        auto& knob = slider (name);
        const auto drawn = drawnOutsideTextBox (knob);
        // 60 pixels is the floor for a knob to count as drawn; drawn.back() is the lowest row's
        // rightmost opaque pixel in scan order, and getComponentAt there must return the knob and
        // not its text box child.
        EXPECT_GE (drawn.size(), 60u) << "opaque pixels outside the text box";
        if (! drawn.empty())
        {
            EXPECT_EQ (knob.getComponentAt (drawn.back()), &knob) << "a press on the drawn knob reaches the knob, not its text";
        }
    }
}

TEST_P (WindowAtSize, EveryKnobsDialIsCentredInItsKnob)
{
    for (auto* name : knobs)
    {
        SCOPED_TRACE (name);
        auto& knob = slider (name);

        // The thumb at the start of its travel, low on the left: the dial's left, right and
        // top edges are then its arc's.
        knob.setValue (knob.getMinimum(), juce::dontSendNotification);

        // Unions one-pixel rectangles around every opaque pixel to get the bounding box of what
        // the knob draws outside its text.
        juce::Rectangle<int> drawn;
        for (const auto p : drawnOutsideTextBox (knob))
            drawn = drawn.isEmpty() ? juce::Rectangle<int> (p.x, p.y, 1, 1) : drawn.getUnion ({ p.x, p.y, 1, 1 });
        ASSERT_FALSE (drawn.isEmpty());

        // The arc is round: its centre lies one half-width below its top.
        const float radius = (float) drawn.getWidth() * 0.5f;
        // For example, an arc spanning x 20 to 80 whose top is at y 10 gives a radius of 30 and a
        // centre of (50, 40), which must lie within 1.5 px of the slider area's centre.
        const juce::Point<float> centre ((float) drawn.getX() + radius, (float) drawn.getY() + radius);
        // sliderBounds is the area the look-and-feel leaves for the dial once the text box is
        // placed.
        const auto area = knob.getLookAndFeel().getSliderLayout (knob).sliderBounds.toFloat();

        EXPECT_NEAR (centre.x, area.getCentreX(), 1.5f) << drawn.toString() << " in " << area.toString();
        EXPECT_NEAR (centre.y, area.getCentreY(), 1.5f) << drawn.toString() << " in " << area.toString();
    }
}

TEST_P (WindowAtSize, EveryValueFitsItsTextBox)
{
    // Every value a slider can show: its ends and where it stands.
    const auto expectValuesFit = [this] (const char* name) -> juce::Slider*
    {
        SCOPED_TRACE (name);
        auto& s = slider (name);
        auto* box = testing_helpers::textBoxOf (s);
        // EXPECT and then return null, so that the linear-slider loop skips a slider without a
        // text box instead of dereferencing it.
        EXPECT_NE (box, nullptr);
        if (box == nullptr)
            return nullptr;

        // Each value is formatted by the slider's own getTextFromValue, so the texts checked are
        // those the box would show.
        for (auto value : { s.getMinimum(), s.getMaximum(), s.getValue() })
            expectFits (*box, s.getTextFromValue (value));
        return &s;
    };

    for (auto* name : knobs)
        expectValuesFit (name);

    for (auto* name : linearSliders)
    {
        auto* s = expectValuesFit (name);
        if (s == nullptr)
            continue;
        // The text box must not take the slider's whole width.
        EXPECT_GT (s->getWidth() - testing_helpers::textBoxOf (*s)->getWidth(), 0) << name << ": room left for the track";
    }

    // What was checked, for people to look at.
    const auto size = GetParam();
    // Saved as, for example, window-450x375.png.
    testing_helpers::saveArtefact (render(), "window-" + juce::String (size.width) + "x" + juce::String (size.height) + ".png");
}

TEST_P (WindowAtSize, EveryCaptionFitsItsLabel)
{
    for (auto* name : captions)
    {
        SCOPED_TRACE (name);
        // A dynamic_cast to a reference throws std::bad_cast if the named child is not a Label,
        // and gtest reports the exception as a failure.
        auto& label = dynamic_cast<juce::Label&> (child (name));
        expectFits (label, label.getText());
    }
}

// Smallest first: 450x375 and 1800x1500 are the limits the layout test checks, and 900x750 is the
// start size.
INSTANTIATE_TEST_SUITE_P (Sizes, WindowAtSize,
                          ::testing::Values (Size { 450, 375 }, Size { 480, 400 }, Size { 600, 500 },
                                             Size { 900, 750 }, Size { 1800, 1500 }),
                          [] (const ::testing::TestParamInfo<Size>& p) { return std::to_string (p.param.width); });

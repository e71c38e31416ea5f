// How the start-size window sets up its controls, and the texts it paints in its header.

#include "OrvanLumbrelAudioProcessorEditorFixture.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    using Slider = juce::Slider;

    struct ColourSetting
    {
        int id;
        juce::uint32 argb;
    };

    /** One slider and its caption as the user sees them. */
    struct SliderRow
    {
        const char* slider;
        Slider::SliderStyle style;
        Slider::TextEntryBoxPosition textBox;
        int textBoxWidth, textBoxHeight;
        std::vector<ColourSetting> colours;
        const char* caption;
        const char* captionText;
        juce::Justification captionJustification;
        juce::uint32 captionColour;
    };

    constexpr auto knob = Slider::RotaryHorizontalVerticalDrag;
    constexpr auto linear = Slider::LinearHorizontal;
    const std::vector<ColourSetting> knobColours { { Slider::rotarySliderFillColourId, 0xffff9966 },
                                                   { Slider::thumbColourId, 0xfffff0e7 } };
    const std::vector<ColourSetting> orangeTrack { { Slider::trackColourId, 0xffff9966 }, { Slider::thumbColourId, 0xfffff0e7 } };
    const std::vector<ColourSetting> yellowTrack { { Slider::trackColourId, 0xffffcc7c }, { Slider::thumbColourId, 0xfffff0e7 } };
    const auto centred = juce::Justification::centred;
    const auto right = juce::Justification::centredRight;

    const SliderRow sliders[] = {
        { "attackSlider", knob, Slider::TextBoxBelow, 70, 18, knobColours, "attackLabel", "Attack", centred, 0xffc5a088 },
        { "releaseSlider", knob, Slider::TextBoxBelow, 70, 18, knobColours, "releaseLabel", "Release", centred, 0xffc5a088 },
        { "inputMinSlider", knob, Slider::TextBoxBelow, 70, 18, knobColours, "inputMinLabel", "Input Min", centred, 0xffc5a088 },
        { "inputMaxSlider", knob, Slider::TextBoxBelow, 70, 18, knobColours, "inputMaxLabel", "Input Max", centred, 0xffc5a088 },
        { "pitchRangeSlider", knob, Slider::TextBoxBelow, 70, 18, knobColours, "pitchRangeLabel", "Range", centred, 0xffc5a088 },
        { "grainSizeSlider", knob, Slider::TextBoxBelow, 70, 18, knobColours, "grainSizeLabel", "Grain", centred, 0xffc5a088 },
        { "dryWetSlider", linear, Slider::TextBoxRight, 55, 20, orangeTrack, "dryWetLabel", "Dry/Wet", right, 0xffc5a088 },
        { "outputGainSlider", linear, Slider::TextBoxRight, 55, 20, orangeTrack, "outputGainLabel", "Output", right, 0xffc5a088 },
        { "delaySlider", linear, Slider::TextBoxRight, 55, 20, yellowTrack, "delayLabel", "Delay", right, 0xffc5a08a },
    };

    struct BoxRow
    {
        const char* box;
        std::vector<juce::String> items; // ids count from 1
    };

    const BoxRow boxes[] = {
        { "detectorModeBox", { "Peak", "RMS" } },
        { "pitchModeBox", { "Repitch", "Granular", "Varispeed" } },
        { "curvePresetBox", { "Linear", "S-Curve", "Inverted", "Step", "Flat" } },
    };

    /** A text painted in the header: the default sans-serif face at a height and style. */
    struct HeaderText
    {
        const char* text;
        float height;
        int style;
        juce::uint32 colour;
        juce::Rectangle<int> box;
        juce::Justification justification;
    };

    const HeaderText headerTexts[] = {
        { "Lumbrel", 18.0f, juce::Font::bold, 0xffff9966, { 15, 16, 140, 24 }, juce::Justification::centredLeft },
        { "Orvan v1.0", 10.0f, juce::Font::plain, 0xff7a6a5a, { 155, 16, 70, 24 }, juce::Justification::bottomLeft },
    };

    const juce::Colour headerBar { 0xff1a1510 };
    const juce::Rectangle<int> headerLeft { 0, 0, 240, 55 }; // the header above the left column: no child lies here

    class OrvanLumbrelAudioProcessorEditorControlsTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        void SetUp() override
        {
            OrvanLumbrelAudioProcessorEditorTest::SetUp();
            openWindow();
            ASSERT_EQ (window().getBounds(), juce::Rectangle<int> (0, 0, 900, 750));
        }
    };

    int largestChannelDifference (juce::Colour a, juce::Colour b)
    {
        return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()) });
    }
} // namespace

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorControlsTest, EveryControlIsAVisibleChildOfTheWindow)
{
    for (const auto& [name, component] : Access::children (window()))
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (component->getParentComponent(), &window());
        EXPECT_TRUE (component->isVisible());
    }
}

TEST_F (OrvanLumbrelAudioProcessorEditorControlsTest, SlidersAndCaptionsAreSetUpAsDesigned)
{
    for (const auto& row : sliders)
    {
        SCOPED_TRACE (row.slider);
        auto& slider = child<Slider> (row.slider);
        EXPECT_EQ (slider.getSliderStyle(), row.style);
        EXPECT_EQ (slider.getTextBoxPosition(), row.textBox);
        EXPECT_EQ (slider.getTextBoxWidth(), row.textBoxWidth);
        EXPECT_EQ (slider.getTextBoxHeight(), row.textBoxHeight);
        EXPECT_TRUE (slider.isTextBoxEditable()) << "values can be typed in";
        for (const auto& c : row.colours)
        {
            SCOPED_TRACE (juce::String::toHexString (c.id));
            EXPECT_EQ (slider.findColour (c.id).getARGB(), c.argb);
        }

        auto& caption = child<juce::Label> (row.caption);
        EXPECT_EQ (caption.getText(), row.captionText);
        EXPECT_EQ (caption.getJustificationType(), row.captionJustification);
        EXPECT_EQ (caption.findColour (juce::Label::textColourId).getARGB(), row.captionColour);
    }

    auto& modeCaption = child<juce::Label> ("detectorModeLabel");
    EXPECT_EQ (modeCaption.getText(), "Mode");
    EXPECT_EQ (modeCaption.getJustificationType(), centred);
    EXPECT_EQ (modeCaption.findColour (juce::Label::textColourId).getARGB(), 0xffc5a088u);
}

TEST_F (OrvanLumbrelAudioProcessorEditorControlsTest, BoxesAndResetButtonAreSetUpAsDesigned)
{
    for (const auto& row : boxes)
    {
        SCOPED_TRACE (row.box);
        auto& box = child<juce::ComboBox> (row.box);
        ASSERT_EQ (box.getNumItems(), (int) row.items.size());
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            EXPECT_EQ (box.getItemText (i), row.items[(size_t) i]);
            EXPECT_EQ (box.getItemId (i), i + 1);
        }
        EXPECT_EQ (box.findColour (juce::ComboBox::backgroundColourId).getARGB(), 0xff262c36u);
        EXPECT_EQ (box.findColour (juce::ComboBox::textColourId).getARGB(), 0xffe7f0ffu);
    }

    auto& reset = child<juce::TextButton> ("resetCurveButton");
    EXPECT_EQ (reset.getButtonText(), "Reset");
    EXPECT_EQ (reset.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff3a4454u);
    EXPECT_EQ (reset.findColour (juce::TextButton::textColourOffId).getARGB(), 0xffe7f0ffu);
}

TEST_F (OrvanLumbrelAudioProcessorEditorControlsTest, HeaderShowsTitleAndVersion)
{
    const auto shown = window().createComponentSnapshot (headerLeft).convertedToFormat (juce::Image::ARGB);

    // What the header should look like: its bar with the two texts drawn on it.
    juce::Image expected (juce::Image::ARGB, headerLeft.getWidth(), headerLeft.getHeight(), true);
    {
        juce::Graphics g (expected);
        g.fillAll (headerBar);
        for (const auto& t : headerTexts)
        {
            g.setColour (juce::Colour (t.colour));
            g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), t.height, t.style));
            g.drawText (t.text, t.box, t.justification, true);
        }
    }

    for (const auto& t : headerTexts)
    {
        bool ink = false;
        for (int y = t.box.getY(); y < t.box.getBottom(); ++y)
            for (int x = t.box.getX(); x < t.box.getRight(); ++x)
                ink = ink || expected.getPixelAt (x, y) != headerBar;
        ASSERT_TRUE (ink) << t.text << " leaves no ink to compare";
    }

    int differing = 0, worst = 0;
    for (int y = 0; y < expected.getHeight(); ++y)
    {
        for (int x = 0; x < expected.getWidth(); ++x)
        {
            const int d = largestChannelDifference (shown.getPixelAt (x, y), expected.getPixelAt (x, y));
            differing += d > 0 ? 1 : 0;
            worst = std::max (worst, d);
        }
    }

    EXPECT_EQ (differing, 0) << "largest channel difference " << worst;
}

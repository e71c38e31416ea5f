// What a slider bound to a parameter hands the host for each way a user moves it: one change
// gesture around the change (hosts record automation by gestures), and the value in the
// parameter's own units.

#include "OrvanLumbrelAudioProcessor.h"
#include "FiniteSliderAttachment.h"
#include "ParameterIDs.h"
#include "ParameterSetting.h"
#include "SliderTextBox.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** Counts the change gestures the host hears for one parameter. */
    class GestureCounter final : public juce::AudioProcessorListener
    {
    public:
        // Registers itself with the processor on construction and removes itself on destruction,
        // so only callbacks that arrive while it lives are counted.
        GestureCounter (juce::AudioProcessor& p, int watchedIndex) : processor (p), index (watchedIndex) { processor.addListener (this); }
        ~GestureCounter() override { processor.removeListener (this); }

        // Callbacks for any other parameter index add nothing, so only the watched parameter is
        // counted.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { values += i == index ? 1 : 0; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { begun += i == index ? 1 : 0; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { ended += i == index ? 1 : 0; }

        int begun = 0, ended = 0, values = 0;

    private:
        juce::AudioProcessor& processor;
        const int index;
    };

    class FiniteSliderAttachmentTest : public ::testing::Test
    {
    protected:
        FiniteSliderAttachmentTest()
        {
            slider.setSize (300, 30);
            // The slider is sized to 300 px before the attachment is made, so x = 400 in the drag
            // case lies beyond its right edge.
            attachment = std::make_unique<orvan::FiniteSliderAttachment> (release, slider);
        }

        juce::MouseEvent mouseEvent (juce::Point<float> position, int clicks = 1)
        {
            const auto now = juce::Time::getCurrentTime();
            // Builds one left-button event from the main mouse source, with the slider as both the
            // event and the originating component, pressed at the same place and time it reports.
            return { juce::Desktop::getInstance().getMainMouseSource(), position,
                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::MouseInputSource::defaultPressure,
                     0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, position, now, clicks, false };
        }

        OrvanLumbrelAudioProcessor processor;
        juce::RangedAudioParameter& release = *processor.apvts.getParameter (ParamID::releaseMs); // 1 .. 5000 ms, default 100 ms
        juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft };
        std::unique_ptr<orvan::FiniteSliderAttachment> attachment;
    };
} // namespace

//==============================================================================
TEST_F (FiniteSliderAttachmentTest, EachWayOfMovingTheSliderSendsOneGestureAndTheValueInMilliseconds)
{
    const struct
    {
        const char* what;
        std::function<void()> move;
        float expectedMs;
    } cases[] = {
        { "a drag past the right end", [this]
          {
              // Press at x 200, drag within the slider, then drag to x 400 past its 300 px width
              // and release: the value ends at the 5000 ms maximum, with two drag steps inside a
              // single gesture.
              slider.mouseDown (mouseEvent ({ 200.0f, 15.0f }));
              slider.mouseDrag (mouseEvent ({ 260.0f, 15.0f }));
              slider.mouseDrag (mouseEvent ({ 400.0f, 15.0f }));
              slider.mouseUp (mouseEvent ({ 400.0f, 15.0f }));
          },
          5000.0f },
        { "a typed value", [this] { testing_helpers::textBoxOf (slider)->setText ("250 ms", juce::sendNotificationSync); }, 250.0f },
        { "a double-click", [this] { slider.mouseDoubleClick (mouseEvent ({ 200.0f, 15.0f }, 2)); }, 100.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        testing_helpers::setParameter (release, 1000.0f); // away from every expected value
        ASSERT_EQ (slider.getValue(), 1000.0);

        // The counter is made after the reset above, so the reset's own notifications are not
        // counted, and each case gets a fresh counter.
        GestureCounter host (processor, release.getParameterIndex());
        c.move();

        EXPECT_EQ (host.begun, 1) << "gestures begun";
        EXPECT_EQ (host.ended, 1) << "gestures ended";
        // At least one value rather than exactly one, since a drag may send a value on each step.
        EXPECT_GE (host.values, 1) << "values sent";
        // The parameter is read back in milliseconds through its normalised value, and the slider
        // must show the same figure.
        EXPECT_NEAR (release.convertFrom0to1 (release.getValue()), c.expectedMs, 0.01f);
        EXPECT_NEAR (slider.getValue(), c.expectedMs, 0.01);
    }
}

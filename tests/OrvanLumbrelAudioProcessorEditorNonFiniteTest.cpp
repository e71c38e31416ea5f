#include "ClickHelpers.h"
#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "ReferencePicture.h"
#include "SliderTextBox.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <thread>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    /** Every knob and slider of the window, its parameter and what it shows at the default. */
    struct Control
    {
        const char* slider;
        const char* parameter;
        double defaultValue;
        const char* defaultText;
    };

    const Control controls[] = {
        { "attackSlider", ParamID::attackMs, 5.0, "5.0 ms" },
        { "releaseSlider", ParamID::releaseMs, 100.0, "100.0 ms" },
        { "inputMinSlider", ParamID::inputMinDb, -60.0, "-60.0 dB" },
        { "inputMaxSlider", ParamID::inputMaxDb, 0.0, "0.0 dB" },
        { "pitchRangeSlider", ParamID::pitchRangeSt, 12.0, "12.0 st" },
        { "grainSizeSlider", ParamID::grainSizeMs, 50.0, "50 ms" },
        { "dryWetSlider", ParamID::dryWetPct, 100.0, "100.0 %" },
        { "outputGainSlider", ParamID::outputGainDb, 0.0, "0.0 dB" },
        { "delaySlider", ParamID::delayMs, 0.0, "0.0 ms" },
    };

    /** Counts the asynchronous updates of one slider's value, each one message. At `cap` it
        writes a finite value into the slider: that ends an endless cycle of updates, so the test
        can report the count instead of hanging. */
    class ValueUpdateCounter final : private juce::Value::Listener
    {
    public:
        static constexpr int cap = 10000;

        explicit ValueUpdateCounter (juce::Slider& s) : slider (s), value (s.getValueObject()) { value.addListener (this); }
        ~ValueUpdateCounter() override { value.removeListener (this); }

        int count = 0;

    private:
        void valueChanged (juce::Value&) override
        {
            if (++count == cap)
                value = slider.getMinimum();
        }

        juce::Slider& slider;
        juce::Value value;
    };

    enum class From { messageThread, otherThread };

    struct Case
    {
        float value;  // normalised, as a host hands it over
        From from;
        bool readsAsDefault;
    };

    std::ostream& operator<< (std::ostream& os, const Case& c)
    {
        return os << c.value << (c.from == From::messageThread ? " from the message thread" : " from another thread");
    }

    class OrvanLumbrelAudioProcessorEditorNonFiniteTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        juce::Slider& slider (const char* name) { return child<juce::Slider> (name); }

        juce::String shownText (const char* name) { return testing_helpers::shownText (slider (name)); }

        /** Sets every slider's parameter as a host would, with the normalised value given. */
        void setAll (float value, From from)
        {
            const auto set = [this, value]
            {
                for (const auto& c : controls)
                    param (c.parameter).setValueNotifyingHost (value);
            };

            if (from == From::messageThread)
                set();
            else
                std::thread (set).join();
        }

        /** Every knob and slider holds a finite value, and its text box shows no "nan" or
            "inf"; the parameter's default when the value reads as the default. */
        void expectControlsShowWhatTheEnginePlays (const Case& c)
        {
            for (const auto& control : controls)
            {
                SCOPED_TRACE (control.slider);
                const auto value = slider (control.slider).getValue();
                const auto text = shownText (control.slider).toStdString();
                EXPECT_TRUE (std::isfinite (value)) << value;
                EXPECT_EQ (text.find ("nan"), std::string::npos) << text;
                EXPECT_EQ (text.find ("inf"), std::string::npos) << text;

                if (c.readsAsDefault)
                {
                    EXPECT_EQ (value, control.defaultValue);
                    EXPECT_EQ (text, control.defaultText);
                }
            }
        }

        /** Dispatches messages for `ms` milliseconds; how many dispatch calls found work. */
        static int pumpFor (int ms)
        {
            int rounds = 0;
            for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms; juce::Time::getMillisecondCounter() < end;)
            {
                if (juce::dispatchNextMessageOnSystemQueue (true))
                    ++rounds;
                else
                    juce::Thread::sleep (1);
            }
            return rounds;
        }

        /** Dispatches what is pending; false when it keeps coming. */
        static bool drains()
        {
            for (int i = 0; i < 100; ++i)
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    return true;
            return false;
        }

        /** Pumps messages for 200 ms: a few value updates per counted slider at most (an endless
            cycle reaches the counter's cap at once), and then the queue drains. */
        void expectTheQueueSettles (const std::vector<std::unique_ptr<ValueUpdateCounter>>& counters,
                                    const std::vector<const char*>& names)
        {
            EXPECT_GT (pumpFor (200), 0) << "the pump runs";
            for (size_t i = 0; i < counters.size(); ++i)
                EXPECT_LE (counters[i]->count, 4) << names[i] << ": value updates within 200 ms";
            EXPECT_TRUE (drains()) << "the message queue drains";
        }
    };

    class HostValueInEveryControl : public OrvanLumbrelAudioProcessorEditorNonFiniteTest,
                                    public ::testing::WithParamInterface<Case>
    {
    };
} // namespace

//==============================================================================
TEST_P (HostValueInEveryControl, WindowShowsWhatTheEnginePlaysAndTheQueueDrains)
{
    const auto c = GetParam();
    openWindow();
    tick();

    std::vector<std::unique_ptr<ValueUpdateCounter>> counters;
    std::vector<const char*> names;
    for (const auto& control : controls)
    {
        counters.push_back (std::make_unique<ValueUpdateCounter> (slider (control.slider)));
        names.push_back (control.slider);
    }

    HostNotifications host (processor);
    setAll (c.value, c.from);
    if (c.from == From::messageThread)
    {
        SCOPED_TRACE ("as soon as the values are set");
        expectControlsShowWhatTheEnginePlays (c);
    }

    expectTheQueueSettles (counters, names);

    // The host hears the values it set, once each, and nothing from the window.
    EXPECT_EQ (host.indices.size(), std::size (controls));
    for (const auto& control : controls)
        EXPECT_EQ (host.countFor (indexOf (control.parameter)), 1) << control.parameter;

    tick();
    expectControlsShowWhatTheEnginePlays (c);

    auto& curve = curveEditor();
    EXPECT_TRUE (std::isfinite (curve.displayMinDb) && std::isfinite (curve.displayMaxDb) && std::isfinite (curve.displayRangeSt));
    if (c.readsAsDefault)
    {
        EXPECT_EQ (curve.displayMinDb, -60.0f);
        EXPECT_EQ (curve.displayMaxDb, 0.0f);
        EXPECT_EQ (curve.displayRangeSt, 12.0f);

        // Grid, axes, knobs and texts: the window at its defaults, pixel for pixel.
        testing_helpers::expectReferencePicture (render(), windowAtRest, "window-900x750-nan");
    }
}

// NaN stays NaN in the parameter; an infinity is clamped by the parameter to its end.
INSTANTIATE_TEST_SUITE_P (HostValues, HostValueInEveryControl,
                          ::testing::Values (Case { notANumber, From::messageThread, true },
                                             Case { notANumber, From::otherThread, true },
                                             Case { infinity, From::messageThread, false },
                                             Case { infinity, From::otherThread, false }));

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorNonFiniteTest, RangeKnobFollowsTheModeWithANaNRange)
{
    // Already NaN when the window opens, as after automation with the window closed.
    param (ParamID::pitchRangeSt).setValueNotifyingHost (notANumber);
    HostNotifications host (processor);
    openWindow();

    auto& knob = Access::pitchRangeSlider (window());
    std::vector<std::unique_ptr<ValueUpdateCounter>> counters;
    counters.push_back (std::make_unique<ValueUpdateCounter> (knob));

    // The first tick narrows the knob to Repitch's 24; Varispeed widens it again, Repitch narrows it.
    const struct
    {
        float mode;
        double maximum;
    } steps[] = { { 0.0f, 24.0 }, { 2.0f, 48.0 }, { 0.0f, 24.0 } };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.maximum);
        param (ParamID::pitchMode).setValueNotifyingHost (step.mode / 2.0f);
        tick();
        expectTheQueueSettles (counters, { "pitchRangeSlider" });

        EXPECT_EQ (knob.getMaximum(), step.maximum);
        EXPECT_EQ (knob.getValue(), 12.0);
        EXPECT_EQ (shownText ("pitchRangeSlider").toStdString(), "12.0 st");
        EXPECT_EQ (curveEditor().displayRangeSt, 12.0f);
    }

    EXPECT_EQ (host.countFor (indexOf (ParamID::pitchRangeSt)), 0) << "nothing sent for the NaN";
    EXPECT_TRUE (std::isnan (raw (ParamID::pitchRangeSt))) << "the parameter keeps what the host set";
}

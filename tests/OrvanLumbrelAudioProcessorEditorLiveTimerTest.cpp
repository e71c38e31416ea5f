// The window's own timer, running: real time passes and the message loop runs, and nothing calls
// the tick by hand.

#include "ClickHelpers.h"
#include "OrvanLumbrelAudioProcessorEditorFixture.h"
#include "ProcessorDriving.h"

#include <chrono>
#include <thread>

namespace
{
    class OrvanLumbrelAudioProcessorEditorLiveTimerTest : public OrvanLumbrelAudioProcessorEditorTest
    {
    protected:
        /** Runs the message loop while real time passes, until the condition holds or two seconds
            (some sixty periods of the window's timer) have gone by. */
        template <typename Condition>
        static bool runMessageLoopUntil (Condition condition)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);

            while (std::chrono::steady_clock::now() < deadline)
            {
                while (juce::dispatchNextMessageOnSystemQueue (true)) {}

                if (condition())
                    return true;

                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }

            return condition();
        }

        /** Plays a second of audio at the given amplitude through the processor, as a host would. */
        void play (float amplitude)
        {
            auto signal = testing_helpers::makeSine (2, 48000, 440.0, 48000.0, amplitude);
            testing_helpers::processInBlocks (processor, signal, 512);
        }

        bool markerShowsTheProcessor()
        {
            return curveEditor().currentLevel == processor.lastNormalisedLevel.load()
                && curveEditor().currentOutput == processor.lastCurveOutput.load();
        }

        juce::Slider& rangeKnob() { return Access::pitchRangeSlider (window()); }
    };
} // namespace

//==============================================================================
TEST_F (OrvanLumbrelAudioProcessorEditorLiveTimerTest, LevelMarkerFollowsThePlayingAudio)
{
    openWindow();
    Access::curvePresetBox (window()).setSelectedId (1, juce::sendNotificationSync); // Linear: output follows level
    ASSERT_EQ (curveEditor().currentLevel, 0.0f);

    play (0.5f); // about -6 dB: far up the default -60 .. 0 dB range
    ASSERT_GT (processor.lastNormalisedLevel.load(), 0.8f);

    EXPECT_TRUE (runMessageLoopUntil ([this] { return markerShowsTheProcessor(); }));
    EXPECT_GT (curveEditor().currentLevel, 0.8f);

    play (0.0f);
    ASSERT_LT (processor.lastNormalisedLevel.load(), 0.1f);

    EXPECT_TRUE (runMessageLoopUntil ([this] { return markerShowsTheProcessor(); }));
    EXPECT_LT (curveEditor().currentLevel, 0.1f);
}

TEST_F (OrvanLumbrelAudioProcessorEditorLiveTimerTest, KnobsFollowThePitchModeByThemselves)
{
    setRaw (ParamID::pitchMode, 2.0f); // Varispeed
    setRaw (ParamID::pitchRangeSt, 36.0f);
    openWindow();
    auto& grainKnob = Access::grainSizeSlider (window());

    // Leaving Varispeed narrows the range knob and pulls the parameter in with it.
    setRaw (ParamID::pitchMode, 0.0f);
    EXPECT_TRUE (runMessageLoopUntil ([this] { return rangeKnob().getMaximum() == 24.0; }));
    EXPECT_EQ (rangeKnob().getValue(), 24.0);
    EXPECT_EQ (raw (ParamID::pitchRangeSt), 24.0f);

    // Granular widens nothing but makes the grain knob usable.
    ASSERT_FALSE (grainKnob.isEnabled());
    setRaw (ParamID::pitchMode, 1.0f);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return grainKnob.isEnabled(); }));
    EXPECT_EQ (rangeKnob().getMaximum(), 24.0);

    setRaw (ParamID::pitchMode, 2.0f);
    EXPECT_TRUE (runMessageLoopUntil ([this] { return rangeKnob().getMaximum() == 48.0; }));
    EXPECT_FALSE (grainKnob.isEnabled());
}

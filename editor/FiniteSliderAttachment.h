#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvan
{

/** Binds a slider to a parameter as the framework's SliderParameterAttachment does (the
    parameter's range, value text and double-click default on the slider, gestures and values
    back to the parameter), but hands the slider a parameter value that is not finite as the
    parameter's default, the value the engine plays then.

    A slider given NaN never settles: NaN differs from itself, so every update of its value posts
    another one and the message queue never drains. Replacing the value sends nothing to the
    host; the parameter keeps its NaN until the slider itself is moved.
*/
class FiniteSliderAttachment final : private juce::Slider::Listener
{
public:
    /** Gives the slider the parameter's range, text and current value, and starts listening. */
    FiniteSliderAttachment (juce::RangedAudioParameter& parameter, juce::Slider& slider);
    ~FiniteSliderAttachment() override;

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::RangedAudioParameter& parameter;
    juce::Slider& slider;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false; // set while the parameter moves the slider

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteSliderAttachment)
};

} // namespace orvan

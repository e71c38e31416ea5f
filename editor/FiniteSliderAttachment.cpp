/*
 * Binds a slider to a ranged parameter through a ParameterAttachment, handing the slider the
 * parameter's default whenever the parameter's value is not finite. The constructor gives the
 * slider the parameter's text conversions, its double-click default and a range built on the
 * parameter's own mapping, then shows the current value and starts listening. Parameter changes
 * arrive in setValue, which moves the slider with ignoreCallbacks set. User moves go back through
 * sliderValueChanged.
 */
#include "FiniteSliderAttachment.h"

#include <cmath>

namespace orvan
{

namespace
{
    /** A value in the parameter's units as the slider may show it: the engine's rule, a
        non-finite value reads as the default. */
    float finiteOrDefault (const juce::RangedAudioParameter& p, float value) noexcept
    {
        // getDefaultValue is normalised to 0..1, so it is mapped back into the parameter's units.
        return std::isfinite (value) ? value : p.convertFrom0to1 (p.getDefaultValue());
    }
} // namespace

FiniteSliderAttachment::FiniteSliderAttachment (juce::RangedAudioParameter& p, juce::Slider& s)
    : parameter (p), slider (s), attachment (p, [this] (float f) { setValue (f); })
{
    auto& param = parameter;
    slider.valueFromTextFunction = [&param] (const juce::String& text) { return (double) param.convertFrom0to1 (param.getValueForText (text)); };
    slider.textFromValueFunction = [&param] (double value) { return param.getText (param.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, param.convertFrom0to1 (param.getDefaultValue()));

    // The parameter's own mapping, on whatever start and end the slider's range is given later.
    auto range = param.getNormalisableRange();

    // Each lambda works on its own copy of the parameter's range and takes the slider's current
    // start and end, so the parameter's curve stays while later setRange calls, such as the
    // interlock's, move the bounds.
    auto convertFrom0To1 = [range] (double start, double end, double normalised) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.convertFrom0to1 ((float) normalised);
    };

    auto convertTo0To1 = [range] (double start, double end, double mapped) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.convertTo0to1 ((float) mapped);
    };

    auto snapToLegalValue = [range] (double start, double end, double mapped) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.snapToLegalValue ((float) mapped);
    };

    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end, std::move (convertFrom0To1),
                                                  std::move (convertTo0To1), std::move (snapToLegalValue) };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    attachment.sendInitialUpdate();
    slider.valueChanged();
    // Added last, so value changes made during setup are not written back to the parameter as
    // edits.
    slider.addListener (this);
}

FiniteSliderAttachment::~FiniteSliderAttachment()
{
    slider.removeListener (this);
}

void FiniteSliderAttachment::setValue (float newValue)
{
    // The flag is restored on exit, so the synchronous notification below finds it set and sends
    // nothing back.
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    slider.setValue (finiteOrDefault (parameter, newValue), juce::sendNotificationSync);
}

void FiniteSliderAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}

} // namespace orvan

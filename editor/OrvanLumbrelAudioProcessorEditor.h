#pragma once

#include "CurvePresetBar.h"
#include "FiniteSliderAttachment.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "ParameterRandomizer.h"
#include "PitchCurveEditor.h"
#include "RandomizerControls.h"
#include "ScaledLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in window: parameter controls, the curve editor, the preset bar and the randomiser.

    The processor owns the curve: every edit in the window hands the new node list over with one
    call, which the processor takes only when the edit started from the curve it holds (a restore
    in between wins, and the window shows it at once); the timer shows a curve that reached the
    processor from elsewhere (a host restoring a state) within one tick. An action that replaces
    the whole curve (reset, shape, preset slot, die, reset-all) is the user's choice at the click,
    so it first takes the processor's curve and then applies whole: a restore before it does not
    undo half of it. */
class OrvanLumbrelAudioProcessorEditor final : public juce::AudioProcessorEditor,
                                               private juce::Timer
{
public:
    /** Binds the controls to the processor's parameters and shows (and republishes) its curve. */
    explicit OrvanLumbrelAudioProcessorEditor (OrvanLumbrelAudioProcessor&);
    ~OrvanLumbrelAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Draws a new curve from the generator the parameter randomiser has just used. */
    void randomizeCurve (juce::Random& random);

    /** Every parameter back to its default, and the curve to a flat-ended rise. */
    void resetAll();

private:
    friend struct OrvanLumbrelAudioProcessorEditorTestAccess;

    void timerCallback() override;

    // The constructor's steps, in its order (which is also the children's stacking order).
    void setUpCurveEditor();  // shows the processor's curve and hands every edit over
    void setUpPresetBar();
    void setUpKnobs();
    void setUpSliders();      // dry/wet, output and delay, with their captions
    void setUpModeBoxes();    // detector and pitch mode
    void scaleCaptions();     // every caption draws at the window's scale
    void setUpCurveButtons(); // the box of shapes and the curve's reset
    void attachParameters();  // every control to its parameter, then the input range interlock
    void setUpRandomizer();
    void setUpWindowSize();   // resizable in proportion, opened at the design size

    void setUpKnob (juce::Slider& slider, juce::Label& label, const juce::String& text);
    void setUpLinearSlider (juce::Slider& slider, juce::Colour trackColour);
    void curvePresetBoxChanged();
    void resetCurve();

    /** A preset slot's curve: the slot stays drawn selected (as the one last loaded) only if the
        processor takes it. */
    void loadPresetCurve (const orvan::TransferCurve& nodes);

    /** Hands the curve editor's nodes over, based on the curve the window last handed over or
        took; when the processor's curve has changed since, drops the edit and shows that one.
        A slot whose own curve is refused so is drawn unselected: it was not loaded. Any other
        change leaves the slot last loaded selected. */
    void handOverCurve();

    /** Shows the processor's curve when it has changed since the window last handed one over
        or took one: without handing it back, so the processor keeps the list as it came. The
        whole-curve actions call it first, to start from the curve the processor holds. */
    void followProcessorCurve();

    using SliderAttachment = orvan::FiniteSliderAttachment; // a host's NaN must not reach a slider
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    OrvanLumbrelAudioProcessor& processorRef;

    // Before the controls that use it, so that it outlives them.
    orvan::ScaledLookAndFeel lookAndFeel; // the knobs', sliders' and captions' look at the window's scale

    juce::ComboBox detectorModeBox;
    juce::Slider attackSlider, releaseSlider, inputMinSlider, inputMaxSlider;
    juce::ComboBox pitchModeBox;
    juce::Slider pitchRangeSlider, grainSizeSlider;
    juce::Slider dryWetSlider, outputGainSlider, delaySlider;
    juce::ComboBox curvePresetBox;
    juce::TextButton resetCurveButton { "Reset" };

    juce::Label detectorModeLabel, attackLabel, releaseLabel, inputMinLabel, inputMaxLabel,
                pitchRangeLabel, grainSizeLabel, dryWetLabel, outputGainLabel, delayLabel;

    std::unique_ptr<ComboBoxAttachment> pitchModeAttachment, detectorModeAttachment;
    std::unique_ptr<SliderAttachment> attackAttachment, releaseAttachment, inputMinAttachment, inputMaxAttachment,
                                      pitchRangeAttachment, grainSizeAttachment, dryWetAttachment,
                                      outputGainAttachment, delayAttachment;

    PitchCurveEditor curveEditor;
    CurvePresetBar presetBar { "lumbrel" };

    std::unique_ptr<orvan::ParameterRandomizer> randomizer;
    std::unique_ptr<orvan::RandomizerControls> randomizerControls;

    juce::uint32 shownCurveVersion = 0; // version of the curve the curve editor shows: its own last hand-over or the last it took
    bool loadingPresetCurve = false;    // while a slot's curve is handed over: its refusal unselects the slot

    int envelopeHeaderY = 0, inputRangeHeaderY = 0, pitchHeaderY = 0; // written by resized, read by paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanLumbrelAudioProcessorEditor)
};

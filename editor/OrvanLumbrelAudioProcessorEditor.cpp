#include "OrvanLumbrelAudioProcessorEditor.h"

#include "Fonts.h"
#include "LinkedSlidersComponent.h"

namespace
{
    namespace Colours
    {
        const juce::Colour caption { 0xffc5a088 };
        const juce::Colour delayCaption { 0xffc5a08a };
        const juce::Colour knobFill { 0xffff9966 };
        const juce::Colour thumb { 0xfffff0e7 };
        const juce::Colour delayTrack { 0xffffcc7c };
        const juce::Colour boxBackground { 0xff262c36 };
        const juce::Colour boxText { 0xffe7f0ff };
        const juce::Colour buttonBackground { 0xff3a4454 };
        const juce::Colour backgroundTop { 0xff1f1a15 };
        const juce::Colour backgroundBottom { 0xff0f0a05 };
        const juce::Colour panel { 0xff1a1510 };
        const juce::Colour accent { 0xffff9966 };
        const juce::Colour versionText { 0xff7a6a5a };
        const juce::Colour headingRule { 0xff3a3024 };
    } // namespace Colours

    /** Every measure of the window scales with its width; truncation is part of the layout. */
    struct Scale
    {
        explicit Scale (int width) : s ((float) width / 900.0f) {}
        int operator() (int k) const noexcept { return (int) (s * (float) k); }
        float s;
    };

    void styleBox (juce::ComboBox& box)
    {
        box.setColour (juce::ComboBox::backgroundColourId, Colours::boxBackground);
        box.setColour (juce::ComboBox::textColourId, Colours::boxText);
    }

    void setCaption (juce::Label& label, const juce::String& text, juce::Justification justification, juce::Colour colour)
    {
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (justification);
        label.setColour (juce::Label::textColourId, colour);
    }
} // namespace

//==============================================================================
OrvanLumbrelAudioProcessorEditor::OrvanLumbrelAudioProcessorEditor (OrvanLumbrelAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processorRef (p)
{
    addAndMakeVisible (curveEditor);

    // Show the processor's curve; it reaches the processor again below, once constrained.
    orvan::TransferCurve current;
    {
        const juce::SpinLock::ScopedLockType lock (processorRef.curveLock);
        current = processorRef.curveNodes;
    }
    if (current.size() >= 2)
        curveEditor.setNodes (std::move (current));

    // Table first, so the audio thread never plays a curve the node list does not describe yet.
    curveEditor.onCurveChanged = [this] (const float* table, int count)
    {
        processorRef.publishCurveTable (table, count);
        processorRef.setCurveNodes (curveEditor.nodes);
    };
    curveEditor.updateTable();

    addAndMakeVisible (presetBar);
    presetBar.onPresetSelected = [this] (const orvan::TransferCurve& nodes) { curveEditor.setNodes (nodes); };
    presetBar.getCurrentCurve = [this] { return curveEditor.nodes; };

    setupKnob (attackSlider, attackLabel, "Attack");
    setupKnob (releaseSlider, releaseLabel, "Release");
    setupKnob (inputMinSlider, inputMinLabel, "Input Min");
    setupKnob (inputMaxSlider, inputMaxLabel, "Input Max");
    setupKnob (pitchRangeSlider, pitchRangeLabel, "Range");
    setupKnob (grainSizeSlider, grainSizeLabel, "Grain");

    const std::tuple<juce::Slider&, juce::Label&, const char*, juce::Colour, juce::Colour> linearSliders[] = {
        { dryWetSlider, dryWetLabel, "Dry/Wet", Colours::knobFill, Colours::caption },
        { outputGainSlider, outputGainLabel, "Output", Colours::knobFill, Colours::caption },
        { delaySlider, delayLabel, "Delay", Colours::delayTrack, Colours::delayCaption },
    };
    for (auto& [slider, label, text, track, captionColour] : linearSliders)
    {
        setupLinearSlider (slider, track);
        setCaption (label, text, juce::Justification::centredRight, captionColour);
        addAndMakeVisible (label);
    }

    detectorModeBox.addItem ("Peak", 1);
    detectorModeBox.addItem ("RMS", 2);
    styleBox (detectorModeBox);
    addAndMakeVisible (detectorModeBox);
    setCaption (detectorModeLabel, "Mode", juce::Justification::centred, Colours::caption);
    addAndMakeVisible (detectorModeLabel);

    for (auto* caption : { &detectorModeLabel, &attackLabel, &releaseLabel, &inputMinLabel, &inputMaxLabel,
                           &pitchRangeLabel, &grainSizeLabel, &dryWetLabel, &outputGainLabel, &delayLabel })
        caption->setLookAndFeel (&lookAndFeel);

    pitchModeBox.addItem ("Repitch", 1);
    pitchModeBox.addItem ("Granular", 2);
    pitchModeBox.addItem ("Varispeed", 3);
    styleBox (pitchModeBox);
    addAndMakeVisible (pitchModeBox);

    int shapeId = 1;
    for (auto* shape : { "Linear", "S-Curve", "Inverted", "Step", "Flat" })
        curvePresetBox.addItem (shape, shapeId++);
    styleBox (curvePresetBox);
    curvePresetBox.setTextWhenNothingSelected ("Presets");
    curvePresetBox.onChange = [this] { curvePresetBoxChanged(); };
    addAndMakeVisible (curvePresetBox);

    resetCurveButton.setColour (juce::TextButton::buttonColourId, Colours::buttonBackground);
    resetCurveButton.setColour (juce::TextButton::textColourOffId, Colours::boxText);
    resetCurveButton.onClick = [this] { resetCurve(); };
    addAndMakeVisible (resetCurveButton);

    auto& state = processorRef.apvts;
    pitchModeAttachment    = std::make_unique<ComboBoxAttachment> (state, ParamID::pitchMode, pitchModeBox);
    detectorModeAttachment = std::make_unique<ComboBoxAttachment> (state, ParamID::detectorMode, detectorModeBox);
    const auto attach = [&state] (const char* id, juce::Slider& slider)
    {
        return std::make_unique<SliderAttachment> (*state.getParameter (id), slider);
    };
    attackAttachment       = attach (ParamID::attackMs, attackSlider);
    releaseAttachment      = attach (ParamID::releaseMs, releaseSlider);
    inputMinAttachment     = attach (ParamID::inputMinDb, inputMinSlider);
    inputMaxAttachment     = attach (ParamID::inputMaxDb, inputMaxSlider);
    pitchRangeAttachment   = attach (ParamID::pitchRangeSt, pitchRangeSlider);
    grainSizeAttachment    = attach (ParamID::grainSizeMs, grainSizeSlider);
    dryWetAttachment       = attach (ParamID::dryWetPct, dryWetSlider);
    outputGainAttachment   = attach (ParamID::outputGainDb, outputGainSlider);
    delayAttachment        = attach (ParamID::delayMs, delaySlider);

    // After the attachments: the interlock's ranges replace the ones they installed.
    // Input Min spans -60 .. -12 dB and Input Max -48 .. 0 dB, both linear.
    orvan::LinkedSlidersComponent::setupRangeInterlock (inputMinSlider, inputMaxSlider, -60.0, -12.0, -48.0, 0.0, 1.0);

    randomizer = std::make_unique<orvan::ParameterRandomizer> (processorRef.apvts, orvan::ParameterRandomizer::makeLumbrelGroups());
    randomizer->onRandomize = [this] (juce::Random& random) { randomizeCurve (random); };
    randomizerControls = std::make_unique<orvan::RandomizerControls> (*randomizer, [this] { resetAll(); });
    addAndMakeVisible (*randomizerControls);

    startTimer (33); // ms: the level marker moves at about 30 frames a second

    // From half to twice the design size of 900 x 750, always in its proportion.
    setResizable (true, true);
    setResizeLimits (450, 375, 1800, 1500);
    getConstrainer()->setFixedAspectRatio (1.2);
    setSize (900, 750);
}

OrvanLumbrelAudioProcessorEditor::~OrvanLumbrelAudioProcessorEditor()
{
    stopTimer();
}

//==============================================================================
void OrvanLumbrelAudioProcessorEditor::setupKnob (juce::Slider& slider, juce::Label& label, const juce::String& text)
{
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 18);
    slider.setColour (juce::Slider::rotarySliderFillColourId, Colours::knobFill);
    slider.setColour (juce::Slider::thumbColourId, Colours::thumb);
    addAndMakeVisible (slider);

    setCaption (label, text, juce::Justification::centred, Colours::caption);
    addAndMakeVisible (label);
}

void OrvanLumbrelAudioProcessorEditor::setupLinearSlider (juce::Slider& slider, juce::Colour trackColour)
{
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 55, 20);
    slider.setColour (juce::Slider::trackColourId, trackColour);
    slider.setColour (juce::Slider::thumbColourId, Colours::thumb);
    addAndMakeVisible (slider);
}

void OrvanLumbrelAudioProcessorEditor::curvePresetBoxChanged()
{
    const int id = curvePresetBox.getSelectedId();
    if (id < 1 || id > 5)
        return;

    curveEditor.applyPresetShape (id - 1);
    // Back to "Presets", so choosing the same shape again applies it again.
    curvePresetBox.setSelectedId (0, juce::dontSendNotification);
}

void OrvanLumbrelAudioProcessorEditor::resetCurve()
{
    curveEditor.nodes = orvan::makeFlatCurve();
    curveEditor.updateTable();
    curveEditor.repaint();
}

//==============================================================================
void OrvanLumbrelAudioProcessorEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const Scale W (w);

    // Text boxes, captions and the knobs inside their bounds scale like everything else
    // (70 x 18 and 55 x 20 at the design size).
    lookAndFeel.setScale (W.s);
    for (auto* knob : { &attackSlider, &releaseSlider, &inputMinSlider, &inputMaxSlider, &pitchRangeSlider, &grainSizeSlider })
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, W (70), W (18));
    for (auto* slider : { &dryWetSlider, &outputGainSlider, &delaySlider })
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, W (55), W (20));

    const int X0 = w - W (40) - W (55) - W (90) - W (100);
    const int X1 = X0 - W (55) - W (15) - W (55) - W (90);
    const int X2 = X1 - W (15) - W (55) - W (90);
    const int C = W (240) - W (20); // left column width
    const int H = C / 2;
    const int D = (H - W (75)) / 2;
    const int K1 = W (10) + D;      // x of the left knob
    const int K2 = W (10) + H + D;  // x of the right knob

    resetCurveButton.setBounds (w - W (8) - W (55), W (12), W (55), W (31));
    curvePresetBox.setBounds (w - W (18) - W (100) - W (55), W (12), W (100), W (31));
    outputGainLabel.setBounds (X0 - W (55), W (15), W (55), W (25));
    outputGainSlider.setBounds (X0, W (15), W (90), W (25));
    dryWetLabel.setBounds (X1, W (15), W (55), W (25));
    dryWetSlider.setBounds (X1 + W (55), W (15), W (90), W (25));
    delayLabel.setBounds (X2, W (15), W (55), W (25));
    delaySlider.setBounds (X2 + W (55), W (15), W (90), W (25));
    presetBar.setBounds (W (240), h - W (65), w - W (240), W (65));
    curveEditor.setBounds (W (240), W (55), w - W (240), h - W (65) - W (55));

    const int Y0 = W (55) + W (8);
    envelopeHeaderY = Y0;
    detectorModeLabel.setBounds (W (10), Y0 + W (22), C, W (18));
    detectorModeBox.setBounds (W (10) + W (5), Y0 + W (22) + W (18), C - W (10), W (26));

    const int R1 = Y0 + W (22) + W (18) + W (26) + W (10);
    attackLabel.setBounds (W (10), R1, H, W (18));
    releaseLabel.setBounds (W (10) + H, R1, H, W (18));
    attackSlider.setBounds (K1, R1 + W (18), W (75), W (75));
    releaseSlider.setBounds (K2, R1 + W (18), W (75), W (75));

    const int Y1 = R1 + W (18) + W (75) + W (10) + W (20);
    inputRangeHeaderY = Y1;
    inputMinLabel.setBounds (W (10), Y1 + W (22), H, W (18));
    inputMaxLabel.setBounds (W (10) + H, Y1 + W (22), H, W (18));
    inputMinSlider.setBounds (K1, Y1 + W (22) + W (18), W (75), W (75));
    inputMaxSlider.setBounds (K2, Y1 + W (22) + W (18), W (75), W (75));

    const int Y2 = Y1 + W (22) + W (18) + W (75) + W (10) + W (20);
    pitchHeaderY = Y2;
    pitchModeBox.setBounds (W (10) + W (5), Y2 + W (22), C - W (10), W (26));

    const int R3 = Y2 + W (22) + W (26) + W (10);
    pitchRangeLabel.setBounds (W (10), R3, H, W (18));
    grainSizeLabel.setBounds (W (10) + H, R3, H, W (18));
    pitchRangeSlider.setBounds (K1, R3 + W (18), W (75), W (75));
    grainSizeSlider.setBounds (K2, R3 + W (18), W (75), W (75));

    if (randomizerControls != nullptr)
        randomizerControls->setBounds (W (10), R3 + W (18) + W (75) + W (10) + W (20), C, W (26));
}

void OrvanLumbrelAudioProcessorEditor::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setGradientFill (juce::ColourGradient (Colours::backgroundTop, 0.0f, 0.0f,
                                             Colours::backgroundBottom, 0.0f, (float) h, false));
    g.fillAll();

    const Scale W (w);
    const float s = W.s;

    g.setColour (Colours::panel);
    g.fillRect (0, 0, w, W (55));

    g.setColour (Colours::accent);
    g.setFont (orvan::makeFont (18.0f * s, juce::Font::bold));
    g.drawText ("Lumbrel", W (15), W (16), W (140), W (24), juce::Justification::centredLeft, true);

    g.setColour (Colours::versionText);
    g.setFont (orvan::makeFont (10.0f * s, juce::Font::plain));
    g.drawText ("Orvan v1.0", W (155), W (16), W (70), W (24), juce::Justification::bottomLeft, true);

    g.setColour (Colours::panel);
    g.fillRect (0, W (55), W (240), h - W (55));

    const auto drawSectionHeader = [&g, &W, s] (int y, const juce::String& text)
    {
        g.setColour (Colours::accent);
        g.setFont (orvan::makeFont (13.0f * s, juce::Font::bold));
        g.drawText (text, W (15), y, W (210), W (18), juce::Justification::centredLeft, true);

        g.setColour (Colours::headingRule);
        const float underline = (float) y + 18.0f * s;
        g.drawLine (15.0f * s, underline, 225.0f * s, underline, 1.0f);
    };

    drawSectionHeader (envelopeHeaderY, "ENVELOPE");
    drawSectionHeader (inputRangeHeaderY, "INPUT RANGE");
    drawSectionHeader (pitchHeaderY, "PITCH");
}

//==============================================================================
void OrvanLumbrelAudioProcessorEditor::timerCallback()
{
    const float level = processorRef.lastNormalisedLevel.load (std::memory_order_relaxed);
    const float output = processorRef.lastCurveOutput.load (std::memory_order_relaxed);

    // The curve editor repaints only what changed: the marker's old and new places when it
    // moved, everything when an axis did, nothing when the window shows all this already.
    const auto unit = [] (float v) { return v < 0.0f ? 0.0f : std::min (v, 1.0f); };
    curveEditor.setLevelMarker (unit (level), unit (output));

    // As the engine reads them: a host's NaN shows as the default, never as a NaN axis.
    const auto param = [this] (const char* id) { return processorRef.rawParameterValue (id); };
    const float minDb = param (ParamID::inputMinDb);
    const float maxDb = param (ParamID::inputMaxDb);
    const float range = param (ParamID::pitchRangeSt);
    curveEditor.setDisplayRanges (minDb, minDb + 0.01f > maxDb ? minDb + 0.01f : maxDb, range > 1.0f ? range : 1.0f);

    const int mode = (int) param (ParamID::pitchMode);
    const bool granular = mode == 1;
    grainSizeSlider.setEnabled (granular);
    grainSizeSlider.setAlpha (granular ? 1.0f : 0.4f);

    // The knob reaches as far as the engine shifts in the chosen mode.
    const double maxRange = mode == 2 ? OrvanLumbrelAudioProcessor::maxVarispeedShiftSt
                                      : OrvanLumbrelAudioProcessor::maxShiftSt;
    if (std::abs (pitchRangeSlider.getMaximum() - maxRange) > 0.01)
    {
        const double old = pitchRangeSlider.getValue();

        // Narrowing the range would clamp the knob silently; move it first, with notification,
        // so that its attachment writes the new end into the parameter and tells the host.
        if (old > maxRange)
            pitchRangeSlider.setValue (maxRange, juce::sendNotificationSync);

        pitchRangeSlider.setRange (1.0, maxRange, 0.5);
        pitchRangeSlider.repaint(); // a value left where it was stands at another angle now, unasked

        // A widened knob shows the parameter again, which automation may have taken past the
        // old end while the knob was held there.
        if (old <= maxRange)
            pitchRangeSlider.setValue (range, juce::dontSendNotification);
    }
}

//==============================================================================
void OrvanLumbrelAudioProcessorEditor::randomizeCurve (juce::Random& random)
{
    // One draw per r, in this order: a seeded generator reproduces the same curve.
    const auto r = [&random] { return random.nextFloat(); };

    orvan::TransferCurve curve;

    orvan::TransferCurveNode first {};
    first.x = 0.0f;
    first.y = r() * 0.3f;
    first.inX = 0.0f;
    first.inY = 0.0f;
    first.outX = r() * 0.15f + 0.2f;
    first.outY = (r() - 0.5f) * 0.3f + first.y;
    curve.push_back (first);

    const int middleCount = random.nextInt (2) + 1;
    for (int i = 0; i < middleCount; ++i)
    {
        orvan::TransferCurveNode node {};
        node.x = ((float) i * 0.3f + 0.25f) + r() * 0.2f;
        node.y = r() * 0.8f + 0.1f;
        node.inX = (node.x - 0.1f) - r() * 0.1f;
        node.inY = (r() - 0.5f) * 0.4f + node.y;
        node.outX = r() * 0.1f + (node.x + 0.1f);
        node.outY = (r() - 0.5f) * 0.4f + node.y;
        curve.push_back (node);
    }

    orvan::TransferCurveNode last {};
    last.x = 1.0f;
    last.y = r() * 0.3f + 0.7f;
    last.inX = 0.85f - r() * 0.1f;
    last.inY = (r() - 0.5f) * 0.3f + last.y;
    last.outX = 1.0f;
    last.outY = 1.0f;
    curve.push_back (last);

    curveEditor.setNodes (curve);
}

void OrvanLumbrelAudioProcessorEditor::resetAll()
{
    for (auto* parameter : processorRef.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    const orvan::TransferCurve rise { { 0.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.0f },
                                      { 1.0f, 1.0f, 0.66f, 1.0f, 1.0f, 1.0f } };
    curveEditor.setNodes (rise);

    const juce::SpinLock::ScopedLockType lock (processorRef.curveLock);
    processorRef.curveNodes = rise;
}

//==============================================================================
// Defined here rather than with the processor, so that the engine builds without GUI code.
juce::AudioProcessorEditor* OrvanLumbrelAudioProcessor::createEditor()
{
    return new OrvanLumbrelAudioProcessorEditor (*this);
}

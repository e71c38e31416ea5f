#include "OrvanLumbrelAudioProcessorEditor.h"

#include "CurveLookup.h"
#include "EditorPalette.h"
#include "Fonts.h"
#include "LinkedSlidersComponent.h"
#include "TransferCurveShapes.h"

namespace
{
    namespace palette = orvan::palette;

    /** The window's measures in pixels at its design size of 900 x 750. */
    namespace design
    {
        constexpr int width = 900, height = 750;
        constexpr int headerHeight = 55;       // the bar across the top
        constexpr int columnWidth = 240;       // the column of controls on the left
        constexpr int presetBarHeight = 65;    // below the curve editor

        // The header bar, from its right edge: the reset button, the box of shapes, then the
        // output, dry/wet and delay sliders, each after its caption.
        constexpr int rightMargin = 8;
        constexpr int buttonGap = 10;          // between the shape box and the reset button
        constexpr int boxToSliders = 22;       // between the output slider and the shape box
        constexpr int headerButtonY = 12, headerButtonHeight = 31;
        constexpr int resetButtonWidth = 55, shapeBoxWidth = 100;
        constexpr int sliderY = 15, sliderHeight = 25;
        constexpr int sliderCaptionWidth = 55, sliderWidth = 90;
        constexpr int sliderGap = 15;          // between one slider and the next one's caption

        // The left column: three sections (a heading, a box or a caption, knobs) and the randomiser.
        constexpr int columnPadding = 10;      // on either side
        constexpr int columnTop = 8;           // between the header bar and the first heading
        constexpr int headingHeight = 22;      // a section's heading and its rule
        constexpr int captionHeight = 18;
        constexpr int boxInset = 5;            // a combo box's extra inset on either side
        constexpr int boxHeight = 26;
        constexpr int knobSize = 75;
        constexpr int rowGap = 10;             // below a box and below a row of knobs
        constexpr int sectionGap = 20;         // and then before the next section
        constexpr int randomizerHeight = 26;

        // Text boxes under the knobs and right of the sliders.
        constexpr int knobTextWidth = 70, knobTextHeight = 18;
        constexpr int sliderTextWidth = 55, sliderTextHeight = 20;
    } // namespace design

    /** Every measure of the window scales with its width; truncation is part of the layout, so
        each measure is scaled on its own and the scaled ones added up. */
    struct Scale
    {
        explicit Scale (int width) : s ((float) width / (float) design::width) {}
        int operator() (int k) const noexcept { return (int) (s * (float) k); }
        float s;
    };

    void styleBox (juce::ComboBox& box)
    {
        box.setColour (juce::ComboBox::backgroundColourId, palette::boxBackground);
        box.setColour (juce::ComboBox::textColourId, palette::controlText);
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
    setUpCurveEditor();
    setUpPresetBar();
    setUpKnobs();
    setUpSliders();
    setUpModeBoxes();
    scaleCaptions();
    setUpCurveButtons();
    attachParameters();
    setUpRandomizer();

    startTimer (33); // ms: the level marker moves at about 30 frames a second

    setUpWindowSize();
}

OrvanLumbrelAudioProcessorEditor::~OrvanLumbrelAudioProcessorEditor()
{
    stopTimer();
}

//==============================================================================
void OrvanLumbrelAudioProcessorEditor::setUpCurveEditor()
{
    addAndMakeVisible (curveEditor);

    // Show the processor's curve; it reaches the processor again below, once constrained.
    if (auto current = processorRef.getCurveNodes (&shownCurveVersion); current.size() >= 2)
        curveEditor.setNodes (std::move (current));

    // The processor builds and publishes the table of every list it is handed.
    curveEditor.onCurveChanged = [this] (const float*, int) { handOverCurve(); };
    curveEditor.updateTable();
}

void OrvanLumbrelAudioProcessorEditor::setUpPresetBar()
{
    addAndMakeVisible (presetBar);
    presetBar.onPresetSelected = [this] (const orvan::TransferCurve& nodes) { loadPresetCurve (nodes); };
    presetBar.getCurrentCurve = [this] { return curveEditor.nodes; };
}

void OrvanLumbrelAudioProcessorEditor::setUpKnobs()
{
    setUpKnob (attackSlider, attackLabel, "Attack");
    setUpKnob (releaseSlider, releaseLabel, "Release");
    setUpKnob (inputMinSlider, inputMinLabel, "Input Min");
    setUpKnob (inputMaxSlider, inputMaxLabel, "Input Max");
    setUpKnob (pitchRangeSlider, pitchRangeLabel, "Range");
    setUpKnob (grainSizeSlider, grainSizeLabel, "Grain");
}

void OrvanLumbrelAudioProcessorEditor::setUpSliders()
{
    const std::tuple<juce::Slider&, juce::Label&, const char*, juce::Colour, juce::Colour> linearSliders[] = {
        { dryWetSlider, dryWetLabel, "Dry/Wet", palette::accent, palette::caption },
        { outputGainSlider, outputGainLabel, "Output", palette::accent, palette::caption },
        { delaySlider, delayLabel, "Delay", palette::delayTrack, palette::delayCaption },
    };
    for (auto& [slider, label, text, track, captionColour] : linearSliders)
    {
        setUpLinearSlider (slider, track);
        setCaption (label, text, juce::Justification::centredRight, captionColour);
        addAndMakeVisible (label);
    }
}

void OrvanLumbrelAudioProcessorEditor::setUpModeBoxes()
{
    detectorModeBox.addItem ("Peak", 1);
    detectorModeBox.addItem ("RMS", 2);
    styleBox (detectorModeBox);
    addAndMakeVisible (detectorModeBox);
    setCaption (detectorModeLabel, "Mode", juce::Justification::centred, palette::caption);
    addAndMakeVisible (detectorModeLabel);

    pitchModeBox.addItem ("Repitch", 1);
    pitchModeBox.addItem ("Granular", 2);
    pitchModeBox.addItem ("Varispeed", 3);
    styleBox (pitchModeBox);
    addAndMakeVisible (pitchModeBox);
}

void OrvanLumbrelAudioProcessorEditor::scaleCaptions()
{
    for (auto* caption : { &detectorModeLabel, &attackLabel, &releaseLabel, &inputMinLabel, &inputMaxLabel,
                           &pitchRangeLabel, &grainSizeLabel, &dryWetLabel, &outputGainLabel, &delayLabel })
        caption->setLookAndFeel (&lookAndFeel);
}

void OrvanLumbrelAudioProcessorEditor::setUpCurveButtons()
{
    int shapeId = 1;
    for (auto* shape : { "Linear", "S-Curve", "Inverted", "Step", "Flat" })
        curvePresetBox.addItem (shape, shapeId++);
    styleBox (curvePresetBox);
    curvePresetBox.setTextWhenNothingSelected ("Presets");
    curvePresetBox.onChange = [this] { curvePresetBoxChanged(); };
    addAndMakeVisible (curvePresetBox);

    resetCurveButton.setColour (juce::TextButton::buttonColourId, palette::buttonFace);
    resetCurveButton.setColour (juce::TextButton::textColourOffId, palette::controlText);
    resetCurveButton.onClick = [this] { resetCurve(); };
    addAndMakeVisible (resetCurveButton);
}

void OrvanLumbrelAudioProcessorEditor::attachParameters()
{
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
}

void OrvanLumbrelAudioProcessorEditor::setUpRandomizer()
{
    randomizer = std::make_unique<orvan::ParameterRandomizer> (processorRef.apvts, orvan::ParameterRandomizer::makeLumbrelGroups());
    randomizer->onRandomize = [this] (juce::Random& random) { randomizeCurve (random); };
    randomizerControls = std::make_unique<orvan::RandomizerControls> (*randomizer, [this] { resetAll(); });
    addAndMakeVisible (*randomizerControls);
}

void OrvanLumbrelAudioProcessorEditor::setUpWindowSize()
{
    // From half to twice the design size, always in its proportion.
    setResizable (true, true);
    setResizeLimits (design::width / 2, design::height / 2, design::width * 2, design::height * 2);
    getConstrainer()->setFixedAspectRatio ((double) design::width / (double) design::height);
    setSize (design::width, design::height);
}

//==============================================================================
void OrvanLumbrelAudioProcessorEditor::setUpKnob (juce::Slider& slider, juce::Label& label, const juce::String& text)
{
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, design::knobTextWidth, design::knobTextHeight);
    slider.setColour (juce::Slider::rotarySliderFillColourId, palette::accent);
    slider.setColour (juce::Slider::thumbColourId, palette::grip);
    addAndMakeVisible (slider);

    setCaption (label, text, juce::Justification::centred, palette::caption);
    addAndMakeVisible (label);
}

void OrvanLumbrelAudioProcessorEditor::setUpLinearSlider (juce::Slider& slider, juce::Colour trackColour)
{
    slider.setLookAndFeel (&lookAndFeel);
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, design::sliderTextWidth, design::sliderTextHeight);
    slider.setColour (juce::Slider::trackColourId, trackColour);
    slider.setColour (juce::Slider::thumbColourId, palette::grip);
    addAndMakeVisible (slider);
}

void OrvanLumbrelAudioProcessorEditor::curvePresetBoxChanged()
{
    const int id = curvePresetBox.getSelectedId();
    if (id < 1 || id > 5)
        return;

    followProcessorCurve(); // a whole-curve action: a restore before the click must not undo it
    curveEditor.applyPresetShape (id - 1);
    // Back to "Presets", so choosing the same shape again applies it again.
    curvePresetBox.setSelectedId (0, juce::dontSendNotification);
}

void OrvanLumbrelAudioProcessorEditor::resetCurve()
{
    followProcessorCurve(); // a whole-curve action: a restore before the click must not undo it
    curveEditor.nodes = orvan::makeFlatCurve();
    curveEditor.updateTable();
    curveEditor.repaint();
}

void OrvanLumbrelAudioProcessorEditor::loadPresetCurve (const orvan::TransferCurve& nodes)
{
    // The bar has marked the clicked slot already; the hand-over below unmarks it if refused.
    const juce::ScopedValueSetter<bool> loading (loadingPresetCurve, true);

    followProcessorCurve(); // a whole-curve action: a restore before the click must not undo it
    curveEditor.setNodes (nodes);
}

//==============================================================================
void OrvanLumbrelAudioProcessorEditor::resized()
{
    using namespace design;

    const int w = getWidth();
    const int h = getHeight();
    const Scale W (w);

    // Text boxes, captions and the knobs inside their bounds scale like everything else.
    lookAndFeel.setScale (W.s);
    for (auto* knob : { &attackSlider, &releaseSlider, &inputMinSlider, &inputMaxSlider, &pitchRangeSlider, &grainSizeSlider })
        knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, W (knobTextWidth), W (knobTextHeight));
    for (auto* slider : { &dryWetSlider, &outputGainSlider, &delaySlider })
        slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, W (sliderTextWidth), W (sliderTextHeight));

    // The header bar, from the right.
    const int buttonY = W (headerButtonY), buttonHeight = W (headerButtonHeight);
    const int resetWidth = W (resetButtonWidth), shapesWidth = W (shapeBoxWidth);
    resetCurveButton.setBounds (w - W (rightMargin) - resetWidth, buttonY, resetWidth, buttonHeight);
    curvePresetBox.setBounds (w - W (rightMargin + buttonGap) - shapesWidth - resetWidth, buttonY, shapesWidth, buttonHeight);

    const int captionWidth = W (sliderCaptionWidth), trackWidth = W (sliderWidth);
    const int trackY = W (sliderY), trackHeight = W (sliderHeight);
    const auto placeSlider = [&] (juce::Label& caption, juce::Slider& slider, int captionX)
    {
        caption.setBounds (captionX, trackY, captionWidth, trackHeight);
        slider.setBounds (captionX + captionWidth, trackY, trackWidth, trackHeight);
    };
    const int outputX = w - W (rightMargin + buttonGap + boxToSliders) - resetWidth - shapesWidth - trackWidth - captionWidth;
    const int dryWetX = outputX - W (sliderGap) - captionWidth - trackWidth;
    const int delayX = dryWetX - W (sliderGap) - captionWidth - trackWidth;
    placeSlider (outputGainLabel, outputGainSlider, outputX);
    placeSlider (dryWetLabel, dryWetSlider, dryWetX);
    placeSlider (delayLabel, delaySlider, delayX);

    // The curve editor and the preset bar fill what is right of the column and below the header.
    const int headerBottom = W (headerHeight), columnRight = W (columnWidth), presetBarTall = W (presetBarHeight);
    presetBar.setBounds (columnRight, h - presetBarTall, w - columnRight, presetBarTall);
    curveEditor.setBounds (columnRight, headerBottom, w - columnRight, h - presetBarTall - headerBottom);

    // The left column: captions span a half of it each, with the knob centred below.
    const int left = W (columnPadding);
    const int contentWidth = columnRight - W (2 * columnPadding);
    const int halfWidth = contentWidth / 2;
    const int knob = W (knobSize);
    const int knobInset = (halfWidth - knob) / 2;
    const int captionTall = W (captionHeight), headingTall = W (headingHeight), boxTall = W (boxHeight);
    const int boxX = left + W (boxInset), boxWidth = contentWidth - W (2 * boxInset);
    const int afterRow = W (rowGap), afterSection = W (sectionGap);

    /** Two captions and their knobs from y down; returns the knobs' bottom. */
    const auto placeKnobRow = [&] (int y, juce::Label& leftCaption, juce::Slider& leftKnob,
                                   juce::Label& rightCaption, juce::Slider& rightKnob)
    {
        leftCaption.setBounds (left, y, halfWidth, captionTall);
        rightCaption.setBounds (left + halfWidth, y, halfWidth, captionTall);
        leftKnob.setBounds (left + knobInset, y + captionTall, knob, knob);
        rightKnob.setBounds (left + halfWidth + knobInset, y + captionTall, knob, knob);
        return y + captionTall + knob;
    };

    envelopeHeaderY = headerBottom + W (columnTop);
    const int modeCaptionY = envelopeHeaderY + headingTall;
    detectorModeLabel.setBounds (left, modeCaptionY, contentWidth, captionTall);
    detectorModeBox.setBounds (boxX, modeCaptionY + captionTall, boxWidth, boxTall);
    const int envelopeBottom = placeKnobRow (modeCaptionY + captionTall + boxTall + afterRow,
                                             attackLabel, attackSlider, releaseLabel, releaseSlider);

    inputRangeHeaderY = envelopeBottom + afterRow + afterSection;
    const int inputRangeBottom = placeKnobRow (inputRangeHeaderY + headingTall,
                                               inputMinLabel, inputMinSlider, inputMaxLabel, inputMaxSlider);

    pitchHeaderY = inputRangeBottom + afterRow + afterSection;
    pitchModeBox.setBounds (boxX, pitchHeaderY + headingTall, boxWidth, boxTall);
    const int pitchBottom = placeKnobRow (pitchHeaderY + headingTall + boxTall + afterRow,
                                          pitchRangeLabel, pitchRangeSlider, grainSizeLabel, grainSizeSlider);

    if (randomizerControls != nullptr)
        randomizerControls->setBounds (left, pitchBottom + afterRow + afterSection, contentWidth, W (randomizerHeight));
}

void OrvanLumbrelAudioProcessorEditor::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setGradientFill (juce::ColourGradient (palette::windowTop, 0.0f, 0.0f,
                                             palette::windowBottom, 0.0f, (float) h, false));
    g.fillAll();

    const Scale W (w);
    const float s = W.s;

    g.setColour (palette::panel);
    g.fillRect (0, 0, w, W (design::headerHeight));

    g.setColour (palette::accent);
    g.setFont (orvan::makeFont (18.0f * s, juce::Font::bold));
    g.drawText ("Lumbrel", W (15), W (16), W (140), W (24), juce::Justification::centredLeft, true);

    g.setColour (palette::versionText);
    g.setFont (orvan::makeFont (10.0f * s, juce::Font::plain));
    g.drawText ("Orvan v1.0", W (155), W (16), W (70), W (24), juce::Justification::bottomLeft, true);

    g.setColour (palette::panel);
    g.fillRect (0, W (design::headerHeight), W (design::columnWidth), h - W (design::headerHeight));

    const auto drawSectionHeader = [&g, &W, s] (int y, const juce::String& text)
    {
        g.setColour (palette::accent);
        g.setFont (orvan::makeFont (13.0f * s, juce::Font::bold));
        g.drawText (text, W (15), y, W (210), W (18), juce::Justification::centredLeft, true);

        g.setColour (palette::headingRule);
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
    followProcessorCurve();

    const float level = processorRef.lastNormalisedLevel.load (std::memory_order_relaxed);
    const float output = processorRef.lastCurveOutput.load (std::memory_order_relaxed);

    // The curve editor repaints only what changed: the marker's old and new places when it
    // moved, everything when an axis did, nothing when the window shows all this already.
    // Within 0..1, a NaN as 0: a marker off the plot would be drawn at absurd coordinates.
    curveEditor.setLevelMarker (orvan::clampUnit (level), orvan::clampUnit (output));

    // As the engine reads them: a host's NaN shows as the default, never as a NaN axis.
    const auto param = [this] (const char* id) { return processorRef.rawParameterValue (id); };
    // The input axis spans what the engine maps levels over, a reversed pair from a host included.
    const auto input = CurveLookup::mappedInputRange (param (ParamID::inputMinDb), param (ParamID::inputMaxDb));
    const float range = param (ParamID::pitchRangeSt);
    curveEditor.setDisplayRanges (input.lowDb, input.highDb, range > 1.0f ? range : 1.0f);

    const auto mode = pitchModeFromIndex ((int) param (ParamID::pitchMode));
    const bool granular = mode == PitchMode::granular;
    grainSizeSlider.setEnabled (granular);
    grainSizeSlider.setAlpha (granular ? 1.0f : 0.4f);

    // The knob reaches as far as the engine shifts in the chosen mode.
    const double maxRange = mode == PitchMode::varispeed ? OrvanLumbrelAudioProcessor::maxVarispeedShiftSt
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

void OrvanLumbrelAudioProcessorEditor::handOverCurve()
{
    // The version returned is the window's own: the timer does not take that curve back.
    if (const auto version = processorRef.setCurveNodesIfUnchanged (curveEditor.nodes, shownCurveVersion))
    {
        shownCurveVersion = *version;
        return;
    }

    // The edit started from a curve that a restore has replaced since: the restore wins, and
    // the window shows it at once rather than editing on a curve the processor no longer holds.
    followProcessorCurve();

    // The bar marked the clicked slot before this hand-over: refused, the slot was not loaded.
    if (loadingPresetCurve)
        presetBar.clearSelection();
}

void OrvanLumbrelAudioProcessorEditor::followProcessorCurve()
{
    // A host restoring a state changes the curve behind the window's back.
    if (processorRef.getCurveVersion() == shownCurveVersion)
        return;

    // The list and its version in one look, so that a change in between is not skipped.
    juce::uint32 version = 0;
    auto nodes = processorRef.getCurveNodes (&version);

    // Fewer than two nodes make no curve to edit (as on opening): the editor keeps its own,
    // which its next change hands over.
    if (nodes.size() >= 2)
        curveEditor.showNodes (std::move (nodes));

    shownCurveVersion = version;
}

//==============================================================================
void OrvanLumbrelAudioProcessorEditor::randomizeCurve (juce::Random& random)
{
    // The randomiser has set the parameters already: a restore slipping in after this catch-up
    // comes after them too, so it wins whole.
    followProcessorCurve();
    curveEditor.setNodes (orvan::makeRandomCurve (random));
}

void OrvanLumbrelAudioProcessorEditor::resetAll()
{
    for (auto* parameter : processorRef.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    // The processor's curve is taken after the parameters, as the die does: a restore that
    // slips in after the catch-up comes after the parameters too, so it wins whole.
    followProcessorCurve();

    // The curve editor hands the rise on to the processor (the constraints leave it as it is).
    curveEditor.setNodes (orvan::makeRisingCurve());
}

//==============================================================================
// Defined here rather than with the processor, so that the engine builds without GUI code.
juce::AudioProcessorEditor* OrvanLumbrelAudioProcessor::createEditor()
{
    return new OrvanLumbrelAudioProcessorEditor (*this);
}

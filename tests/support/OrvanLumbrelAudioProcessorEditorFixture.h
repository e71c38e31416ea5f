#pragma once

#include "CurveTables.h"
#include "NodeComparison.h"
#include "OrvanLumbrelAudioProcessor.h"
#include "OrvanLumbrelAudioProcessorEditor.h"
#include "ParameterSetting.h"
#include "PresetTestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

/** Reaches the window's private members; the window declares this struct its friend. */
struct OrvanLumbrelAudioProcessorEditorTestAccess
{
    using Editor = OrvanLumbrelAudioProcessorEditor;

    static PitchCurveEditor& curveEditor (Editor& e) { return e.curveEditor; }
    static CurvePresetBar& presetBar (Editor& e) { return e.presetBar; }
    static juce::ComboBox& curvePresetBox (Editor& e) { return e.curvePresetBox; }
    static juce::TextButton& resetCurveButton (Editor& e) { return e.resetCurveButton; }
    static orvan::ParameterRandomizer& randomizer (Editor& e) { return *e.randomizer; }
    static orvan::RandomizerControls& randomizerControls (Editor& e) { return *e.randomizerControls; }
    static juce::Slider& pitchRangeSlider (Editor& e) { return e.pitchRangeSlider; }
    static juce::Slider& grainSizeSlider (Editor& e) { return e.grainSizeSlider; }
    static juce::Slider& inputMinSlider (Editor& e) { return e.inputMinSlider; }
    static juce::Slider& inputMaxSlider (Editor& e) { return e.inputMaxSlider; }
    static juce::Label& grainSizeLabel (Editor& e) { return e.grainSizeLabel; }
    static void tick (Editor& e) { e.timerCallback(); }

    static std::array<int, 3> headerYs (const Editor& e)
    {
        return { e.envelopeHeaderY, e.inputRangeHeaderY, e.pitchHeaderY };
    }

    /** Every laid-out child by its member name. */
    static std::map<juce::String, juce::Component*> children (Editor& e)
    {
        return {
            { "resetCurveButton", &e.resetCurveButton }, { "curvePresetBox", &e.curvePresetBox },
            { "outputGainLabel", &e.outputGainLabel },   { "outputGainSlider", &e.outputGainSlider },
            { "dryWetLabel", &e.dryWetLabel },           { "dryWetSlider", &e.dryWetSlider },
            { "delayLabel", &e.delayLabel },             { "delaySlider", &e.delaySlider },
            { "presetBar", &e.presetBar },               { "curveEditor", &e.curveEditor },
            { "detectorModeLabel", &e.detectorModeLabel }, { "detectorModeBox", &e.detectorModeBox },
            { "attackLabel", &e.attackLabel },           { "releaseLabel", &e.releaseLabel },
            { "attackSlider", &e.attackSlider },         { "releaseSlider", &e.releaseSlider },
            { "inputMinLabel", &e.inputMinLabel },       { "inputMaxLabel", &e.inputMaxLabel },
            { "inputMinSlider", &e.inputMinSlider },     { "inputMaxSlider", &e.inputMaxSlider },
            { "pitchModeBox", &e.pitchModeBox },
            { "pitchRangeLabel", &e.pitchRangeLabel },   { "grainSizeLabel", &e.grainSizeLabel },
            { "pitchRangeSlider", &e.pitchRangeSlider }, { "grainSizeSlider", &e.grainSizeSlider },
            { "randomizerControls", e.randomizerControls.get() },
        };
    }
};

/** Counts what the host hears: every parameter change that reaches the processor's listeners. */
class HostNotifications final : public juce::AudioProcessorListener
{
public:
    explicit HostNotifications (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostNotifications() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        indices.push_back (index);
        values.push_back (newValue);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int countFor (int index) const { return (int) std::count (indices.begin(), indices.end(), index); }
    void clear() { indices.clear(); values.clear(); }

    std::vector<int> indices;
    std::vector<float> values;

private:
    juce::AudioProcessor& processor;
};

/** A prepared processor and a window on it; the preset file lives in a scratch home folder. */
class OrvanLumbrelAudioProcessorEditorTest : public ::testing::Test
{
protected:
    using Access = OrvanLumbrelAudioProcessorEditorTestAccess;
    using Nodes = orvan::TransferCurve;

    void SetUp() override { processor.prepareToPlay (48000.0, 512); }

    void TearDown() override { editor.reset(); }

    void openWindow() { editor = std::make_unique<OrvanLumbrelAudioProcessorEditor> (processor); }

    OrvanLumbrelAudioProcessorEditor& window() { return *editor; }

    /** The window as it is drawn now, with no display needed. */
    juce::Image render() { return window().createComponentSnapshot (window().getLocalBounds()).convertedToFormat (juce::Image::ARGB); }

    /** The reference picture (tests/fixtures) of the window at 900 x 750 with every parameter at its
        default, the empty preset file and one timer tick. */
    static constexpr const char* windowAtRest = "window-900x750";
    PitchCurveEditor& curveEditor() { return Access::curveEditor (*editor); }
    void tick() { Access::tick (*editor); }

    juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }
    float raw (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    /** Sets a parameter in its own units, as a host's automation would. */
    void setRaw (const char* id, float value) { testing_helpers::setParameter (param (id), value); }

    int indexOf (const char* id) { return param (id).getParameterIndex(); }

    /** A laid-out child of the window by its member name, as the type it is. */
    template <typename Type = juce::Component>
    Type& child (const char* name)
    {
        auto* c = dynamic_cast<Type*> (Access::children (window()).at (name));
        if (c == nullptr)
            throw std::runtime_error (std::string (name) + " is not of the expected type");
        return *c;
    }

    /** What the curve editor makes of a node list: its constraints, run by a curve editor of its own. */
    static Nodes constrained (Nodes nodes)
    {
        PitchCurveEditor reference;
        reference.setNodes (std::move (nodes));
        return reference.nodes;
    }

    static std::vector<float> tableOf (const Nodes& nodes) { return testing_helpers::tableOf (nodes); }

    /** The table that the audio thread would play from its next block. */
    std::vector<float> playedTable()
    {
        const float* t = processor.acquireCurveTable();
        return { t, t + OrvanLumbrelAudioProcessor::curveTableSize };
    }

    /** Curve editor, processor node list and processor table all describe the given curve. */
    void expectCurveEverywhere (const Nodes& expected)
    {
        EXPECT_EQ (curveEditor().nodes, expected) << "curve editor";
        EXPECT_EQ (processor.getCurveNodes(), expected) << "processor node list";
        EXPECT_EQ (playedTable(), tableOf (expected)) << "processor table";
    }

    static std::vector<float> parameterValues (juce::AudioProcessor& p)
    {
        std::vector<float> values;
        for (auto* parameter : p.getParameters())
            values.push_back (parameter->getValue());
        return values;
    }

    PresetTestHome home;
    OrvanLumbrelAudioProcessor processor;
    std::unique_ptr<OrvanLumbrelAudioProcessorEditor> editor;
};

#pragma once

#include "CurveLookup.h"
#include "CurveTableHandover.h"
#include "DelayLine.h"
#include "DryWetMix.h"
#include "LevelDetector.h"
#include "ParameterIDs.h"
#include "PitchEngine.h"
#include "ProcessorStateReader.h"
#include "TransferCurveNode.h"
#include "VarispeedResampler.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

/** The plug-in's audio processor: level detector, transfer curve, pitch stage, delay and mix. */
class OrvanLumbrelAudioProcessor final : public juce::AudioProcessor
{
public:
    /** Stereo in and out, the eleven parameters, and DSP defaults for 44.1 kHz. */
    OrvanLumbrelAudioProcessor();
    ~OrvanLumbrelAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    /** Sizes every ring and buffer, resets the engines and publishes the table of the nodes held
        (the flat pair when there are none). Message thread; allocates. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    /** Audio thread: detector, curve, delay, pitch stage, mix and gain. Never allocates or locks;
        before the first prepareToPlay the input passes through. */
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    /** The delay plus 0.1 s, in seconds. */
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override; // defined with the editor
    bool hasEditor() const override;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    //==============================================================================
    /** The parameter tree with the node list as JSON in "curveNodes", as an XML state block. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Restores the parameters from a "Parameters" block, and the curve when it holds at least
        two nodes; anything unreadable leaves the current state. Never on the audio thread. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The XML of a state block, or null when the block is not one the processor can read
        (ProcessorStateReader::readXml). */
    static std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

    /** Mono or stereo, with the input layout equal to the output layout. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    static constexpr int curveTableSize = orvan::curveTableSize;   /**< entries of a published table */
    static constexpr int curveTableSteps = orvan::curveTableSteps; /**< Bezier steps per segment when building one */

    static constexpr float maxShiftSt = 24.0f;          /**< largest shift in Repitch and Granular, semitones */
    static constexpr float maxVarispeedShiftSt = 48.0f; /**< largest shift in Varispeed, semitones */

    /** Makes a new curve table the one the audio thread plays from its next block, as
        CurveTableHandover::publish does: min (count, 1024) entries, a short table padded with
        its last entry, nothing for a null table or a count <= 0. Lock-free towards the audio
        thread and allocation-free. */
    void publishCurveTable (const float* table, int count);

    /** Replaces the node list (under curveLock). Does not touch the table: publish one as well. */
    void setCurveNodes (const orvan::TransferCurve& nodes);

    /** A copy of the node list, taken under curveLock. */
    orvan::TransferCurve getCurveNodes() const;

    /** Audio thread only: the table to use for this block (CurveTableHandover::acquire). */
    const float* acquireCurveTable() noexcept;

    //==============================================================================
    std::atomic<float> lastNormalisedLevel { 0.0f }; // detector position on the input range, 0..1
    std::atomic<float> lastCurveOutput { 0.5f };     // curve output at that level, 0..1

    juce::AudioProcessorValueTreeState apvts;        // the eleven parameters, by ParamID

    juce::SpinLock curveLock;          // guards curveNodes; never taken by the audio thread
    orvan::TransferCurve curveNodes;   // the transfer curve's node list, as given

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** A parameter's value in its own units; a non-finite one reads as the default. */
    float rawParameterValue (const char* id) const noexcept;

    /** Builds the table of a node list and publishes it. Allocates: message thread only. */
    void publishTableOf (const orvan::TransferCurve& nodes);

    /** What the block's paths need besides the units, which startBlock has set up. */
    struct BlockSettings
    {
        PitchMode mode = PitchMode::repitch;
        const float* table = nullptr;          // the curve table for the whole block
        const float* const* inputs = nullptr;  // the block's input channels, for the detector
        int numInputs = 0;
        int numProcessed = 0;                  // channels delayed, re-pitched and mixed: two at most
    };

    /** Settings: every unit takes this block's parameters; picks up the newest curve table. */
    BlockSettings startBlock (const juce::AudioBuffer<float>& buffer, int numInputs) noexcept;

    /** Detector and curve for input samples start .. start + length - 1 (at most spanLength):
        each sample's shift in semitones into detectorShifts, the last sample's position on the
        input range and curve output into norm and curve. Returns the shifts' sum. */
    float followLevels (const BlockSettings& settings, int start, int length, float& norm, float& curve) noexcept;

    /** Delay for input samples start .. start + length - 1 of the first numChannels channels
        into delayedInput; moves the delay's head on by length. */
    void delaySpan (const juce::AudioBuffer<float>& buffer, int numChannels, int start, int length) noexcept;

    /** Stores the display values for the window's timer. */
    void showLevel (float norm, float curve) noexcept;

    /** Repitch and Granular, span by span: detector and curve, delay, then per sample the
        smoothed shift, the pitch engines and the mix. */
    void processPitchEngines (juce::AudioBuffer<float>& buffer, const BlockSettings& settings);

    /** Varispeed, span by span: detector and curve averaged over the span, delay, the span
        resampled at one ratio, and the mix. */
    void processVarispeed (juce::AudioBuffer<float>& buffer, const BlockSettings& settings);
    void processVarispeedSpan (juce::AudioBuffer<float>& buffer, const BlockSettings& settings, int start, int length);

    //==============================================================================
    LevelDetector detector;                    // input level in dB, sample by sample
    CurveLookup curveLookup;                   // level to shift in semitones through the curve table
    juce::SmoothedValue<float> semitoneSmoother { 0.0f }; // the curve's shift, semitones
    DelayLine delayLine;                       // one ring per output channel
    std::array<PitchEngine, 2> pitchEngines;   // channel 0 and channel 1 in Repitch and Granular
    VarispeedResampler resampler;              // Varispeed's pitched signal
    DryWetMix dryWetMix;                       // wet share and output gain

    int spanLength = 1;                             // longest span handled at once: the prepared block size
    std::vector<float> detectorShifts;              // a span's shifts, spanLength long
    std::array<std::vector<float>, 2> delayedInput; // a span's delayed input, spanLength long
    bool prepared = false;                          // false until prepareToPlay has sized every buffer

    CurveTableHandover curveTableHandover;          // the tables the audio thread plays
    ProcessorStateReader stateReader;               // what setStateInformation takes from a block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanLumbrelAudioProcessor)
};

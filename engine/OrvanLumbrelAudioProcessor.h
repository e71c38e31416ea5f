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
#include <optional>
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
        before the first prepareToPlay the input passes through. A NaN or infinite input sample
        is replaced with 0 in the buffer, before anything reads it. */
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

    //==============================================================================
    // The transfer curve. The processor owns its node list and the table played from it: the
    // window and the state calls hand over a new list, and the processor builds and publishes
    // the table. A version number tells every change of the list from the one before.

    /** Makes nodes the curve: stores the list as given (neither sorted nor clamped), builds its
        table (buildCurveTable with curveTableSize entries and curveTableSteps steps per
        segment) and publishes it to the audio thread. Returns the version of this change.

        The list and the table change together: when two threads hand over lists at once, the
        list kept and the table played are those of the same call. Allocates: never call it on
        the audio thread.
    */
    juce::uint32 setCurveNodes (const orvan::TransferCurve& nodes);

    /** An edit's hand-over: as setCurveNodes, but only when the list held is still the one of
        basedOnVersion (the version the edit started from), compared under the curve's lock.
        Returns the version of this change, or nothing when the list has changed since (a host
        restored a state): the edit is then dropped, and the list and table stay as they are. */
    std::optional<juce::uint32> setCurveNodesIfUnchanged (const orvan::TransferCurve& nodes, juce::uint32 basedOnVersion);

    /** A copy of the node list (the flat pair from construction until something replaces it).
        When version is given, it receives the version of the list copied. */
    orvan::TransferCurve getCurveNodes (juce::uint32* version = nullptr) const;

    /** The version of the node list: it changes with every change of the list, whoever makes
        it (setCurveNodes, a state restore that carries a curve, the flat pair that
        prepareToPlay puts into an empty list). Lock-free, any thread.

        This is how a window learns of a curve that changed while it was open (a host
        restoring a state): it remembers the version its own last setCurveNodes returned (or
        the one getCurveNodes gave it), and a different getCurveVersion() means the curve has
        changed elsewhere since; getCurveNodes then gives the new list and its version. The
        window's own changes never show up as changes from elsewhere.
    */
    juce::uint32 getCurveVersion() const noexcept;

    /** Makes a ready-made table the one the audio thread plays from its next block, without
        touching the node list (tests and tools; the curve itself goes through setCurveNodes).
        As CurveTableHandover::publish: min (count, 1024) entries, a short table padded with its
        last entry, nothing for a null table or a count <= 0. Lock-free towards the audio
        thread and allocation-free. */
    void publishCurveTable (const float* table, int count);

    /** Audio thread only: the table to use for this block (CurveTableHandover::acquire). */
    const float* acquireCurveTable() noexcept;

    //==============================================================================
    std::atomic<float> lastNormalisedLevel { 0.0f }; // detector position on the input range, 0..1
    std::atomic<float> lastCurveOutput { 0.5f };     // curve output at that level, 0..1

    juce::AudioProcessorValueTreeState apvts;        // the eleven parameters, by ParamID

    /** A parameter's value in its own units as the engine plays it: a non-finite one reads as the
        default. Any thread; the id must be one of ParamID's. */
    float rawParameterValue (const char* id) const noexcept;

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** setCurveNodes, or with basedOnVersion setCurveNodesIfUnchanged. */
    std::optional<juce::uint32> replaceCurveNodes (const orvan::TransferCurve& nodes, std::optional<juce::uint32> basedOnVersion);

    /** Builds the table of a node list of the given version and publishes it, unless the list
        has changed again meanwhile (its own publication then follows). Allocates. */
    void publishTableOf (const orvan::TransferCurve& nodes, juce::uint32 version);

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

    juce::SpinLock curveLock;                       // guards curveNodes and curveVersion's changes; never taken by the audio thread
    orvan::TransferCurve curveNodes;                // the transfer curve's node list, as given
    std::atomic<juce::uint32> curveVersion { 0 };   // raised with every change of curveNodes
    CurveTableHandover curveTableHandover;          // the tables the audio thread plays
    ProcessorStateReader stateReader;               // what setStateInformation takes from a block

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanLumbrelAudioProcessor)
};

#include "OrvanLumbrelAudioProcessor.h"

#include "TransferCurveShapes.h"

#include <cmath>
#include <limits>

namespace
{
    juce::StringArray parameterIdsOf (const juce::AudioProcessor& processor)
    {
        juce::StringArray ids;
        for (auto* parameter : processor.getParameters())
            if (auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter))
                ids.add (hosted->getParameterID());
        return ids;
    }

    /** Replaces every NaN and infinity in the first numInputs channels with 0, leaving finite
        samples as they are, bit for bit. By bit mask rather than a branch, so the loop
        vectorises; the exponent test does not depend on the compiler's floating-point flags. */
    void zeroNonFiniteInputs (juce::AudioBuffer<float>& buffer, int numInputs) noexcept
    {
        constexpr uint32_t exponentBits = 0x7f800000u; // all set: an infinity or a NaN
        const int n = buffer.getNumSamples();

        for (int ch = 0; ch < numInputs; ++ch)
        {
            float* samples = buffer.getWritePointer (ch);

            for (int i = 0; i < n; ++i)
            {
                uint32_t bits;
                std::memcpy (&bits, samples + i, sizeof (float));
                bits &= 0u - (uint32_t) ((bits & exponentBits) != exponentBits);
                std::memcpy (samples + i, &bits, sizeof (float));
            }
        }
    }

    using Range = juce::NormalisableRange<float>;
    using Attributes = juce::AudioParameterFloatAttributes;

    std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name, Range range,
                                                          float defaultValue, int places, const char* unit)
    {
        const juce::String suffix = juce::String (" ") + unit;
        // The framework hands over the value already clamped and snapped to the interval.
        auto toText = [places, suffix] (float value, int) { return juce::String ((double) value, places) + suffix; };

        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name, range, defaultValue,
                                                            Attributes().withLabel ({})
                                                                        .withCategory (juce::AudioProcessorParameter::genericParameter)
                                                                        .withStringFromValueFunction (toText));
    }
} // namespace

//=======================================================================
OrvanLumbrelAudioProcessor::OrvanLumbrelAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Parameters", createParameterLayout()),
      stateReader (parameterIdsOf (*this), apvts.state.getType())
{
    // The flat pair from the start: a state saved before prepareToPlay (a host's first undo
    // point or default preset) must carry a curve that brings itself back.
    setCurveNodes (orvan::makeFlatCurve());
}

OrvanLumbrelAudioProcessor::~OrvanLumbrelAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout OrvanLumbrelAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParamID::pitchMode, 0 }, "Pitch Mode",
                                                              juce::StringArray { "Repitch", "Granular", "Varispeed" }, 0));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParamID::detectorMode, 0 }, "Detector Mode",
                                                              juce::StringArray { "Peak", "RMS" }, 0));

    layout.add (makeFloat (ParamID::attackMs,     "Attack",      Range (0.1f, 2000.0f, 0.1f, 0.35f), 5.0f,   1, "ms"));
    layout.add (makeFloat (ParamID::releaseMs,    "Release",     Range (1.0f, 5000.0f, 0.1f, 0.35f), 100.0f, 1, "ms"));
    layout.add (makeFloat (ParamID::inputMinDb,   "Input Min",   Range (-120.0f, 0.0f, 0.1f, 1.0f),  -60.0f, 1, "dB"));
    layout.add (makeFloat (ParamID::inputMaxDb,   "Input Max",   Range (-120.0f, 0.0f, 0.1f, 1.0f),  0.0f,   1, "dB"));
    layout.add (makeFloat (ParamID::pitchRangeSt, "Pitch Range", Range (1.0f, 48.0f, 0.5f, 1.0f),    12.0f,  1, "st"));
    layout.add (makeFloat (ParamID::grainSizeMs,  "Grain Size",  Range (20.0f, 200.0f, 1.0f, 0.5f),  50.0f,  0, "ms"));
    layout.add (makeFloat (ParamID::dryWetPct,    "Dry/Wet",     Range (0.0f, 100.0f, 0.1f, 1.0f),   100.0f, 1, "%"));
    layout.add (makeFloat (ParamID::outputGainDb, "Output Gain", Range (-24.0f, 24.0f, 0.1f, 1.0f),  0.0f,   1, "dB"));
    layout.add (makeFloat (ParamID::delayMs,      "Delay",       Range (0.0f, DelayLine::longestDelayMs, 0.1f, 0.5f), 0.0f, 1, "ms"));

    return layout;
}

//=======================================================================
const juce::String OrvanLumbrelAudioProcessor::getName() const { return "OrvanLumbrel"; }

void OrvanLumbrelAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    detector.prepare (sampleRate);

    for (auto& engine : pitchEngines)
        engine.prepare (sampleRate);

    // No output room when the host promises no samples at all, which keeps Varispeed dry.
    resampler.prepare (maximumExpectedSamplesPerBlock);

    // Sized here so the audio thread never allocates; a longer block is handled in spans of this length.
    spanLength = std::max (maximumExpectedSamplesPerBlock, 1);
    for (auto& span : delayedInput)
        span.assign ((size_t) spanLength, 0.0f);
    detectorShifts.assign ((size_t) spanLength, 0.0f);

    semitoneSmoother.reset (sampleRate, 0.01);

    delayLine.prepare (getTotalNumOutputChannels(), sampleRate);

    // Play the curve we hold (the flat pair when there is none) at once, so a restored project
    // sounds right before the window opens.
    orvan::TransferCurve nodes;
    juce::uint32 version = 0;
    {
        const juce::SpinLock::ScopedLockType lock (curveLock);
        if (curveNodes.empty())
        {
            curveNodes = orvan::makeFlatCurve();
            ++curveVersion;
        }
        nodes = curveNodes;
        version = curveVersion.load();
    }

    publishTableOf (nodes, version);

    prepared = pitchEngines[0].bufferSize > 0 && pitchEngines[1].bufferSize > 0;
}

void OrvanLumbrelAudioProcessor::releaseResources() {}

void OrvanLumbrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numInputs = std::min (getTotalNumInputChannels(), numChannels);
    const int numOutputs = std::min (getTotalNumOutputChannels(), numChannels);

    for (int ch = numInputs; ch < numOutputs; ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    // Before the first preparation there is no ring to read: the input passes through, with
    // a NaN or infinite sample as 0 there too.
    if (! prepared)
    {
        zeroNonFiniteInputs (buffer, numInputs);
        return;
    }

    const auto settings = startBlock (buffer, numInputs);

    // A NaN or infinite input sample plays as 0: let in, it would stay in the detector's
    // envelope and the rings for good. Cleaned once the table is taken, as the block plays
    // the table of its start whatever is published while its input is being read.
    zeroNonFiniteInputs (buffer, numInputs);

    if (settings.mode == PitchMode::varispeed)
        processVarispeed (buffer, settings);
    else
        processPitchEngines (buffer, settings);
}

OrvanLumbrelAudioProcessor::BlockSettings OrvanLumbrelAudioProcessor::startBlock (const juce::AudioBuffer<float>& buffer,
                                                                                  int numInputs) noexcept
{
    auto param = [this] (const char* id) { return rawParameterValue (id); };

    BlockSettings settings;
    settings.mode = pitchModeFromIndex ((int) param (ParamID::pitchMode));
    settings.table = acquireCurveTable();
    settings.inputs = buffer.getArrayOfReadPointers();
    settings.numInputs = numInputs;
    // Two engines, two resampled channels: channels beyond them (no accepted layout has any)
    // are left as they are.
    settings.numProcessed = std::min (numInputs, (int) pitchEngines.size());

    detector.setRms (param (ParamID::detectorMode) >= 0.5f);
    detector.setTimes (param (ParamID::attackMs), param (ParamID::releaseMs));

    curveLookup.setInputRange (param (ParamID::inputMinDb), param (ParamID::inputMaxDb));
    curveLookup.setPitchRange (param (ParamID::pitchRangeSt),
                               settings.mode == PitchMode::varispeed ? maxVarispeedShiftSt : maxShiftSt);

    delayLine.setDelayMs (param (ParamID::delayMs));

    if (settings.mode != PitchMode::varispeed)
    {
        const float grainSizeMs = param (ParamID::grainSizeMs);
        for (auto& engine : pitchEngines)
        {
            engine.mode = settings.mode;
            engine.setGrainSize (grainSizeMs);
        }
    }

    dryWetMix.setParameters (param (ParamID::dryWetPct), param (ParamID::outputGainDb));

    return settings;
}

float OrvanLumbrelAudioProcessor::followLevels (const BlockSettings& settings, int start, int length,
                                                float& norm, float& curve) noexcept
{
    detector.process (settings.inputs, settings.numInputs, start, length, detectorShifts.data());
    return curveLookup.process (settings.table, detectorShifts.data(), length, norm, curve);
}

void OrvanLumbrelAudioProcessor::delaySpan (const juce::AudioBuffer<float>& buffer, int numChannels,
                                            int start, int length) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
        delayLine.processRun (ch, buffer.getReadPointer (ch) + start, delayedInput[(size_t) ch].data(), length);

    delayLine.advance (length);
}

void OrvanLumbrelAudioProcessor::showLevel (float norm, float curve) noexcept
{
    lastNormalisedLevel.store (norm, std::memory_order_relaxed);
    lastCurveOutput.store (curve, std::memory_order_relaxed);
}

void OrvanLumbrelAudioProcessor::processPitchEngines (juce::AudioBuffer<float>& buffer, const BlockSettings& blockSettings)
{
    const int n = buffer.getNumSamples();
    if (n <= 0)
        return;

    // Local copies: the compiler need not reload them after every store to the audio buffers.
    const BlockSettings settings = blockSettings;
    const DryWetMix mix = dryWetMix;

    const int numPitched = settings.numProcessed;
    std::array<float*, 2> data {};
    std::array<const float*, 2> delayed {};
    for (int ch = 0; ch < numPitched; ++ch)
    {
        data[(size_t) ch] = buffer.getWritePointer (ch);
        delayed[(size_t) ch] = delayedInput[(size_t) ch].data();
    }

    const float* shifts = detectorShifts.data();
    float norm = 0.0f, curve = 0.5f;
    float lastSmoothed = std::numeric_limits<float>::quiet_NaN();

    // The detector and the delay take a span of input ahead of the engines, which overwrite
    // the input with their output as they go.
    for (int start = 0; start < n; start += spanLength)
    {
        const int length = std::min (spanLength, n - start);

        followLevels (settings, start, length, norm, curve);
        delaySpan (buffer, numPitched, start, length);

        for (int k = 0; k < length; ++k)
        {
            semitoneSmoother.setTargetValue (shifts[k]);
            const float s = semitoneSmoother.getNextValue();

            // A steady shift needs no new ratio (the engines ignore a target they already have).
            if (s != lastSmoothed)
            {
                const float ratio = std::pow (2.0f, s / 12.0f);
                lastSmoothed = s;

                for (auto& engine : pitchEngines)
                    engine.rate.setTargetValue (ratio);
            }

            for (int ch = 0; ch < numPitched; ++ch)
            {
                const float x = delayed[(size_t) ch][k];
                const float y = pitchEngines[(size_t) ch].processSample (x);
                data[(size_t) ch][start + k] = mix.mixSample (y, x);
            }
        }
    }

    showLevel (norm, curve);
}

void OrvanLumbrelAudioProcessor::processVarispeed (juce::AudioBuffer<float>& buffer, const BlockSettings& settings)
{
    const int n = buffer.getNumSamples();

    // Even an empty block moves the smoother on by one step.
    if (n <= 0)
    {
        processVarispeedSpan (buffer, settings, 0, 0);
        return;
    }

    // A block longer than prepared is handled as consecutive blocks of the prepared size.
    for (int start = 0; start < n; start += spanLength)
        processVarispeedSpan (buffer, settings, start, std::min (spanLength, n - start));
}

void OrvanLumbrelAudioProcessor::processVarispeedSpan (juce::AudioBuffer<float>& buffer, const BlockSettings& settings,
                                                       int start, int length)
{
    // The shift is averaged over the span and the smoother takes one step per span.
    float norm = 0.0f, curve = 0.5f;
    const float sum = followLevels (settings, start, length, norm, curve);
    showLevel (norm, curve);

    semitoneSmoother.setTargetValue (length > 0 ? sum / (float) length : 0.0f);
    const float v = juce::jlimit (-maxVarispeedShiftSt, maxVarispeedShiftSt, semitoneSmoother.getNextValue());
    const float ratio = std::pow (2.0f, v / 12.0f);

    if (length <= 0)
        return;

    const int numUsed = settings.numProcessed;
    delaySpan (buffer, numUsed, start, length);

    const float* spans[] = { delayedInput[0].data(), delayedInput[1].data() };
    const int produced = resampler.process (spans, numUsed, length, ratio);

    for (int ch = 0; ch < numUsed; ++ch)
        dryWetMix.mixSpan (spans[ch], resampler.getOutput (ch), produced, length, buffer.getWritePointer (ch) + start);
}

//=======================================================================
double OrvanLumbrelAudioProcessor::getTailLengthSeconds() const
{
    return (double) rawParameterValue (ParamID::delayMs) * 0.001 + 0.1;
}

float OrvanLumbrelAudioProcessor::rawParameterValue (const char* id) const noexcept
{
    const float value = apvts.getRawParameterValue (id)->load();
    if (std::isfinite (value))
        return value;

    // The VST3 wrapper's clamp lets a host's NaN through; play the default rather than let it
    // reach an index or a coefficient.
    const auto* param = apvts.getParameter (id);
    return param->convertFrom0to1 (param->getDefaultValue());
}

bool OrvanLumbrelAudioProcessor::acceptsMidi() const { return false; }
bool OrvanLumbrelAudioProcessor::producesMidi() const { return false; }
bool OrvanLumbrelAudioProcessor::isMidiEffect() const { return false; }

bool OrvanLumbrelAudioProcessor::hasEditor() const { return true; }

int OrvanLumbrelAudioProcessor::getNumPrograms() { return 1; }
int OrvanLumbrelAudioProcessor::getCurrentProgram() { return 0; }
void OrvanLumbrelAudioProcessor::setCurrentProgram (int) {}
// Hosts and validators list the one program by name; an empty name fails their scan.
const juce::String OrvanLumbrelAudioProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
void OrvanLumbrelAudioProcessor::changeProgramName (int, const juce::String&) {}

bool OrvanLumbrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

//=======================================================================
void OrvanLumbrelAudioProcessor::publishCurveTable (const float* table, int count)
{
    curveTableHandover.publish (table, count);
}

const float* OrvanLumbrelAudioProcessor::acquireCurveTable() noexcept
{
    return curveTableHandover.acquire();
}

void OrvanLumbrelAudioProcessor::publishTableOf (const orvan::TransferCurve& nodes, juce::uint32 version)
{
    // Built outside the lock: it allocates and sorts, and the window reads the list meanwhile.
    std::array<float, curveTableSize> table {};
    orvan::buildCurveTable (nodes, table.data(), curveTableSize, curveTableSteps);

    const juce::SpinLock::ScopedLockType lock (curveLock);
    if (curveVersion.load() == version)
        curveTableHandover.publish (table.data(), curveTableSize);
}

juce::uint32 OrvanLumbrelAudioProcessor::setCurveNodes (const orvan::TransferCurve& nodes)
{
    return *replaceCurveNodes (nodes, std::nullopt);
}

std::optional<juce::uint32> OrvanLumbrelAudioProcessor::setCurveNodesIfUnchanged (const orvan::TransferCurve& nodes,
                                                                                juce::uint32 basedOnVersion)
{
    return replaceCurveNodes (nodes, basedOnVersion);
}

std::optional<juce::uint32> OrvanLumbrelAudioProcessor::replaceCurveNodes (const orvan::TransferCurve& nodes,
                                                                         std::optional<juce::uint32> basedOnVersion)
{
    // The list first, then its table: the audio thread never plays a curve that the list
    // has not described.
    juce::uint32 version = 0;
    {
        const juce::SpinLock::ScopedLockType lock (curveLock);

        // Compared under the lock, so that no restore slips in between the look and the change.
        if (basedOnVersion.has_value() && curveVersion.load() != *basedOnVersion)
            return std::nullopt;

        curveNodes = nodes;
        version = ++curveVersion;
    }

    publishTableOf (nodes, version);
    return version;
}

orvan::TransferCurve OrvanLumbrelAudioProcessor::getCurveNodes (juce::uint32* version) const
{
    const juce::SpinLock::ScopedLockType lock (curveLock);
    if (version != nullptr)
        *version = curveVersion.load();
    return curveNodes;
}

juce::uint32 OrvanLumbrelAudioProcessor::getCurveVersion() const noexcept
{
    return curveVersion.load();
}

//=======================================================================
void OrvanLumbrelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();

    juce::var nodes;
    {
        const juce::SpinLock::ScopedLockType lock (curveLock);
        nodes = orvan::curveToVar (curveNodes);
    }

    state.setProperty ("curveNodes", juce::JSON::toString (nodes), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

std::unique_ptr<juce::XmlElement> OrvanLumbrelAudioProcessor::readStateXml (const void* data, int sizeInBytes)
{
    return ProcessorStateReader::readXml (data, sizeInBytes);
}

void OrvanLumbrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = stateReader.read (data, sizeInBytes);
    if (! state.isValid())
        return;

    apvts.replaceState (state);

    // A block without a usable curve keeps the one we hold.
    const auto nodes = ProcessorStateReader::curveOf (state);
    if (nodes.empty())
        return;

    setCurveNodes (nodes);
}

//=======================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvanLumbrelAudioProcessor();
}

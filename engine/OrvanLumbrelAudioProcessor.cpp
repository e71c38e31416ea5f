#include "OrvanLumbrelAudioProcessor.h"

#include <cmath>

namespace
{
    /** True when the XML text of a state block is well-formed UTF-8. The framework's XML reader
        runs past the end of its buffer on some malformed UTF-8, so such a block is refused
        before it gets there. Blocks whose header the framework refuses anyway pass through. */
    bool xmlTextIsValidUtf8 (const void* data, int sizeInBytes)
    {
        if (sizeInBytes <= 8)
            return true;

        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        if (length <= 0)
            return true;

        const auto* text = static_cast<const char*> (data) + 8;
        return juce::CharPointer_UTF8::isValidString (text, std::min (sizeInBytes - 8, length));
    }

    /** A stored parameter value as the framework would read it, when it is a plain finite number. */
    bool isPlainNumber (const juce::var& value)
    {
        if (value.isInt() || value.isInt64() || value.isDouble())
            return std::isfinite ((double) value);

        const auto text = value.toString().trim();
        return text.isNotEmpty() && text.containsOnly ("0123456789+-.eE") && std::isfinite (text.getDoubleValue());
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

//==============================================================================
OrvanLumbrelAudioProcessor::OrvanLumbrelAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "Parameters", createParameterLayout())
{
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
    layout.add (makeFloat (ParamID::delayMs,      "Delay",       Range (0.0f, 200.0f, 0.1f, 0.5f),   0.0f,   1, "ms"));

    return layout;
}

//==============================================================================
const juce::String OrvanLumbrelAudioProcessor::getName() const { return "OrvanLumbrel"; }

void OrvanLumbrelAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    detectorSampleRate = (float) std::max (sampleRate, 1.0);
    attackCoeff = std::exp (-1000.0f / (detectorSampleRate * attackMsInUse));
    releaseCoeff = std::exp (-1000.0f / (detectorSampleRate * releaseMsInUse));

    const auto maxBlock = (size_t) std::max (maximumExpectedSamplesPerBlock, 0);
    for (auto& out : varispeedOutput)
        out.resize (20 * maxBlock);

    semitoneSmoother.reset (sampleRate, 0.01);

    delayLines.resize ((size_t) std::max (getTotalNumOutputChannels(), 1));
    for (auto& ring : delayLines)
    {
        ring.resize (48000);
        std::fill (ring.begin(), ring.end(), 0.0f);
    }
    delayWritePosition = 0;

    orvan::TransferCurve nodes;
    {
        const juce::SpinLock::ScopedLockType lock (curveLock);
        if (curveNodes.empty())
            curveNodes = orvan::makeFlatCurve();
        nodes = curveNodes;
    }

    // Play the curve we hold at once, so a restored project sounds right before the window opens.
    std::array<float, curveTableSize> table {};
    orvan::buildCurveTable (nodes, table.data(), curveTableSize, curveTableSteps);
    publishCurveTable (table.data(), curveTableSize);
}

void OrvanLumbrelAudioProcessor::releaseResources() {}

void OrvanLumbrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = getTotalNumOutputChannels();
    const int n = buffer.getNumSamples();

    for (int ch = numInputs; ch < numOutputs; ++ch)
        buffer.clear (ch, 0, n);
}

//==============================================================================
double OrvanLumbrelAudioProcessor::getTailLengthSeconds() const
{
    return (double) apvts.getRawParameterValue (ParamID::delayMs)->load() * 0.001 + 0.1;
}

bool OrvanLumbrelAudioProcessor::acceptsMidi() const { return false; }
bool OrvanLumbrelAudioProcessor::producesMidi() const { return false; }
bool OrvanLumbrelAudioProcessor::isMidiEffect() const { return false; }

bool OrvanLumbrelAudioProcessor::hasEditor() const { return true; }

int OrvanLumbrelAudioProcessor::getNumPrograms() { return 1; }
int OrvanLumbrelAudioProcessor::getCurrentProgram() { return 0; }
void OrvanLumbrelAudioProcessor::setCurrentProgram (int) {}
const juce::String OrvanLumbrelAudioProcessor::getProgramName (int) { return {}; }
void OrvanLumbrelAudioProcessor::changeProgramName (int, const juce::String&) {}

bool OrvanLumbrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
void OrvanLumbrelAudioProcessor::publishCurveTable (const float* table, int count)
{
    if (table == nullptr || count <= 0)
        return;

    const int copied = std::min (count, curveTableSize);

    const juce::SpinLock::ScopedLockType lock (publishLock);
    auto* target = curveTables[curveTableToWrite];
    std::copy (table, table + copied, target);
    std::fill (target + copied, target + curveTableSize, table[copied - 1]);

    curveTableToWrite = activeCurveTable.exchange (curveTableToWrite | freshTableFlag, std::memory_order_acq_rel)
                        & ~freshTableFlag;
}

const float* OrvanLumbrelAudioProcessor::acquireCurveTable() noexcept
{
    if ((activeCurveTable.load (std::memory_order_acquire) & freshTableFlag) != 0)
        curveTableInUse = activeCurveTable.exchange (curveTableInUse, std::memory_order_acq_rel) & ~freshTableFlag;

    return curveTables[curveTableInUse];
}

void OrvanLumbrelAudioProcessor::setCurveNodes (const orvan::TransferCurve& nodes)
{
    const juce::SpinLock::ScopedLockType lock (curveLock);
    if (&nodes != &curveNodes)
        curveNodes = nodes;
}

orvan::TransferCurve OrvanLumbrelAudioProcessor::getCurveNodes() const
{
    const juce::SpinLock::ScopedLockType lock (curveLock);
    return curveNodes;
}

//==============================================================================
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

juce::ValueTree OrvanLumbrelAudioProcessor::withUsableParameterValues (const juce::ValueTree& restored) const
{
    // A damaged block may name a parameter twice, name unknown ones, hold text where a number
    // belongs or carry stray attributes; the framework would read such text as 0 and keep the
    // leftovers in the live tree, from where they travel on into every later save. Rebuild the
    // tree from what we can use: one entry per parameter (the last, as the framework would
    // take it) and the curve. A parameter without a usable entry counts as one the block does
    // not name, which the framework sets to its default.
    juce::ValueTree tree (restored.getType());

    if (restored.hasProperty ("curveNodes"))
        tree.setProperty ("curveNodes", restored.getProperty ("curveNodes"), nullptr);

    for (int i = 0; i < restored.getNumChildren(); ++i)
    {
        const auto child = restored.getChild (i);
        const auto id = child.getProperty ("id").toString();

        if (! child.hasType ("PARAM") || apvts.getParameter (id) == nullptr)
            continue;

        bool laterEntry = false;
        for (int j = i + 1; j < restored.getNumChildren() && ! laterEntry; ++j)
            laterEntry = restored.getChild (j).hasType ("PARAM") && restored.getChild (j).getProperty ("id").toString() == id;

        if (! laterEntry && isPlainNumber (child.getProperty ("value")))
            tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", child.getProperty ("value") } }), nullptr);
    }

    return tree;
}

std::unique_ptr<juce::XmlElement> OrvanLumbrelAudioProcessor::readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || ! xmlTextIsValidUtf8 (data, sizeInBytes))
        return {};

    return getXmlFromBinary (data, sizeInBytes);
}

void OrvanLumbrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (apvts.state.getType()))
        return;

    apvts.replaceState (withUsableParameterValues (juce::ValueTree::fromXml (*xml)));

    const auto text = apvts.state.getProperty ("curveNodes").toString();
    if (text.isEmpty())
        return;

    const auto parsed = juce::JSON::parse (text);
    if (! parsed.isArray())
        return;

    const auto nodes = orvan::curveFromVar (parsed);
    if (nodes.size() < 2)
        return;

    setCurveNodes (nodes);

    std::array<float, curveTableSize> table {};
    orvan::buildCurveTable (nodes, table.data(), curveTableSize, curveTableSteps);
    publishCurveTable (table.data(), curveTableSize);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvanLumbrelAudioProcessor();
}

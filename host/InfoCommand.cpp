/*
 * Prints what a host learns about a bundle in two stages. First comes the scan description from
 * PluginLoader::describe. Then, from an instance loaded at 48 kHz with 512-sample blocks, come its
 * buses, a table of tried layouts, MIDI, programs, latency, tail and every parameter. A failure at
 * either stage ends with exit code 1 after the lines already printed. The layout in use is saved
 * before the layout probe and set back after it.
 */
#include "InfoCommand.h"

#include "PluginLoader.h"

#include <iostream>

namespace
{
    void print (const juce::String& text) { std::cout << text << std::endl; }

    // Shows the declared default and the current layout side by side, so a layout changed since
    // loading stands out.
    juce::String busText (juce::AudioProcessor::Bus& bus)
    {
        return "\"" + bus.getName() + "\" " + bus.getDefaultLayout().getDescription()
               + (bus.isEnabledByDefault() ? ", enabled by default" : ", disabled by default")
               + ", now " + bus.getCurrentLayout().getDescription();
    }

    juce::String setName (const juce::AudioChannelSet& set)
    {
        // VST3 has no disabled arrangement: JUCE's host deactivates the bus instead.
        return set.isDisabled() ? juce::String ("Disabled") : set.getDescription();
    }

    // Builds one input and one output bus only, so a plug-in with more buses is asked about this
    // two-bus layout as it stands.
    juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    }
} // namespace

int InfoCommand::run (const HostCommandLine& args)
{
    // Exactly one positional, the bundle, is allowed, and no options besides the global flags.
    if (args.getPositionals().size() != 1 || ! args.findUnknown ({}).isEmpty())
    {
        std::cerr << "usage: OrvanHost info <bundle.vst3>" << std::endl;
        return 2;
    }

    const auto bundle = PluginLoader::resolveBundle (args.getPositional (0));
    juce::String error;
    juce::PluginDescription d;

    if (! PluginLoader::describe (bundle, d, error))
    {
        std::cerr << "error: " << error << std::endl;
        return 1;
    }

    print ("Bundle:        " + bundle.getFullPathName());
    print ("Name:          " + d.name);
    print ("Manufacturer:  " + d.manufacturerName);
    print ("Version:       " + d.version);
    print ("Category:      " + d.category);
    print ("Format:        " + d.pluginFormatName + (d.isInstrument ? " instrument" : " effect"));
    print ("UID:           " + juce::String::toHexString (d.uniqueId) + " (deprecated "
           + juce::String::toHexString (d.deprecatedUid) + ")");
    print ("Identifier:    " + d.createIdentifierString());
    print ("Channels:      " + juce::String (d.numInputChannels) + " in, " + juce::String (d.numOutputChannels) + " out");

    // If loading fails after a successful describe, the command still exits with 1, with the
    // description already printed.
    auto instance = PluginLoader::load (bundle, 48000.0, 512, error);
    if (instance == nullptr)
    {
        std::cerr << "error: " << error << std::endl;
        return 1;
    }

    print ("");
    print ("Buses:");
    for (int i = 0; i < instance->getBusCount (true); ++i)
        print ("  in  " + juce::String (i) + ": " + busText (*instance->getBus (true, i)));
    for (int i = 0; i < instance->getBusCount (false); ++i)
        print ("  out " + juce::String (i) + ": " + busText (*instance->getBus (false, i)));

    print ("Layouts (input -> output):");
    // Every input set is tried against mono and stereo outputs; a disabled output is skipped,
    // which gives six rows.
    const juce::AudioChannelSet sets[] = { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::mono(),
                                           juce::AudioChannelSet::stereo() };
    // Restored after the probe, so the lines below describe the instance in the layout it was
    // loaded with.
    const auto original = instance->getBusesLayout();
    for (auto& in : sets)
        for (auto& out : sets)
            if (! out.isDisabled())
                print ("  " + setName (in).paddedRight (' ', 10) + " -> " + setName (out).paddedRight (' ', 8)
                       + (instance->checkBusesLayoutSupported (makeLayout (in, out)) ? "  supported" : "  refused"));
    instance->setBusesLayout (original);

    print ("");
    // Prints "in ", "out" or both, or "none" when the instance neither accepts nor produces MIDI.
    print ("MIDI:          " + juce::String (instance->acceptsMidi() ? "in " : "") + (instance->producesMidi() ? "out" : "")
           + (instance->acceptsMidi() || instance->producesMidi() ? "" : "none"));
    print ("Programs:      " + juce::String (instance->getNumPrograms()) + ", current \""
           + instance->getProgramName (instance->getCurrentProgram()) + "\"");
    print ("Latency:       " + juce::String (instance->getLatencySamples()) + " samples");
    print ("Tail:          " + juce::String (instance->getTailLengthSeconds(), 3) + " s");
    print ("Editor:        " + juce::String (instance->hasEditor() ? "yes" : "no"));
    print ("Double precision: " + juce::String (instance->supportsDoublePrecisionProcessing() ? "yes" : "no"));

    print ("");
    print ("Parameters (index | VST3 id | name | default normalised | text at default | steps | automatable):");
    const auto& parameters = instance->getParameters();
    for (auto* p : parameters)
    {
        juce::String id;
        // Only hosted parameters carry a VST3 id; for any other parameter, the column is left
        // empty.
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            id = hosted->getParameterID();

        // The text is taken at the default value, so the row shows what a fresh instance reports
        // for each parameter.
        const float defaultValue = p->getDefaultValue();
        print ("  " + juce::String (p->getParameterIndex()).paddedLeft (' ', 2) + " | " + id.paddedRight (' ', 10)
               + " | " + p->getName (64).paddedRight (' ', 14) + " | " + juce::String (defaultValue, 4)
               + " | " + p->getText (defaultValue, 64).paddedRight (' ', 10) + " | " + juce::String (p->getNumSteps())
               + " | " + (p->isAutomatable() ? "yes" : "no")
               + (p == instance->getBypassParameter() ? " | bypass" : ""));
    }

    return 0;
}

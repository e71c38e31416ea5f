/*
 * Finds and instantiates the plug-in in a .vst3 bundle through one JUCE VST3 format object that
 * all calls share. load runs describe first, so a missing bundle or a bundle without a plug-in
 * class is reported before any instance is attempted. Each failure leaves a message in error.
 */
#include "PluginLoader.h"

juce::VST3PluginFormat& PluginLoader::getFormat()
{
    // A function-local static, built on first use and kept for the life of the program.
    static juce::VST3PluginFormat format;
    return format;
}

juce::File PluginLoader::resolveBundle (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

bool PluginLoader::describe (const juce::File& bundle, juce::PluginDescription& result, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no such bundle: " + bundle.getFullPathName();
        return false;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    getFormat().findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        error = "the bundle offers no VST3 plug-in class: " + bundle.getFullPathName();
        return false;
    }

    result = *found.getFirst();
    return true;
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::load (const juce::File& bundle, double sampleRate,
                                                               int blockSize, juce::String& error)
{
    juce::PluginDescription description;
    if (! describe (bundle, description, error))
        return {};

    auto instance = getFormat().createInstanceFromDescription (description, sampleRate, blockSize, error);

    if (instance == nullptr && error.isEmpty())
        error = "the plug-in could not be instantiated";

    return instance;
}

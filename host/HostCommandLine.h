#pragma once

#include <juce_core/juce_core.h>

/** The host's arguments: a subcommand, positional arguments and --options.
    An option takes the next argument as its value (or "--name=value") unless it is a known flag;
    options may repeat (--param, --size). */
class HostCommandLine
{
public:
    HostCommandLine (int argc, const char* const* argv);

    const juce::String& getCommand() const noexcept             { return command; }
    const juce::StringArray& getPositionals() const noexcept    { return positionals; }
    juce::String getPositional (int index) const                { return positionals[index]; }

    bool has (const juce::String& option) const;
    juce::String getValue (const juce::String& option, const juce::String& fallback = {}) const;
    juce::StringArray getAll (const juce::String& option) const;
    int getInt (const juce::String& option, int fallback) const;
    double getDouble (const juce::String& option, double fallback) const;

    /** Options given that are not in the list; lets each subcommand reject typos. */
    juce::StringArray findUnknown (const juce::StringArray& known) const;

private:
    juce::String command;
    juce::StringArray positionals;
    juce::StringArray optionNames, optionValues; // parallel, in command-line order
};

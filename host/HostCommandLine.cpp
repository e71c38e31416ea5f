/*
 * Splits argv once, in the constructor, into a subcommand, positional arguments and two parallel
 * lists of option names and values; the query methods only read those lists. The first argument
 * that is not an option becomes the command, and later ones become positionals. getValue answers
 * with an option's last occurrence and getAll with every occurrence in order. The numeric getters
 * fall back only when the option is absent, not when its value fails to parse.
 */
#include "HostCommandLine.h"

namespace
{
    // Options that never take the next argument as their value; findUnknown also accepts them for
    // every subcommand.
    const juce::StringArray flags { "--help", "--quiet" };
}

HostCommandLine::HostCommandLine (int argc, const char* const* argv)
{
    // Starts at 1 to skip the program path.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg = juce::CharPointer_UTF8 (argv[i]);

        // A bare "--" is not treated as an option, so it becomes the command or a positional.
        if (arg.startsWith ("--") && arg.length() > 2)
        {
            if (arg.containsChar ('='))
            {
                optionNames.add (arg.upToFirstOccurrenceOf ("=", false, false));
                optionValues.add (arg.fromFirstOccurrenceOf ("=", false, false));
            }
            else if (flags.contains (arg) || i + 1 >= argc)
            {
                optionNames.add (arg);
                optionValues.add ({});
            }
            else
            {
                // Takes the next argument as the value even when it starts with "--": "--param
                // --quiet" gives --param the value "--quiet".
                optionNames.add (arg);
                optionValues.add (juce::CharPointer_UTF8 (argv[++i]));
            }
        }
        else if (command.isEmpty())
        {
            command = arg;
        }
        else
        {
            positionals.add (arg);
        }
    }
}

bool HostCommandLine::has (const juce::String& option) const
{
    return optionNames.contains (option);
}

juce::String HostCommandLine::getValue (const juce::String& option, const juce::String& fallback) const
{
    // Scans backwards so that a repeated option answers with its last value.
    for (int i = optionNames.size(); --i >= 0;)
        if (optionNames[i] == option)
            return optionValues[i];
    return fallback;
}

juce::StringArray HostCommandLine::getAll (const juce::String& option) const
{
    juce::StringArray result;
    for (int i = 0; i < optionNames.size(); ++i)
        if (optionNames[i] == option)
            result.add (optionValues[i]);
    return result;
}

int HostCommandLine::getInt (const juce::String& option, int fallback) const
{
    // has() only guards the fallback: an option given with an empty or non-numeric value yields 0,
    // not the fallback.
    return has (option) ? getValue (option).getIntValue() : fallback;
}

double HostCommandLine::getDouble (const juce::String& option, double fallback) const
{
    return has (option) ? getValue (option).getDoubleValue() : fallback;
}

juce::StringArray HostCommandLine::findUnknown (const juce::StringArray& known) const
{
    juce::StringArray unknown;
    // Flags are accepted everywhere; each unknown name is listed once, however often it was given.
    for (auto& name : optionNames)
        if (! known.contains (name) && ! flags.contains (name))
            unknown.addIfNotAlreadyThere (name);
    return unknown;
}

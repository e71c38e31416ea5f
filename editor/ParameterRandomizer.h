#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace orvan
{

/** Draws new values for a chosen set of parameters, grouped under headings.

    The group table is fixed for the randomiser's life: the settings panel keeps pointers to the
    entries' enabled flags, so nothing may add, remove or reorder groups or entries.
*/
class ParameterRandomizer final
{
public:
    /** One parameter that may be randomised. */
    struct Entry
    {
        juce::String paramID; // parameter ID in the tree
        juce::String label;   // text of the entry's toggle
        bool enabled;         // whether randomize draws a value for it
    };

    /** A heading with its entries, in drawing and display order. */
    struct Group
    {
        juce::String name;
        std::vector<Entry> entries;
    };

    /** Randomises parameters of the tree (which must outlive it) by the given table. */
    ParameterRandomizer (juce::AudioProcessorValueTreeState& parameterTree, std::vector<Group> groupTable);

    /** Randomises with a freshly, randomly seeded generator: every call starts an unrelated sequence. */
    void randomize();

    /** Draws one nextFloat per enabled entry whose parameter exists, in table order, and sets it as
        the parameter's normalised value (host notified, no gesture); then hands the same generator
        to onRandomize, whose draws continue the sequence. */
    void randomize (juce::Random& random);

    /** The editor's table: envelope, input range and pitch, every entry enabled. */
    static std::vector<Group> makeLumbrelGroups();

    //==============================================================================
    std::vector<Group> groups;                         // order of drawing and of display
    std::function<void (juce::Random&)> onRandomize;   // called after the parameters, same generator

private:
    juce::AudioProcessorValueTreeState& parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterRandomizer)
};

} // namespace orvan

#pragma once

#include "TransferCurveNode.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Reads the processor's saved state blocks: the framework's XML state block, refusing what
    its reader would mishandle and keeping only what the processor can use.

    Stateless after construction; any thread, but never the audio thread (it allocates).
*/
class ProcessorStateReader
{
public:
    /** parameterIds: the processor's parameters; stateType: the tag of its state tree. */
    ProcessorStateReader (juce::StringArray parameterIds, juce::Identifier stateType);

    /** The XML of a state block, or null when the block is not one the processor can read
        (the framework's reader, but refusing a null pointer, malformed UTF-8, references
        that would lead its parser past the end of the text and processing instructions that
        would keep it going round for ever first). */
    static std::unique_ptr<juce::XmlElement> readXml (const void* data, int sizeInBytes);

    /** The state tree to restore from a block, or an invalid tree when the block is unreadable
        or its root is not the state type (compared without regard to case, as the framework
        does; the tree keeps the block's spelling).

        The tree holds the curve text and one entry per known parameter: the block's last entry
        for it, when that holds a plain finite number. A damaged block may name a parameter
        twice, name unknown ones, hold text where a number belongs or carry stray attributes;
        the framework would read such text as 0 and keep the leftovers in the live tree, from
        where they would travel on into every later save. A parameter without a usable entry
        counts as one the block does not name, which the framework sets to its default.
    */
    juce::ValueTree read (const void* data, int sizeInBytes) const;

    /** The curve that a state tree carries in its "curveNodes" text: the nodes as stored when
        the text is a JSON array with at least two valid nodes (and no number with an exponent
        too long for the framework's reader), otherwise none. */
    static orvan::TransferCurve curveOf (const juce::ValueTree& state);

private:
    juce::ValueTree withUsableParameterValues (const juce::ValueTree& restored) const;

    juce::StringArray parameterIds;
    juce::Identifier stateType;
};

#include "ProcessorStateReader.h"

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
} // namespace

ProcessorStateReader::ProcessorStateReader (juce::StringArray ids, juce::Identifier type)
    : parameterIds (std::move (ids)), stateType (std::move (type))
{
}

std::unique_ptr<juce::XmlElement> ProcessorStateReader::readXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || ! xmlTextIsValidUtf8 (data, sizeInBytes))
        return {};

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}

juce::ValueTree ProcessorStateReader::read (const void* data, int sizeInBytes) const
{
    const auto xml = readXml (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateType))
        return {};

    return withUsableParameterValues (juce::ValueTree::fromXml (*xml));
}

juce::ValueTree ProcessorStateReader::withUsableParameterValues (const juce::ValueTree& restored) const
{
    juce::ValueTree tree (restored.getType());

    if (restored.hasProperty ("curveNodes"))
        tree.setProperty ("curveNodes", restored.getProperty ("curveNodes"), nullptr);

    for (int i = 0; i < restored.getNumChildren(); ++i)
    {
        const auto child = restored.getChild (i);
        const auto id = child.getProperty ("id").toString();

        if (! child.hasType ("PARAM") || ! parameterIds.contains (id))
            continue;

        // The framework takes the last of several entries.
        bool laterEntry = false;
        for (int j = i + 1; j < restored.getNumChildren() && ! laterEntry; ++j)
            laterEntry = restored.getChild (j).hasType ("PARAM") && restored.getChild (j).getProperty ("id").toString() == id;

        if (! laterEntry && isPlainNumber (child.getProperty ("value")))
            tree.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", child.getProperty ("value") } }), nullptr);
    }

    return tree;
}

orvan::TransferCurve ProcessorStateReader::curveOf (const juce::ValueTree& state)
{
    const auto text = state.getProperty ("curveNodes").toString();
    if (text.isEmpty())
        return {};

    const auto parsed = juce::JSON::parse (text);
    if (! parsed.isArray())
        return {};

    auto nodes = orvan::curveFromVar (parsed);
    if (nodes.size() < 2)
        return {};

    return nodes;
}

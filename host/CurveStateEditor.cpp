/*
 * Rewrites the curve text inside a hosted instance's state and checks that the plug-in took it.
 * The instance's state is parsed as the framework's XML block, and the text of its "IComponent"
 * element is base64-decoded into the plug-in's own block; that block's XML then gets a new
 * "curveNodes" attribute. The block is rebuilt, keeping any bytes that trailed it, encoded back
 * into the same element, and the whole state is restored. Reading the state again then shows
 * whether the curve held.
 */
#include "CurveStateEditor.h"

namespace
{
    // The first four bytes of the plug-in's block must hold this value for parseBlock to read it.
    constexpr juce::uint32 xmlBlockMagic = 0x21324356;

    /** The component's part of JUCE's host state, and the XML around it. */
    struct HostState
    {
        std::unique_ptr<juce::XmlElement> xml;
        // This points into xml, so it is valid only as long as xml lives.
        juce::XmlElement* component = nullptr;
        juce::MemoryBlock block;
    };

    bool readHostState (juce::AudioPluginInstance& instance, HostState& state)
    {
        juce::MemoryBlock data;
        instance.getStateInformation (data);
        state.xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
        if (state.xml == nullptr)
            return false;

        state.component = state.xml->getChildByName ("IComponent");
        // A decoded block of 9 bytes or fewer counts as unreadable.
        return state.component != nullptr && state.block.fromBase64Encoding (state.component->getAllSubText())
               && state.block.getSize() > 9;
    }

    std::unique_ptr<juce::XmlElement> parseBlock (const juce::MemoryBlock& block, size_t& textLength)
    {
        const auto* bytes = static_cast<const juce::uint8*> (block.getData());
        if (juce::ByteOrder::littleEndianInt (bytes) != xmlBlockMagic)
            return {};

        // The stored length is capped at the bytes actually present: a 100-byte block that claims
        // 200 gives 92.
        textLength = juce::jmin ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 8);
        return juce::parseXML (juce::String::fromUTF8 ((const char*) bytes + 8, (int) textLength));
    }

    /** Same nodes as far as floats keep them (the plug-in stores single precision). */
    bool sameNodes (const juce::var& a, const juce::var& b)
    {
        if (! a.isArray() || ! b.isArray() || a.size() != b.size())
            return false;

        for (int n = 0; n < a.size(); ++n)
        {
            if (! a[n].isArray() || ! b[n].isArray() || a[n].size() != b[n].size())
                return false;

            for (int v = 0; v < a[n].size(); ++v)
                if (std::abs ((double) a[n][v] - (double) b[n][v]) > 1.0e-6)
                    return false;
        }
        return true;
    }
} // namespace

juce::StringArray CurveStateEditor::getShapes()
{
    return { "flat", "rising", "falling" };
}

juce::String CurveStateEditor::shapeText (const juce::String& shape)
{
    // Nodes as six numbers: x, y, incoming handle x, y, outgoing handle x, y.
    if (shape == "rising")
        return "[[0, 0, 0, 0, 0.33, 0.33], [1, 1, 0.66, 0.66, 1, 1]]";
    if (shape == "falling")
        return "[[0, 1, 0, 1, 0.33, 0.67], [1, 0, 0.66, 0.34, 1, 0]]";
    if (shape == "flat")
        return flatNodes (0.5);
    return {};
}

bool CurveStateEditor::applyShape (juce::AudioPluginInstance& instance, const juce::String& shape, juce::String& error)
{
    const auto nodes = shapeText (shape);
    if (nodes.isEmpty())
    {
        error = "unknown curve \"" + shape + "\"; shapes: " + getShapes().joinIntoString (", ");
        return false;
    }

    return applyNodes (instance, nodes, error);
}

juce::String CurveStateEditor::flatNodes (double y)
{
    // Nine decimals are used, so 0.5 becomes "0.500000000".
    const juce::String level (y, 9);
    return "[[0, " + level + ", 0, " + level + ", 0.33, " + level + "], [1, " + level + ", 0.66, " + level + ", 1, "
           + level + "]]";
}

bool CurveStateEditor::applyNodes (juce::AudioPluginInstance& instance, const juce::String& nodes, juce::String& error)
{
    HostState state;
    size_t textLength = 0;
    std::unique_ptr<juce::XmlElement> parameters;

    if (! readHostState (instance, state) || (parameters = parseBlock (state.block, textLength)) == nullptr
        || ! parameters->hasTagName ("Parameters"))
    {
        error = "the plug-in's state is not the expected XML block";
        return false;
    }

    parameters->setAttribute ("curveNodes", nodes);

    // The new XML block, followed by whatever the wrapper appended to the old one.
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*parameters, block);
    // This is the offset past the 8-byte header, the text and the one byte after it, where the
    // plug-in's own block ends.
    const size_t oldEnd = 8 + textLength + 1;
    if (state.block.getSize() > oldEnd)
        block.append (static_cast<const char*> (state.block.getData()) + oldEnd, state.block.getSize() - oldEnd);

    state.component->deleteAllTextElements();
    // component lies inside state.xml, so the new text goes out with the whole state below.
    state.component->addTextElement (block.toBase64Encoding());

    juce::MemoryBlock data;
    juce::AudioProcessor::copyXmlToBinary (*state.xml, data);
    instance.setStateInformation (data.getData(), (int) data.getSize());

    // An unreadable state gives an empty text, which parses to no array and so fails the check.
    if (! sameNodes (juce::JSON::parse (readCurveText (instance)), juce::JSON::parse (nodes)))
    {
        error = "the plug-in did not take the curve";
        return false;
    }
    return true;
}

juce::String CurveStateEditor::readCurveText (juce::AudioPluginInstance& instance)
{
    HostState state;
    size_t textLength = 0;
    if (! readHostState (instance, state))
        return {};

    const auto parameters = parseBlock (state.block, textLength);
    return parameters != nullptr ? parameters->getStringAttribute ("curveNodes") : juce::String();
}

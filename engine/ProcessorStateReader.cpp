#include "ProcessorStateReader.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    /** The XML text of a state block as the framework's parser sees it: up to its length or its
        first zero byte. Empty when the framework refuses the header anyway. */
    struct XmlText
    {
        const char* begin = nullptr;
        const char* end = nullptr;
    };

    XmlText xmlTextOf (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8)
            return {};

        const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        if (length <= 0)
            return {};

        const auto* text = static_cast<const char*> (data) + 8;
        const auto size = (size_t) std::min (sizeInBytes - 8, length);
        const auto* nul = static_cast<const char*> (std::memchr (text, 0, size));
        return { text, nul != nullptr ? nul : text + size };
    }

    /** True when the text is well-formed UTF-8. The framework's XML reader runs past the end of
        its buffer on some malformed UTF-8, so such a block is refused before it gets there. */
    bool isValidUtf8 (XmlText text)
    {
        return juce::CharPointer_UTF8::isValidString (text.begin, (int) (text.end - text.begin));
    }

    /** True when no processing instruction ("<?...?>") follows the start of the root element.
        Inside an element, JUCE 7.0.5's parser skips one as white space, then goes back to it to
        read the text after it, and skips it again, for ever. The framework's writer writes only
        the declaration in front. */
    bool noInstructionInsideTheRoot (XmlText text)
    {
        // Past the declaration, comments and anything else in front of the root's start tag.
        auto* p = std::find (text.begin, text.end, '<');
        while (p != text.end && p + 1 != text.end && (p[1] == '?' || p[1] == '!'))
            p = std::find (p + 1, text.end, '<');

        const char instruction[] = "<?";
        return std::search (p, text.end, instruction, instruction + 2) == text.end;
    }

    /** True when no reference in the XML text of a state block can lead the framework's XML
        reader past the end of the text. JUCE 7.0.5's reader steps over the character that ends
        a hexadecimal reference's digits, even when that is the text's terminating zero ("&#xD"
        at the end); and it parses the expansion of any named reference other than the five
        predefined ones (the name itself, or a DTD's value) as markup when that starts with '<',
        a string that ends inside such a reference if the name does ("&<a>&#x41;"). The
        framework's writer writes neither kind, so such a block is refused. */
    bool referencesEndWithinTheText (XmlText text)
    {
        const char* const end = text.end;

        const auto startsWith = [end] (const char* p, const char* word)
        {
            for (; *word != 0; ++p, ++word)
                if (p == end || juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) *p) != (juce::juce_wchar) *word)
                    return false;
            return true;
        };

        for (const auto* p = std::find (text.begin, end, '&'); p != end; p = std::find (p + 1, end, '&'))
        {
            if (startsWith (p, "&#x"))
            {
                // The reader takes up to eight digits, then steps over whatever stops them.
                const auto* digit = p + 3;
                for (int n = 0; n < 8 && digit != end && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *digit) >= 0; ++n)
                    ++digit;

                if (digit == end)
                    return false;
            }
            else if (! startsWith (p, "&#") && ! startsWith (p, "&amp;") && ! startsWith (p, "&quot;")
                     && ! startsWith (p, "&apos;") && ! startsWith (p, "&lt;") && ! startsWith (p, "&gt;"))
            {
                return false;
            }
        }

        return true;
    }

    /** A stored parameter value as the framework would read it, when it is a plain finite number. */
    bool isPlainNumber (const juce::var& value)
    {
        if (value.isInt() || value.isInt64() || value.isDouble())
            return std::isfinite ((double) value);

        const auto text = value.toString().trim();
        return text.isNotEmpty() && text.containsOnly ("0123456789+-.eE") && ! orvan::hasOverlongExponent (text)
            && std::isfinite (text.getDoubleValue());
    }
} // namespace

ProcessorStateReader::ProcessorStateReader (juce::StringArray ids, juce::Identifier type)
    : parameterIds (std::move (ids)), stateType (std::move (type))
{
}

std::unique_ptr<juce::XmlElement> ProcessorStateReader::readXml (const void* data, int sizeInBytes)
{
    if (data == nullptr)
        return {};

    // Texts that would send the framework's parser past their end, or round for ever.
    const auto text = xmlTextOf (data, sizeInBytes);
    if (! isValidUtf8 (text) || ! referencesEndWithinTheText (text) || ! noInstructionInsideTheRoot (text))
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
    if (text.isEmpty() || orvan::hasOverlongExponent (text))
        return {};

    const auto parsed = juce::JSON::parse (text);
    if (! parsed.isArray())
        return {};

    auto nodes = orvan::curveFromVar (parsed);
    if (nodes.size() < 2)
        return {};

    return nodes;
}

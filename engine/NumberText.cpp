#include "NumberText.h"

namespace orvan
{
bool hasOverlongExponent (const juce::String& text)
{
    constexpr int longestExponent = 4; // digits after the leading zeros
    juce::juce_wchar quote = 0;        // the string's quote while inside one
    juce::juce_wchar previous = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); previous = *p, ++p)
    {
        const auto c = *p;

        if (quote != 0)
        {
            if (c == '\\' && ! (p + 1).isEmpty())
                ++p; // an escaped character never ends the string
            else if (c == quote)
                quote = 0;
            continue;
        }

        if (c == '"' || c == '\'')
        {
            quote = c;
            continue;
        }

        // The reader takes an exponent only straight after a number's digits or its point.
        if ((c != 'e' && c != 'E') || ! (juce::CharacterFunctions::isDigit (previous) || previous == '.'))
            continue;

        auto digits = p + 1;
        if (*digits == '+' || *digits == '-')
            ++digits;
        while (*digits == '0')
            ++digits;

        int count = 0;
        for (; digits.isDigit(); ++digits)
            if (++count > longestExponent)
                return true;
    }

    return false;
}
} // namespace orvan

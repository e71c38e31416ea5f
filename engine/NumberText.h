#pragma once

#include <juce_core/juce_core.h>

namespace orvan
{
/** True when a number in the text (a JSON text, or a single number) has an exponent of more
    than four digits after its leading zeros. The framework's number reader gathers an exponent
    in an int, which overflows past nine digits; no float needs more than three, so such a
    number can only come from a damaged text. Quoted strings are passed over: a name may hold
    anything. */
bool hasOverlongExponent (const juce::String& text);
} // namespace orvan

/*
 * Turns "id=value" text into a normalised parameter change. apply splits the text, find resolves
 * the key, toNormalised converts the value, and setValueNotifyingHost sends the result so the host
 * hears the edit. A key matches a parameter by name first, then by its JUCE or VST3 id. A value is
 * tried as a normalised "Nn" first, then as a step text or an index, and last as a number passed
 * to the parameter's own text parser.
 */
#include "ParameterAssignment.h"

namespace
{
    // Discrete parameters with this many steps or fewer are offered by their value texts.
    constexpr int maxListedSteps = 64;

    // Allows only characters of decimal or exponent notation and needs at least one digit; it does
    // not check their order and leaves the actual parse to the caller.
    bool isPlainNumber (const juce::String& text)
    {
        return text.isNotEmpty() && text.containsOnly ("0123456789+-.eE")
               && text.containsAnyOf ("0123456789");
    }

    // Lists each step's text for discrete parameters with 2 to 64 steps; with 3 steps, the texts
    // are read at 0, 0.5 and 1. Any other parameter gets an empty list, so toNormalised goes
    // straight to numbers.
    juce::StringArray stepTexts (juce::AudioProcessorParameter& parameter)
    {
        juce::StringArray texts;
        const int steps = parameter.getNumSteps();

        if (! parameter.isDiscrete() || steps < 2 || steps > maxListedSteps)
            return texts;

        for (int i = 0; i < steps; ++i)
            texts.add (parameter.getText ((float) i / (float) (steps - 1), 1024));

        return texts;
    }
} // namespace

juce::String ParameterAssignment::vst3IdForJuceId (const juce::String& juceParameterId)
{
    // The wrapper hashes the ID and clears the top bit (some hosts dislike negative IDs).
    const auto hash = (juce::uint32) juceParameterId.hashCode() & 0x7fffffffu;
    // find compares this decimal text with a hosted parameter's id.
    return juce::String (hash);
}

juce::AudioProcessorParameter* ParameterAssignment::find (juce::AudioProcessor& processor, const juce::String& key)
{
    // Hashed once up front, since any key might be a JUCE ID whose hashed form a hosted parameter
    // carries.
    const auto hashedId = vst3IdForJuceId (key);

    // Names win over ids and match case-insensitively, so a name that equals another parameter's
    // id picks the named parameter.
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (1024).equalsIgnoreCase (key))
            return parameter;

    for (auto* parameter : processor.getParameters())
    {
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (withId->getParameterID() == key || withId->getParameterID() == hashedId)
                return parameter;

        // Covers JUCE parameters that carry their JUCE ID directly rather than a hosted id.
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            if (withId->getParameterID() == key)
                return parameter;
    }

    return nullptr;
}

bool ParameterAssignment::toNormalised (juce::AudioProcessorParameter& parameter, const juce::String& valueText,
                                        float& normalised, juce::String& error)
{
    const auto text = valueText.trim();

    // Tracing "0.5n": the n is dropped, 0.5 lies within 0..1, and it is used as it is. A word
    // ending in n is not numeric, so it goes on to the text lookup.
    if (text.endsWithIgnoreCase ("n") && isPlainNumber (text.dropLastCharacters (1)))
    {
        const auto value = text.dropLastCharacters (1).getFloatValue();
        if (value < 0.0f || value > 1.0f)
        {
            error = "normalised value out of 0..1: " + text;
            return false;
        }
        normalised = value;
        return true;
    }

    const auto texts = stepTexts (parameter);
    if (! texts.isEmpty())
    {
        // Case-insensitive match of a step text: with 3 texts, the second gives 1 / 2 = 0.5.
        const int index = texts.indexOf (text, true);
        if (index >= 0)
        {
            normalised = (float) index / (float) (texts.size() - 1);
            return true;
        }

        // An index for a choice whose texts are words, e.g. 2 for the third choice.
        if (text.containsOnly ("0123456789") && ! isPlainNumber (texts[0]))
        {
            // Only taken when the step texts are not numbers themselves. If the steps read "1",
            // "2" and "4", then "2" matches as text above, and a number not among them is parsed
            // as a value below, never as an index.
            const int choice = text.getIntValue();
            if (choice >= texts.size())
            {
                error = "choice index " + text + " out of range 0.." + juce::String (texts.size() - 1);
                return false;
            }
            normalised = (float) choice / (float) (texts.size() - 1);
            return true;
        }

        // A number that is not in the list falls through to the number parse below; words are
        // refused, with the valid choices listed.
        if (! isPlainNumber (text.upToFirstOccurrenceOf (" ", false, false)))
        {
            error = "\"" + text + "\" is none of: " + texts.joinIntoString (", ");
            return false;
        }
    }

    // Only the part before the first space must be numeric, so a unit as in "250 ms" can reach
    // getValueForText.
    if (! isPlainNumber (text.upToFirstOccurrenceOf (" ", false, false)))
    {
        error = "not a number: \"" + text + "\"";
        return false;
    }

    // Clamped to 0..1, whatever the parser returns.
    normalised = juce::jlimit (0.0f, 1.0f, parameter.getValueForText (text));
    return true;
}

bool ParameterAssignment::apply (juce::AudioProcessor& processor, const juce::String& assignment, juce::String& error)
{
    if (! assignment.containsChar ('='))
    {
        error = "expected id=value, got \"" + assignment + "\"";
        return false;
    }

    // Splits at the first '=', so the value may contain '=' itself.
    const auto key = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = assignment.fromFirstOccurrenceOf ("=", false, false).trim();

    auto* parameter = find (processor, key);
    if (parameter == nullptr)
    {
        error = "no parameter named or with the ID \"" + key + "\"";
        return false;
    }

    float normalised = 0.0f;
    if (! toNormalised (*parameter, value, normalised, error))
    {
        // Prefixes the key to toNormalised's message so the user sees which assignment failed.
        error = key + ": " + error;
        return false;
    }

    parameter->setValueNotifyingHost (normalised);
    return true;
}

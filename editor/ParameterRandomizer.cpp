/*
 * Sets each enabled entry of a fixed group table to a uniformly drawn normalised value, in table
 * order, then passes the same generator to onRandomize so its draws continue one sequence.
 */
#include "ParameterRandomizer.h"

#include "ParameterIDs.h"

namespace orvan
{

ParameterRandomizer::ParameterRandomizer (juce::AudioProcessorValueTreeState& parameterTree,
                                          std::vector<Group> groupTable)
    : groups (std::move (groupTable)),
      parameters (parameterTree)
{
}

void ParameterRandomizer::randomize()
{
    juce::Random random; // the default constructor seeds randomly
    randomize (random);
}

void ParameterRandomizer::randomize (juce::Random& random)
{
    for (const auto& group : groups)
    {
        for (const auto& entry : group.entries)
        {
            // A disabled entry takes no draw, so toggling one shifts every later entry's value
            // from a seeded generator.
            if (! entry.enabled)
                continue;

            // An unknown ID is skipped without consuming a draw, like a disabled entry.
            if (auto* parameter = parameters.getParameter (entry.paramID))
                parameter->setValueNotifyingHost (random.nextFloat());
        }
    }

    // Runs after all parameters are set: with two entries drawn, its first draw is the third
    // nextFloat.
    if (onRandomize)
        onRandomize (random);
}

std::vector<ParameterRandomizer::Group> ParameterRandomizer::makeLumbrelGroups()
{
    // This order fixes the order of drawing; every entry starts enabled.
    return {
        { "ENVELOPE",    { { ParamID::attackMs,     "Attack",     true },
                           { ParamID::releaseMs,    "Release",    true } } },
        { "INPUT RANGE", { { ParamID::inputMinDb,   "Input Min",  true },
                           { ParamID::inputMaxDb,   "Input Max",  true } } },
        { "PITCH",       { { ParamID::pitchMode,    "Mode",       true },
                           { ParamID::pitchRangeSt, "Range",      true },
                           { ParamID::grainSizeMs,  "Grain Size", true } } },
    };
}

} // namespace orvan

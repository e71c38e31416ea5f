#pragma once

// Framework headers only: the unit tests and the end-to-end tests (the host's JUCE) both use it.

#include <juce_audio_processors/juce_audio_processors.h>

namespace testing_helpers
{
/** One main input bus and one main output bus with these channel sets. */
inline juce::AudioProcessor::BusesLayout busesLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace testing_helpers

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <stdexcept>

namespace testing_helpers
{
/** Sets a parameter in its own units (ms, dB, semitones, a choice's index), as a host's
    automation does: as a normalised value, with the host told. */
inline void setParameter (juce::RangedAudioParameter& parameter, float value)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

/** The same for the processor's parameter with this ID; an unknown ID fails the test. */
inline void setParameter (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getParameterID() == id)
            return setParameter (*ranged, value);

    throw std::invalid_argument ("no parameter " + id.toStdString());
}
} // namespace testing_helpers

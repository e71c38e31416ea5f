#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_helpers
{
/** The label a slider makes for its text box, or nullptr when it has none. */
inline juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

/** What the slider's text box shows. */
inline juce::String shownText (juce::Slider& slider)
{
    const auto* box = textBoxOf (slider);
    return box != nullptr ? box->getText() : juce::String ("(no text box)");
}
} // namespace testing_helpers

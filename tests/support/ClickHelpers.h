#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
    // The framework's own message pump (defined in juce_events for every platform), used here because
    // JUCE_MODAL_LOOPS_PERMITTED=0 removes runDispatchLoopUntil.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace testing_helpers
{
    /** Clicks a button the way a press does: triggerClick posts the click, then the queue is drained,
        so toggling, onClick and enablement checks all run through the framework's own path. */
    inline void click (juce::Button& button)
    {
        button.triggerClick();

        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }
} // namespace testing_helpers

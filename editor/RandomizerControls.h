#pragma once

#include "DieButton.h"
#include "ParameterRandomizer.h"
#include "RandomSettingsPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace orvan
{

/** A strip of three buttons: reset, randomise (a die) and a gear that opens the options panel.

    The panel belongs to the strip but is shown as a child of the strip's parent, above the strip,
    so that it can overlap the rest of the window.
*/
class RandomizerControls final : public juce::Component
{
public:
    /** The randomiser must outlive the strip; resetCallback (may be empty) runs on "Reset". */
    RandomizerControls (ParameterRandomizer& randomizerToUse, std::function<void()> resetCallback);
    ~RandomizerControls() override;

    void resized() override;

private:
    /** Hides the panel when it is visible; otherwise shows it in the parent, right-aligned with
        the gear, 5 px above the strip and at least 5 px from the parent's left and top edges. */
    void toggleSettingsPanel();

    ParameterRandomizer& randomizer;
    std::function<void()> onReset;
    juce::TextButton resetButton;
    DieButton randomizeButton;
    juce::TextButton optionsButton;
    std::unique_ptr<RandomSettingsPanel> settingsPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomizerControls)
};

} // namespace orvan

#pragma once

#include "ParameterRandomizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace orvan
{

/** The randomiser's options: one toggle per entry, two columns under each group heading, and a
    close button. Its size follows from the group table; the owner places it. */
class RandomSettingsPanel final : public juce::Component
{
public:
    /** Makes one toggle per entry of the randomiser (which must outlive the panel) and sizes itself. */
    RandomSettingsPanel (ParameterRandomizer& randomizerToEdit, const juce::String& titleText);
    ~RandomSettingsPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** Vertical distance from one group's first toggle row to the next group's, in pixels. */
    int groupStep (const ParameterRandomizer::Group& group) const noexcept;

    ParameterRandomizer& randomizer;
    juce::String title;
    juce::TextButton closeButton;
    std::vector<std::unique_ptr<juce::ToggleButton>> toggles; // one per entry, in table order

    static constexpr int panelWidth = 260;
    static constexpr int rowHeight = 24;
    static constexpr int groupGap = 12;               // extra space after each group

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomSettingsPanel)
};

} // namespace orvan

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window the host shows an editor in: no title bar, near the screen's top left corner, at
    its content's size. The editor command and the idle floor open the same one. */
class EditorWindow final : public juce::DocumentWindow
{
public:
    /** Shows the content (not owned) and brings the window to the front. */
    explicit EditorWindow (juce::Component& content);
    ~EditorWindow() override;

private:
    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};

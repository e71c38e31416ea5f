/*
 * Shows a borrowed component in a window without a title bar at (20, 20) and detaches it before
 * the window is destroyed.
 */
#include "EditorWindow.h"

EditorWindow::EditorWindow (juce::Component& content)
    : juce::DocumentWindow ("OrvanLumbrel", juce::Colours::darkgrey, 0, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setContentNonOwned (&content, true);
    setTopLeftPosition (20, 20);
    setVisible (true);
    toFront (false);
}

EditorWindow::~EditorWindow()
{
    clearContentComponent();
}

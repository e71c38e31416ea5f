#pragma once

#include <juce_graphics/juce_graphics.h>

/** The X display as the host needs it: Xlib set up for JUCE's threads, and screen grabs.
    A hosted editor draws into the plug-in's own embedded X window, which a component snapshot
    cannot see, so the host reads the pixels back from the X server. */
class X11Screen
{
public:
    /** Call first thing in main(), before JUCE opens the display: enables Xlib's thread support
        and installs an error handler that ignores errors (with no window manager running, Xlib
        would otherwise exit on harmless ones such as BadAtom). */
    static void prepareProcess();

    static bool isDisplayAvailable();

    /** The pixels of an area of the root window, in screen coordinates; invalid on failure. */
    static juce::Image grab (juce::Rectangle<int> screenArea);
};

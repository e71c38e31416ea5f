#pragma once

#include "EditorCpuMeter.h"
#include "HostCommandLine.h"

#include <optional>

/** `idle-floor WxH SECONDS`: opens the window the editor command shows an editor in, with an
    empty hosted view of that size in it (EmptyHostedView), lets it paint, and prints what the
    process costs over SECONDS of message dispatch with nothing changing. No plug-in is loaded:
    this is the floor that `editor --idle-cpu` holds the editor against. It runs in a process of
    its own because a loaded plug-in whose editor is closed keeps a message thread of its own
    polling every millisecond, which would count in the floor and not in the open editor. */
class IdleFloorCommand
{
public:
    static int run (const HostCommandLine& args);

    /** Runs the command in a child process of this program on the same display, keeping this
        process's message loop going meanwhile (unmeasured); nothing, with error set, on failure. */
    static std::optional<EditorCpuMeter::Result> measureInChildProcess (int width, int height, double seconds,
                                                                        juce::String& error);
};

#pragma once

#include "HostCommandLine.h"

/** `editor <bundle> <out.png> [--size WxH ...] [--nan-automation ID[,ID...]]`: opens the plug-in's
    editor in a real X window, grabs it from the screen and saves PNGs; fails when no editor opens
    or the grab is blank. With --nan-automation, process() meets NaN automation of those
    parameters on an audio thread while the message loop runs; fails when the loop locks up or
    does not drain, the plug-in stops answering, the host hears an edit, or the editor's look changes.
    With --restore-curve rising|falling, a state with that curve is restored while the editor is
    open; fails when the editor does not redraw or the plug-in's state loses the curve afterwards. */
class EditorCommand
{
public:
    static int run (const HostCommandLine& args);
};

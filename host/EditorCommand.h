#pragma once

#include "HostCommandLine.h"

/** `editor <bundle> <out.png> [--size WxH ...]`: opens the plug-in's editor in a real X window,
    grabs it from the screen and saves PNGs; fails when no editor opens or the grab is blank. */
class EditorCommand
{
public:
    static int run (const HostCommandLine& args);
};

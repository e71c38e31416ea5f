#pragma once

#include "HostCommandLine.h"

/** `render <bundle> <in.wav> <out.wav>` or `render <bundle> --generate KIND <out.wav>`:
    a WAV through the plug-in, with parameters set first. */
class RenderCommand
{
public:
    static int run (const HostCommandLine& args);
};

#pragma once

#include "HostCommandLine.h"

/** `stress <bundle>`: drives the plug-in the way careless or demanding hosts do and checks that
    nothing crashes and the output stays finite. */
class StressCommand
{
public:
    static int run (const HostCommandLine& args);
};

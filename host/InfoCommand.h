#pragma once

#include "HostCommandLine.h"

/** `info <bundle>`: what a host's scan and parameter view see. */
class InfoCommand
{
public:
    static int run (const HostCommandLine& args);
};

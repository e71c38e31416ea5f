#pragma once

#include "HostCommandLine.h"

/** `state <bundle>`: saves the plug-in's state through the VST3 state calls, restores it into
    a fresh instance and compares every parameter; can write the state to or read it from a file. */
class StateCommand
{
public:
    static int run (const HostCommandLine& args);
};

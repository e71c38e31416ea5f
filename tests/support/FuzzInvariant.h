#pragma once

#include <cstdio>

namespace testing_helpers
{
/** Stops a fuzz target on a broken invariant, saying which: libFuzzer keeps the input. */
[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "invariant broken: %s\n", what);
    __builtin_trap();
}
} // namespace testing_helpers

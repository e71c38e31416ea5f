#pragma once

#include <juce_core/juce_core.h>

namespace testing_helpers
{
/** Takes `count` draws from the generator and forgets them. */
inline void skipDraws (juce::Random& random, int count)
{
    for (int i = 0; i < count; ++i)
        (void) random.nextInt();
}

/** How many draws a generator seeded with `seed` has taken to reach the state of `now`, found
    by stepping a fresh one (every draw is one step); -1 beyond `limit`. */
inline int drawsSince (juce::int64 seed, const juce::Random& now, int limit = 64)
{
    juce::Random fresh (seed);
    for (int draws = 0; draws <= limit; ++draws)
    {
        if (fresh.getSeed() == now.getSeed())
            return draws;
        (void) fresh.nextInt();
    }
    return -1;
}
} // namespace testing_helpers

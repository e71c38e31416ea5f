#pragma once

#include "TransferCurveNode.h"

#include <juce_core/juce_core.h>

#include <atomic>

/** Hands curve tables from the threads that build them to the audio thread, without a lock
    on the audio thread's side.

    A triple buffer: a publication never writes the table that the audio thread is playing,
    however many publications fall within one block, and the audio thread always picks up
    the newest one.
*/
class CurveTableHandover
{
public:
    static constexpr int tableSize = orvan::curveTableSize; /**< entries of every table */

    /** Makes a new table the one that the next acquire() returns.

        Copies min (count, tableSize) entries. A count from 1 to tableSize - 1 fills the
        remaining entries with the last entry given, so a short table never leaves stale values
        behind; a null table or a count <= 0 publishes nothing. Allocation-free and lock-free
        towards the audio thread; publications from different threads are serialised among
        themselves.
    */
    void publish (const float* table, int count);

    /** Audio thread only: the table to use for this block. Picks up the newest publication, if
        any, with one atomic load (and one exchange when a new table is waiting). Before the
        first publication every entry is 0. */
    const float* acquire() noexcept;

private:
    // activeCurveTable holds the index of the table handed over last, plus freshTableFlag
    // while the audio thread has not taken it yet.
    static constexpr int freshTableFlag = 4;

    float curveTables[3][tableSize] {};
    std::atomic<int> activeCurveTable { 2 };
    int curveTableInUse = 0;        // audio thread only
    int curveTableToWrite = 1;      // publishers only, under publishLock
    juce::SpinLock publishLock;     // serialises publishers; never taken by the audio thread
};

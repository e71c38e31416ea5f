/*
 * Publishers fill their spare table under the spin lock and exchange its index, flagged fresh,
 * into the shared atomic, taking back the old index as their next spare; acquire swaps tables only
 * when the flag is set.
 */
#include "CurveTableHandover.h"

#include <algorithm>

void CurveTableHandover::publish (const float* table, int count)
{
    if (table == nullptr || count <= 0)
        return;

    const int copied = std::min (count, tableSize);

    const juce::SpinLock::ScopedLockType lock (publishLock);
    auto* target = curveTables[curveTableToWrite];
    std::copy (table, table + copied, target);
    // With a count of 1, every entry becomes table[0].
    std::fill (target + copied, target + tableSize, table[copied - 1]);

    curveTableToWrite = activeCurveTable.exchange (curveTableToWrite | freshTableFlag, std::memory_order_acq_rel)
                        & ~freshTableFlag;
}

const float* CurveTableHandover::acquire() noexcept
{
    if ((activeCurveTable.load (std::memory_order_acquire) & freshTableFlag) != 0)
        curveTableInUse = activeCurveTable.exchange (curveTableInUse, std::memory_order_acq_rel) & ~freshTableFlag;

    return curveTables[curveTableInUse];
}

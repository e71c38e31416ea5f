#pragma once

#include "TransferCurveNode.h"

#include <array>
#include <vector>

namespace testing_helpers
{
using CurveTable = std::array<float, orvan::curveTableSize>;

/** A table that gives the same curve output at every level. */
inline CurveTable constantTable (float output)
{
    CurveTable table;
    table.fill (output);
    return table;
}

/** A straight rising table: level 0 gives output 0, level 1 output 1. */
inline CurveTable risingTable()
{
    CurveTable table;
    for (size_t j = 0; j < table.size(); ++j)
        table[j] = (float) j / (float) (table.size() - 1);
    return table;
}

/** The table the processor plays for a node list: its size, its Bezier steps. */
inline std::vector<float> tableOf (const orvan::TransferCurve& nodes)
{
    std::vector<float> table ((size_t) orvan::curveTableSize);
    orvan::buildCurveTable (nodes, table.data(), (int) table.size(), orvan::curveTableSteps);
    return table;
}
} // namespace testing_helpers

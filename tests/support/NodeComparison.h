#pragma once

#include "TransferCurveNode.h"

#include <cmath>
#include <ostream>

// In the nodes' own namespace, so that gtest's EXPECT_EQ and std::vector's == find them.
namespace orvan
{
/** Equal when all six coordinates are equal as floats. */
inline bool operator== (const TransferCurveNode& a, const TransferCurveNode& b)
{
    return a.x == b.x && a.y == b.y && a.inX == b.inX && a.inY == b.inY && a.outX == b.outX && a.outY == b.outY;
}

inline bool operator!= (const TransferCurveNode& a, const TransferCurveNode& b) { return ! (a == b); }

/** True when `read` is what a JSON text of `written` gives back: the same number of nodes and
    every finite coordinate the same float (JSON has no infinities or NaN: they are written as
    null, so they read back as something else). */
inline bool readsBackAsWritten (const TransferCurve& written, const TransferCurve& read)
{
    if (written.size() != read.size())
        return false;

    for (size_t i = 0; i < written.size(); ++i)
        for (auto field : { &TransferCurveNode::x, &TransferCurveNode::y, &TransferCurveNode::inX,
                            &TransferCurveNode::inY, &TransferCurveNode::outX, &TransferCurveNode::outY })
        {
            const float a = written[i].*field, b = read[i].*field;
            if (a != b && std::isfinite (a))
                return false;
        }

    return true;
}

inline void PrintTo (const TransferCurveNode& n, std::ostream* os)
{
    *os << "{" << n.x << ", " << n.y << ", " << n.inX << ", " << n.inY << ", " << n.outX << ", " << n.outY << "}";
}
} // namespace orvan

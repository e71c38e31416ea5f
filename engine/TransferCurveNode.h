#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace orvan
{

/** One node of the transfer curve, in the unit square of (normalised level, curve output).

    The handles are absolute coordinates, not offsets from the node. The segment from node a
    to node b is the cubic Bezier (a.x, a.y), (a.outX, a.outY), (b.inX, b.inY), (b.x, b.y).
*/
struct TransferCurveNode
{
    float x;    // normalised input level, 0..1
    float y;    // curve output, 0..1 (0.5 = no pitch change)
    float inX;  // incoming handle
    float inY;
    float outX; // outgoing handle
    float outY;
};

using TransferCurve = std::vector<TransferCurveNode>;

/** Entries of the curve table that the processor plays and the editor draws (x = j / 1023). */
inline constexpr int curveTableSize = 1024;

/** Bezier steps per segment when the processor or the editor builds that table. */
inline constexpr int curveTableSteps = 256;

/** Clamps to 0..1; a NaN becomes 0, so a broken value never reaches the curve or the pitch stage. */
inline float clampUnit (float v) noexcept { return v > 0.0f ? std::min (v, 1.0f) : 0.0f; }

/** Fills table[0 .. size-1] with the curve's output sampled at x = j / (size - 1).

    Every segment is sampled at stepsPerSegment + 1 points (steps clamped to 16..4096), the points
    are sorted by x and the table interpolates between them. A list of fewer than two nodes gives
    the identity line. With a null table or size <= 0 nothing is written; with size 1 the single
    entry is the curve's value at x = 0. Every entry lies within 0..1. Allocates: never call it on
    the audio thread.
*/
void buildCurveTable (const TransferCurve& nodes, float* table, int size, int stepsPerSegment);

/** The node text form as a var: an array of six-number arrays (floats widened to double). */
juce::var curveToVar (const TransferCurve& nodes);

/** JSON text of a node list, as the framework's writer makes it with its default options. */
juce::String curveToJson (const TransferCurve& nodes);

/** Reads the node text form from a parsed value. Elements that are not arrays of at least six
    values are skipped; the nodes are neither sorted nor clamped. A value that is not an array
    gives no nodes.
*/
TransferCurve curveFromVar (const juce::var& value);

} // namespace orvan

/*
 * Turns a node list into the sampled lookup table, and converts node lists to and from their text
 * form. buildCurveTable samples every cubic Bezier segment into points, sorts them by x, then
 * walks the sorted points once while it fills the table by linear interpolation. curveToVar writes
 * each node as six numbers in the order x, y, inX, inY, outX, outY, and curveFromVar reads them
 * back in that same order, so the two must change together.
 */
#include "TransferCurveNode.h"

#include <algorithm>

namespace orvan
{

namespace
{
    // A sampled point of a segment, already clamped to the unit square.
    struct CurvePoint
    {
        float x, y;
    };

    float bezier (float u, float t, float p0, float p1, float p2, float p3) noexcept
    {
        return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
    }
} // namespace

void buildCurveTable (const TransferCurve& nodes, float* table, int size, int stepsPerSegment)
{
    if (table == nullptr || size <= 0)
        return;

    // With one entry there is no x step; it stands for x = 0.
    const auto xAt = [size] (int j) { return size > 1 ? (float) j / (float) (size - 1) : 0.0f; };

    if (nodes.size() < 2)
    {
        for (int j = 0; j < size; ++j)
            table[j] = xAt (j);
        return;
    }

    // A request of 8 steps becomes 16 and one of 10000 becomes 4096; two nodes at 256 steps give
    // 257 points.
    const int steps = juce::jlimit (16, 4096, stepsPerSegment);
    const auto n = nodes.size();

    std::vector<CurvePoint> points;
    points.reserve ((size_t) steps * n + 8);

    for (size_t i = 1; i < n; ++i)
    {
        const auto& a = nodes[i - 1];
        const auto& b = nodes[i];

        for (int j = 0; j <= steps; ++j)
        {
            const float t = (float) j / (float) steps;
            const float u = 1.0f - t;
            points.push_back ({ clampUnit (bezier (u, t, a.x, a.outX, b.inX, b.x)),
                                clampUnit (bezier (u, t, a.y, a.outY, b.inY, b.y)) });
        }
    }

    // Handles can bend a segment back in x and segments can overlap, so the points are sorted
    // before the single forward pass below.
    std::sort (points.begin(), points.end(), [] (const CurvePoint& p, const CurvePoint& q) { return p.x < q.x; });

    const auto numPoints = points.size();
    size_t k = 0;

    for (int j = 0; j < size; ++j)
    {
        const float xj = xAt (j);

        // xj only grows, so k never moves back. An xj below the first point keeps k at 0, and the
        // clamped f then gives that point's y; an xj past the last point leaves k and k1 both on
        // that point.
        while (k + 1 < numPoints && xj > points[k + 1].x)
            ++k;

        const auto k1 = std::min (k + 1, numPoints - 1);
        const auto p0 = points[k];
        const auto p1 = points[k1];
        float y;

        if (p1.x - p0.x > 1.0e-6f)
        {
            const float f = juce::jlimit (0.0f, 1.0f, (xj - p0.x) / (p1.x - p0.x));
            y = (p1.y - p0.y) * f + p0.y;
        }
        else
        {
            y = std::max (p0.y, p1.y); // a vertical step takes its upper end
        }

        table[j] = clampUnit (y);
    }
}

juce::var curveToVar (const TransferCurve& nodes)
{
    juce::Array<juce::var> outer;
    outer.ensureStorageAllocated ((int) nodes.size());

    for (const auto& node : nodes)
    {
        juce::Array<juce::var> values;
        for (float v : { node.x, node.y, node.inX, node.inY, node.outX, node.outY })
            values.add ((double) v);
        outer.add (values);
    }

    return outer;
}

juce::String curveToJson (const TransferCurve& nodes)
{
    return juce::JSON::toString (curveToVar (nodes));
}

TransferCurve curveFromVar (const juce::var& value)
{
    TransferCurve nodes;

    const auto* elements = value.getArray();
    if (elements == nullptr)
        return nodes;

    nodes.reserve ((size_t) elements->size());

    for (const auto& element : *elements)
    {
        const auto* v = element.getArray();
        if (v == nullptr || v->size() < 6)
            continue;

        const auto at = [v] (int i) { return (float) (double) v->getReference (i); };
        nodes.push_back ({ at (0), at (1), at (2), at (3), at (4), at (5) });
    }

    return nodes;
}

} // namespace orvan

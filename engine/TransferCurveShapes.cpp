/*
 * Builds the fixed node lists the plug-in uses by itself, and a random list drawn from a
 * juce::Random. Every non-empty list starts at x = 0 and ends at x = 1. The random handles may
 * stray outside 0..1 in y, and buildCurveTable clamps them when it samples the curve.
 */
#include "TransferCurveShapes.h"

namespace orvan
{

TransferCurve makeFlatCurve()
{
    return { { 0.0f, 0.5f, 0.0f, 0.5f, 0.33f, 0.5f },
             { 1.0f, 0.5f, 0.66f, 0.5f, 1.0f, 0.5f } };
}

TransferCurve makeRisingCurve()
{
    return { { 0.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.0f },
             { 1.0f, 1.0f, 0.66f, 1.0f, 1.0f, 1.0f } };
}

TransferCurve makePresetCurve (int shapeIndex)
{
    switch (shapeIndex)
    {
        case 0: // Linear
            // All four control points lie on y = x, so the segment is exactly that line.
            return { { 0.0f, 0.0f, 0.0f, 0.0f, 0.33f, 0.33f },
                     { 1.0f, 1.0f, 0.66f, 0.66f, 1.0f, 1.0f } };
        case 1: // S-Curve
            return { { 0.0f, 0.0f, 0.0f, 0.0f, 0.4f, 0.0f },
                     { 0.5f, 0.5f, 0.3f, 0.5f, 0.7f, 0.5f },
                     { 1.0f, 1.0f, 0.6f, 1.0f, 1.0f, 1.0f } };
        case 2: // Inverted
            return { { 0.0f, 1.0f, 0.0f, 1.0f, 0.33f, 0.66f },
                     { 1.0f, 0.0f, 0.66f, 0.33f, 1.0f, 0.0f } };
        case 3: // Step
            // Output holds at 0.5 up to x = 0.45, then rises to 1 by x = 0.55.
            return { { 0.0f, 0.5f, 0.0f, 0.5f, 0.2f, 0.5f },
                     { 0.45f, 0.5f, 0.35f, 0.5f, 0.48f, 0.5f },
                     { 0.55f, 1.0f, 0.52f, 1.0f, 0.65f, 1.0f },
                     { 1.0f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f } };
        case 4: // Flat
            return makeFlatCurve();
        default:
            return {};
    }
}

TransferCurve makeRandomCurve (juce::Random& random)
{
    // One draw per r, in this order: a seeded generator reproduces the same curve.
    const auto r = [&random] { return random.nextFloat(); };

    TransferCurve curve;

    TransferCurveNode first {};
    first.x = 0.0f;
    first.y = r() * 0.3f;
    first.inX = 0.0f;
    first.inY = 0.0f;
    first.outX = r() * 0.15f + 0.2f;
    // This lies within 0.15 of first.y, so it can dip below 0 when first.y is small.
    first.outY = (r() - 0.5f) * 0.3f + first.y;
    curve.push_back (first);

    // nextInt (2) gives 0 or 1, so there are one or two middle nodes.
    const int middleCount = random.nextInt (2) + 1;
    for (int i = 0; i < middleCount; ++i)
    {
        TransferCurveNode node {};
        // The first middle node falls in 0.25..0.45 and a second one in 0.55..0.75, so the two
        // never cross.
        node.x = ((float) i * 0.3f + 0.25f) + r() * 0.2f;
        node.y = r() * 0.8f + 0.1f;
        node.inX = (node.x - 0.1f) - r() * 0.1f;
        node.inY = (r() - 0.5f) * 0.4f + node.y;
        node.outX = r() * 0.1f + (node.x + 0.1f);
        node.outY = (r() - 0.5f) * 0.4f + node.y;
        curve.push_back (node);
    }

    TransferCurveNode last {};
    last.x = 1.0f;
    last.y = r() * 0.3f + 0.7f;
    last.inX = 0.85f - r() * 0.1f;
    last.inY = (r() - 0.5f) * 0.3f + last.y;
    last.outX = 1.0f;
    last.outY = 1.0f;
    curve.push_back (last);

    return curve;
}

} // namespace orvan

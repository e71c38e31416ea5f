#pragma once

#include "TransferCurveNode.h"

#include <array>

/** One random curve worked out by hand rather than by the code under test.

    The draws are juce::Random (1234)'s first nineteen, printed once by a throwaway program; the
    nodes were worked from them with the curve's documented formulas (single precision, as
    bracketed) and written here as literals. Each float is printed to nine digits, so it reads
    back as the same float.
*/
namespace testing_helpers::workedRandomCurve
{
inline constexpr long long seed = 1234;

/** The nextFloat draws of the first node (y, outX, outY). */
inline constexpr std::array<float, 3> firstNodeDraws { 0.110543363f, 0.0152289346f, 0.823845983f };

/** The fourth draw, nextInt (2): 1, so two middle nodes. */
inline constexpr int middleCountDraw = 1;

/** The nextFloat draws of the two middle nodes (x, y, inX, inY, outX, outY each) and the last
    node (y, inX, inY). */
inline constexpr std::array<float, 15> laterDraws {
    0.617584169f, 0.745268941f, 0.758730114f, 0.831198215f, 0.68684113f, 0.815464497f,
    0.876076579f, 0.280617446f, 0.0434508845f, 0.134863615f, 0.0566557795f, 0.124881819f,
    0.839754462f, 0.389012873f, 0.394483924f,
};

inline constexpr int draws = 19;

/** {x, y, inX, inY, outX, outY}: e.g. the first node's y is 0.110543363 x 0.3 and its outY
    (0.823845983 - 0.5) x 0.3 + y; the first middle node's x is 0.25 + 0.617584169 x 0.2. */
inline const orvan::TransferCurve nodes {
    { 0.0f, 0.0331630111f, 0.0f, 0.0f, 0.202284336f, 0.130316809f },
    { 0.373516828f, 0.696215212f, 0.197643816f, 0.828694522f, 0.542200923f, 0.822401047f },
    { 0.725215316f, 0.324493974f, 0.620870233f, 0.178439423f, 0.83088094f, 0.174446687f },
    { 1.0f, 0.951926351f, 0.811098754f, 0.920271516f, 1.0f, 1.0f },
};
} // namespace testing_helpers::workedRandomCurve

#include "TransferCurveNode.h"

#include <gtest/gtest.h>

TEST (TransferCurveNode, SmokeFlat)
{
    std::vector<float> t (1024);
    orvan::buildCurveTable (orvan::makeFlatCurve(), t.data(), 1024, 256);
    EXPECT_FLOAT_EQ (t[0], 0.5f);
}

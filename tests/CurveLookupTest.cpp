#include "CurveLookup.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST (CurveLookupTest, InputRangeKeepsItsEndsApartAndRising)
{
    struct Case { float minDb, maxDb, lo, hi; };
    const Case cases[] = {
        { -60.0f, 0.0f, -60.0f, 0.0f },
        { -30.0f, -30.0f, -30.01f, -29.99f },
        { -20.0f, -40.0f, -40.01f, -19.99f },
        { -30.0f, -40.0f, -40.01f, -29.99f },
        { -30.0f, -29.995f, -30.005f, -29.99f }, // rising, but closer than the least span
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.minDb << " .. " << c.maxDb);
        CurveLookup lookup;
        lookup.setInputRange (c.minDb, c.maxDb);
        EXPECT_FLOAT_EQ (lookup.getLowDb(), c.lo);
        EXPECT_FLOAT_EQ (lookup.getHighDb(), c.hi);

        // The rule the window draws its axis by.
        const auto mapped = CurveLookup::mappedInputRange (c.minDb, c.maxDb);
        EXPECT_FLOAT_EQ (mapped.lowDb, c.lo);
        EXPECT_FLOAT_EQ (mapped.highDb, c.hi);
    }
}

TEST (CurveLookupTest, LevelsMapThroughTheInterpolatedTableOntoTheLimitedShift)
{
    // A step table: 0 below the middle, 1 from it on; -30 dB lands halfway between the two
    // middle entries of the -60 .. 0 dB range.
    std::array<float, orvan::curveTableSize> table;
    for (size_t j = 0; j < table.size(); ++j)
        table[j] = j < table.size() / 2 ? 0.0f : 1.0f;

    CurveLookup lookup;
    lookup.setInputRange (-60.0f, 0.0f);

    struct Case { float rangeSt, limitSt, levelDb, norm, curve, shift; };
    const Case cases[] = {
        { 12.0f, 24.0f, -90.0f, 0.0f, 0.0f, -12.0f }, // below the range
        { 12.0f, 24.0f, -30.0f, 0.5f, 0.5f, 0.0f },   // interpolated between 0 and 1
        { 12.0f, 24.0f, 6.0f, 1.0f, 1.0f, 12.0f },    // above the range
        { 48.0f, 24.0f, 0.0f, 1.0f, 1.0f, 24.0f },    // held at the limit
        { 48.0f, 48.0f, -60.0f, 0.0f, 0.0f, -48.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.levelDb << " dB, range " << c.rangeSt);
        lookup.setPitchRange (c.rangeSt, c.limitSt);

        std::vector<float> values { c.levelDb, c.levelDb };
        float norm = -1.0f, curve = -1.0f;
        const float sum = lookup.process (table.data(), values.data(), (int) values.size(), norm, curve);

        EXPECT_NEAR (norm, c.norm, 1.0e-6f);
        EXPECT_NEAR (curve, c.curve, 1.0e-3f);
        EXPECT_NEAR (values[1], c.shift, 0.03f);
        EXPECT_FLOAT_EQ (sum, values[0] + values[1]);
    }

    float norm = 0.25f, curve = 0.75f;
    EXPECT_EQ (lookup.process (table.data(), nullptr, 0, norm, curve), 0.0f);
    EXPECT_EQ (norm, 0.25f); // an empty run leaves the last values as they were
    EXPECT_EQ (curve, 0.75f);
}

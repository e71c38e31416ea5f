#include "CurveTableHandover.h"
#include "CurveTables.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
    class CurveTableHandoverTest : public ::testing::Test
    {
    protected:
        static constexpr int size = CurveTableHandover::tableSize;

        void publishConstant (float value)
        {
            const auto table = testing_helpers::constantTable (value);
            handover.publish (table.data(), size);
        }

        /** True when entries from .. size - 1 of the table all hold the value. */
        static bool holdsOnly (const float* table, float value, int from = 0)
        {
            for (int j = from; j < size; ++j)
                if (table[j] != value)
                    return false;
            return true;
        }

        CurveTableHandover handover;
    };
} // namespace

TEST_F (CurveTableHandoverTest, AcquireTakesTheNewestTableAndNoPublicationWritesTheOneHeld)
{
    EXPECT_TRUE (holdsOnly (handover.acquire(), 0.0f)); // nothing published yet

    publishConstant (0.1f);
    const float* held = handover.acquire();
    ASSERT_TRUE (holdsOnly (held, 0.1f));

    // More publications than there are tables, all within one block.
    for (int i = 1; i <= 5; ++i)
    {
        publishConstant (0.1f * (float) (i + 1));
        ASSERT_TRUE (holdsOnly (held, 0.1f)) << "publication " << i;
    }

    const float* next = handover.acquire();
    EXPECT_TRUE (holdsOnly (next, 0.6f));
    EXPECT_EQ (handover.acquire(), next); // nothing new: the same table again
}

TEST_F (CurveTableHandoverTest, ShortLongAndEmptyPublicationsAreDefined)
{
    publishConstant (0.3f);
    ASSERT_TRUE (holdsOnly (handover.acquire(), 0.3f));

    const float head[] = { 0.9f, 0.7f };
    handover.publish (nullptr, size);
    handover.publish (head, 0);
    handover.publish (head, -3);
    EXPECT_TRUE (holdsOnly (handover.acquire(), 0.3f)); // nothing published

    handover.publish (head, 2);
    const float* shortTable = handover.acquire();
    EXPECT_EQ (shortTable[0], 0.9f);
    EXPECT_TRUE (holdsOnly (shortTable, 0.7f, 1)); // the rest repeats the last entry given

    std::vector<float> longer ((size_t) size + 100, 0.25f);
    longer[(size_t) size - 1] = 0.5f;
    handover.publish (longer.data(), (int) longer.size());
    const float* longTable = handover.acquire();
    EXPECT_EQ (longTable[0], 0.25f);
    EXPECT_EQ (longTable[size - 1], 0.5f); // the first tableSize entries, no more
}

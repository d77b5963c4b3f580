/*
 * Runs a table of cases through the operations on a ten-zone damage set. Adding keeps every zone
 * between 0 and 1 but counts the whole amount in the total; reducing subtracts a step down to a
 * floor and leaves the total alone. Two more tests cover the maximum and zone indexes out of
 * range.
 */
#include "game/agents/ZoneValueSet.h"

#include <gtest/gtest.h>

namespace {

// Gives even zones a and odd zones b, so one set tests two starting values.
ZoneValueSet SetOf(float a, float b)
{
    ZoneValueSet set;
    for (int i = 0; i < ZoneValueSet::kZoneCount; ++i)
        set.zones[i] = i % 2 == 0 ? a : b;
    return set;
}

} // namespace

TEST(ZoneValueSet, OperationsKeepZonesInRangeAndCountTheTotal)
{
    struct Case {
        const char* what;
        ZoneValueSet start;
        int operation;   // 0 add to all, 1 reduce (x step, floor), 2 add to zone 3 of set 1
        float x;
        float floor;
        float even;      // zones 0, 2, ... after (zone 3 for operation 2)
        float odd;
        float total;
    };
    const Case cases[] = {
        {"0.8 + 0.5 stops at 1", SetOf(0.8f, 0.8f), 0, 0.5f, 0.0f, 1.0f, 1.0f, 0.5f},
        {"-0.3 on a fresh set stops at 0", ZoneValueSet(), 0, -0.3f, 0.0f, 0.0f, 0.0f, -0.3f},
        {"reduce leaves 0.15 and brings 0.3 to the floor", SetOf(0.15f, 0.3f), 1, 0.5f, 0.2f, 0.15f, 0.2f, 0.0f},
        {"reduce by a small step", SetOf(0.9f, 0.05f), 1, 0.1f, 0.05f, 0.8f, 0.05f, 0.0f},
        {"one zone of the second set", SetOf(0.8f, 0.8f), 2, 0.5f, 0.0f, 1.0f, 0.8f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Operation 2 works on the second set, so the first can show that it stayed untouched.
        ZoneValueSet sets[2] = {ZoneValueSet(), c.start};
        ZoneValueSet& set = c.operation == 2 ? sets[1] : sets[0];
        if (c.operation != 2)
            set = c.start;
        if (c.operation == 0)
            AddDamageValues(set, c.x);
        else if (c.operation == 1)
            ReduceDamageValues(set, c.x, c.floor);
        else
            AddDamageValue(sets, 1, 3, c.x);
        if (c.operation == 2) {
            EXPECT_FLOAT_EQ(set.zones[3], c.even);
            // Here the odd column holds the expected value of zone 2, a neighbour that must not
            // change.
            EXPECT_FLOAT_EQ(set.zones[2], c.odd);
            EXPECT_FLOAT_EQ(sets[0].total, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(set.zones[0], c.even);
            EXPECT_FLOAT_EQ(set.zones[1], c.odd);
        }
        EXPECT_FLOAT_EQ(set.total, c.total);
    }
}

TEST(ZoneValueSet, MaximumIsZeroWhenEveryZoneIsNegative)
{
    EXPECT_FLOAT_EQ(GetMaxDamageValue(SetOf(-0.5f, -0.1f)), 0.0f);
    EXPECT_FLOAT_EQ(GetMaxDamageValue(SetOf(-0.5f, 0.4f)), 0.4f);
}

TEST(ZoneValueSet, AZoneOutsideTheTenChangesNothing)
{
    ZoneValueSet set;
    // 10 and -1 lie just outside the valid indexes 0 to 9.
    AddDamageValue(&set, 0, 10, 0.5f);
    AddDamageValue(&set, 0, -1, 0.5f);
    EXPECT_FLOAT_EQ(set.total, 0.0f);
}

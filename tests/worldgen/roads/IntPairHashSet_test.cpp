/*
 * Pins down the probing, reuse and growth of IntPairHashSet, a table keyed by an ordered pair of
 * integers. Inserting takes a free or deleted slot, Clear turns used slots into deleted ones, and
 * a lookup passes over deleted slots until it meets a free one. The tests therefore watch Free()
 * and Capacity() as closely as the stored values.
 */
#include "worldgen/roads/IntPairHashSet.h"

#include <gtest/gtest.h>

namespace {

struct PairValue {
    int32_t road = 0;
    int32_t end = 0;
};

using PairSet = IntPairHashSet<PairValue>;

} // namespace

TEST(IntPairHashSet, KeysSharingAHomeSlotAreBothStored)
{
    PairSet set;
    bool inserted = false;
    set.FindOrInsert(3, 5, {1, 0}, inserted);
    EXPECT_TRUE(inserted);
    set.FindOrInsert(5, 3, {2, 1}, inserted);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(set.Capacity(), 32u);
    ASSERT_NE(set.Find(3, 5), nullptr);
    ASSERT_NE(set.Find(5, 3), nullptr);
    // Both key orders start at slot 6; the first key takes it and the second moves on to 7.
    EXPECT_EQ(set.IndexOf(set.Find(3, 5)), 6u);
    EXPECT_EQ(set.IndexOf(set.Find(5, 3)), 7u);
    EXPECT_EQ(set.Find(5, 3)->value.road, 2);
    EXPECT_EQ(set.Find(3, 3), nullptr);
    // Inserting a key already present is refused and keeps the old value, so road stays 1 and not
    // 9.
    EXPECT_FALSE(set.Insert({3, 5, {9, 9}}));
    EXPECT_EQ(set.Find(3, 5)->value.road, 1);
}

TEST(IntPairHashSet, ClearedKeysAreAbsentAndTheirSlotsReused)
{
    PairSet set;
    bool inserted = false;
    set.FindOrInsert(3, 5, {0, 0}, inserted);   // a value of 0 stays findable
    ASSERT_NE(set.Find(3, 5), nullptr);
    set.Clear();
    EXPECT_EQ(set.Find(3, 5), nullptr);
    EXPECT_TRUE(set.IsDeleted(6));
    const uint32_t freeBefore = set.Free();
    const uint32_t slot = set.IndexOf(set.FindOrInsert(3, 5, {4, 1}, inserted));
    EXPECT_TRUE(inserted);
    EXPECT_EQ(slot, 6u);
    // Free() does not count deleted slots, so taking slot 6 again leaves it unchanged.
    EXPECT_EQ(set.Free(), freeBefore);
}

TEST(IntPairHashSet, The25thKeyOfA32SlotTableRebuildsItTo64)
{
    PairSet set;
    bool inserted = false;
    for (int32_t k = 0; k < 24; ++k)
        set.FindOrInsert(k, 0, {k, 0}, inserted);
    EXPECT_EQ(set.Capacity(), 32u);
    // 24 keys leave 32 - 24 = 8 free slots; the table is three quarters full and the next new key
    // rebuilds it.
    EXPECT_EQ(set.Free(), 8u);
    // The returned pointer must point into the rebuilt table, not at the slot's place before the
    // growth.
    const auto* slot = set.FindOrInsert(24, 0, {24, 0}, inserted);
    EXPECT_EQ(set.Capacity(), 64u);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->value.road, 24);
    for (int32_t k = 0; k < 25; ++k)
        ASSERT_NE(set.Find(k, 0), nullptr) << k;
}

TEST(IntPairHashSet, ManyClearAndFillCyclesKeepEveryProbeEnding)
{
    PairSet set;
    set.Reserve(16);
    bool inserted = false;
    for (int32_t cycle = 0; cycle < 5000; ++cycle) {
        for (int32_t k = 0; k < 10; ++k)
            set.FindOrInsert(cycle * 7 + k, k * 13, {k, 1}, inserted);
        // An absent key ends its probe only at a free slot. If 50000 inserts used up the free
        // slots for good, this lookup would not return.
        ASSERT_EQ(set.Find(-1, -1 - cycle), nullptr);
        ASSERT_NE(set.Find(cycle * 7 + 9, 9 * 13), nullptr);
        set.Clear();
    }
    EXPECT_EQ(set.Capacity(), 32u);
    EXPECT_GE(set.Free(), 1u);
    set.Release();
    EXPECT_EQ(set.Find(0, 0), nullptr);
}

// The road graph's node set: junctions on a lattice, some at negative coordinates, keyed with the
// mixed home slot; every key is found with its value across a forget and refill, and no key off
// the lattice is.
TEST(IntPairHashSet, AMixedSetFindsEveryLatticeKeyAcrossForgetAndRefill)
{
    IntPairHashSet<int32_t, true> set;
    set.Reserve(10000);
    const auto fill = [&set](int32_t offset) {
        int32_t value = offset;
        for (int32_t z = -40; z < 60; ++z)
            for (int32_t x = -10; x < 40; ++x) {
                bool inserted = false;
                set.FindOrInsert(80 * x, 80 * z, value++, inserted);
                ASSERT_TRUE(inserted);
            }
    };
    // The two rounds store values 0 to 4999 and 7000 to 11999, so a value left from the first
    // round cannot pass in the second.
    for (const int32_t offset : {0, 7000}) {
        set.Forget();
        fill(offset);
        EXPECT_EQ(set.Count(), 5000u);
        EXPECT_EQ(set.Capacity(), 32768u);
        int32_t value = offset;
        for (int32_t z = -40; z < 60; ++z)
            for (int32_t x = -10; x < 40; ++x) {
                const auto* slot = set.Find(80 * x, 80 * z);
                ASSERT_NE(slot, nullptr);
                EXPECT_EQ(slot->value, value++);
                EXPECT_EQ(set.Find(80 * x + 1, 80 * z), nullptr);
            }
    }
}

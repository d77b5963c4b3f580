/*
 * Checks a pool that hands out 16-bit slot indexes and keeps the used slots on a doubly linked
 * list. Index 0 is never a slot: it ends the list and is the answer of a take that is refused.
 * Take puts a slot at the front, freed slots are reused before untouched ones, and the capacity
 * grows on demand up to kMaxCapacity.
 */
#include "engine/kernel/SlotPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Slot {
    uint32_t value;
    uint16_t poolNext;
    uint16_t poolPrev;
};

std::vector<uint16_t> UsedOrder(const SlotPool<Slot>& pool)
{
    std::vector<uint16_t> order;
    for (uint16_t i = pool.GetHead(); i != 0; i = pool.Next(i))
        order.push_back(i);
    return order;
}

} // namespace

TEST(SlotPool, CapacityGrowsByAQuarterPlusOneFromTwo)
{
    SlotPool<Slot> pool;
    std::vector<uint16_t> capacities;
    for (int i = 0; i < 8; ++i) {
        pool.Take();
        if (capacities.empty() || capacities.back() != pool.GetCapacity())
            capacities.push_back(pool.GetCapacity());
    }
    // Each step is c + c / 4 + 1: 4 gives 4 + 1 + 1 = 6, and 8 gives 8 + 2 + 1 = 11. Index 0 takes
    // up a place, so the eighth slot needs capacity 9 and brings the step to 11.
    EXPECT_EQ(capacities, (std::vector<uint16_t>{2, 3, 4, 6, 8, 11}));
}

TEST(SlotPool, AReserveReachesTheCapacityThatTakingItsSlotsOneByOneWouldGrowTo)
{
    for (const uint32_t count : {1u, 5u, 100u, 4096u, 65530u}) {
        SlotPool<Slot> reserved;
        ASSERT_TRUE(reserved.Reserve(count)) << count;
        SlotPool<Slot> taken;
        for (uint32_t i = 0; i < count; ++i)
            ASSERT_NE(taken.Take(), 0) << count;
        // Reserve lands on a growth step, not on the exact need: 100 slots need capacity 101, and
        // the steps run 74, 93, 117, so both pools reach 117.
        EXPECT_EQ(reserved.GetCapacity(), taken.GetCapacity()) << count;
        for (uint32_t i = 0; i < count; ++i)
            reserved.Take();
        EXPECT_EQ(reserved.GetCapacity(), taken.GetCapacity()) << "no growth within the reserve, " << count;
    }
    // Freed slots count towards a reserve; past the cap the pool grows to it and says no.
    SlotPool<Slot> pool;
    for (int i = 0; i < 5; ++i)
        pool.Take();
    const uint16_t capacity = pool.GetCapacity();
    pool.Free(pool.GetHead());
    pool.Free(pool.GetHead());
    // The untouched slots up to the capacity plus the 2 freed ones make up the request exactly, so
    // nothing grows.
    EXPECT_TRUE(pool.Reserve(capacity - pool.GetNextIndex() + 2u));
    EXPECT_EQ(pool.GetCapacity(), capacity);
    // Index 0 is never handed out, so at most kMaxCapacity - 1 slots can be had.
    EXPECT_FALSE(pool.Reserve(SlotPool<Slot>::kMaxCapacity));
    EXPECT_EQ(pool.GetCapacity(), SlotPool<Slot>::kMaxCapacity);
}

TEST(SlotPool, TakenSlotsGoToTheFrontAndFreedOnesAreReusedFirst)
{
    SlotPool<Slot> pool;
    const uint16_t a = pool.Take();
    const uint16_t b = pool.Take();
    const uint16_t c = pool.Take();
    EXPECT_EQ((std::vector<uint16_t>{a, b, c}), (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(UsedOrder(pool), (std::vector<uint16_t>{3, 2, 1}));
    pool.Free(b);
    EXPECT_FALSE(pool.IsLinked(b));
    EXPECT_TRUE(pool.IsLinked(a));
    EXPECT_TRUE(pool.IsLinked(c));
    EXPECT_EQ(UsedOrder(pool), (std::vector<uint16_t>{3, 1}));
    EXPECT_EQ(pool.GetUsedCount(), 2);
    EXPECT_EQ(pool.Take(), b);
    EXPECT_EQ(pool.Take(), 4);
}

TEST(SlotPool, LinksKeepHeadAndTailRight)
{
    SlotPool<Slot> pool;
    const uint16_t a = pool.Take();
    // An unlinked slot is taken but not on the list until LinkBack or LinkBefore places it.
    const uint16_t b = pool.TakeUnlinked();
    pool.LinkBack(b);
    const uint16_t c = pool.TakeUnlinked();
    pool.LinkBefore(c, b);
    EXPECT_EQ(UsedOrder(pool), (std::vector<uint16_t>{a, c, b}));
    pool.Free(b);
    // Freeing the last slot must move the tail back to the one before it.
    EXPECT_EQ(pool.GetTail(), c);
}

TEST(SlotPool, ClearStartsOverWithoutHandingASlotOutTwice)
{
    SlotPool<Slot> pool;
    for (int i = 0; i < 5; ++i)
        pool.Take();
    pool.Clear(false);
    EXPECT_EQ(pool.GetUsedCount(), 0);
    EXPECT_EQ(pool.GetHead(), 0);
    std::vector<uint16_t> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(pool.Take());
    EXPECT_EQ(taken, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
    pool.Clear(true);
    EXPECT_EQ(pool.GetCapacity(), 0);
}

TEST(SlotPool, AtItsCapTheTakeIsRefused)
{
    SlotPool<Slot> pool;
    for (uint32_t i = 1; i < SlotPool<Slot>::kMaxCapacity; ++i)
        ASSERT_EQ(pool.Take(), i);
    EXPECT_EQ(pool.GetCapacity(), SlotPool<Slot>::kMaxCapacity);
    EXPECT_EQ(pool.Take(), 0) << "the 16-bit index must not wrap";
    EXPECT_EQ(pool.GetUsedCount(), SlotPool<Slot>::kMaxCapacity - 1);
    // A refused take leaves the pool usable: the one freed index is handed out again.
    pool.Free(7);
    EXPECT_EQ(pool.Take(), 7);
}

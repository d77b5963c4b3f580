/*
 * Tests the slot list functions on their own, without a data block. Indices here are node indices:
 * the sentinels take the first and last node, so the first usable slot is 1. CacheTakeSlot records
 * the new owner and clears the old one's back reference, while the taker stores the returned index
 * itself.
 */
#include "engine/physics/CollisionCacheSlots.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CachedFaces : public CollisionCacheOwner {
public:
    explicit CachedFaces(int count) : backReferences(count, kNotCached) {}
    uint16_t& CacheBackReference(uint16_t subEntry) override { return backReferences[subEntry]; }
    std::vector<uint16_t> backReferences;
};

} // namespace

TEST(CollisionCacheSlots, TakingASlotEvictsThePreviousOwner)
{
    CollisionCacheSlots slots;
    CacheInitSlots(slots, 1);
    CachedFaces first(4);
    CachedFaces second(4);

    const uint16_t index = CacheTakeSlot(slots, &first, 2);
    EXPECT_EQ(index, 1);
    first.backReferences[2] = index;

    // The only slot is taken again, so the first owner's reference must be cleared before the node
    // changes hands.
    EXPECT_EQ(CacheTakeSlot(slots, &second, 3), index);
    EXPECT_EQ(first.backReferences[2], CollisionCacheOwner::kNotCached);
    EXPECT_EQ(slots[index].owner, &second);
    EXPECT_EQ(slots[index].subEntry, 3);
}

TEST(CollisionCacheSlots, InvalidateAllClearsEveryHeldEntry)
{
    CollisionCacheSlots empty;
    CacheInitSlots(empty, 0);
    CacheInvalidateAll(empty);  // only the sentinels: nothing to do
    EXPECT_EQ(empty.GetCount(), 2u);

    CollisionCacheSlots slots;
    CacheInitSlots(slots, 3);
    CachedFaces faces(3);
    for (uint16_t i = 0; i < 3; ++i) {
        // Taking does not reorder the list, so the tail's link is pointed at nodes 1, 2 and 3 in
        // turn; otherwise the three takes would compete for one slot.
        slots[slots.GetCount() - 1].link = static_cast<uint16_t>(i + 1);
        faces.backReferences[i] = CacheTakeSlot(slots, &faces, i);
    }
    CacheInvalidateAll(slots);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(faces.backReferences[i], CollisionCacheOwner::kNotCached);
        EXPECT_EQ(slots[i + 1u].subEntry, CollisionCacheOwner::kNotCached);
    }
}

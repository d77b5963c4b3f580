/*
 * Exercises a surface cache of 50 fixed-size data slots whose use order is a doubly linked list
 * running through the slots array. A sentinel node sits at each end, so slot n is node n + 1 and
 * slot 49 is slots[50]. Taking a slot hands out the one before the tail without moving it;
 * fetching its data is what brings it to the front. Owners keep slot numbers in back references,
 * which the cache resets to kNotCached on eviction.
 */
#include "engine/physics/ColSurfaceCache_Z.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CachedFaceLinks : public CollisionCacheOwner {
public:
    std::vector<uint16_t> links = std::vector<uint16_t>(64, kNotCached);
    // Returns a reference, not a value, because the cache writes kNotCached through it when the
    // face loses its slot.
    uint16_t& CacheBackReference(uint16_t face) override { return links[face]; }
};

// The slot numbers from most to least recently used.
std::vector<uint16_t> UseOrder(const ColSurfaceCache_Z& cache)
{
    std::vector<uint16_t> order;
    const uint16_t tail = static_cast<uint16_t>(cache.slots.GetCount() - 1);
    for (uint16_t node = cache.slots[0].link; node != tail; node = cache.slots[node].link) {
        EXPECT_EQ(cache.slots[cache.slots[node].link].previous, node) << "links agree both ways";
        order.push_back(static_cast<uint16_t>(node - 1));
        // A chain that loops by mistake ends here with one entry too many, so the callers' size
        // checks fail instead of the test hanging.
        if (order.size() > ColSurfaceCache_Z::kSlotCount)
            break;
    }
    return order;
}

} // namespace

TEST(ColSurfaceCache, StartsWithFiftyFreeSlotsInSlotOrderAndAZeroedBlock)
{
    const ColSurfaceCache_Z cache;
    EXPECT_EQ(cache.resolution, 3);
    EXPECT_EQ(cache.slotSize, 99);
    // 50 slots of 99 vectors at 16 bytes each: 50 * 99 * 16 = 79200.
    EXPECT_EQ(cache.block.size() * sizeof(Vec4f), 79200u);
    EXPECT_EQ(cache.slots.GetCount(), 52u);
    const std::vector<uint16_t> order = UseOrder(cache);
    ASSERT_EQ(order.size(), 50u);
    for (uint16_t i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
    for (const Vec4f& unit : cache.block)
        ASSERT_EQ(unit.x + unit.y + unit.z + unit.w, 0.0f);
}

TEST(ColSurfaceCache, TouchingMovesASlotFirstAndTheFirstSlotStaysPut)
{
    ColSurfaceCache_Z cache;
    TouchSurfaceCacheSlot(cache.slots, 0);
    EXPECT_EQ(UseOrder(cache)[0], 0);
    EXPECT_EQ(UseOrder(cache)[1], 1);

    TouchSurfaceCacheSlot(cache.slots, 49);
    TouchSurfaceCacheSlot(cache.slots, 7);
    const std::vector<uint16_t> order = UseOrder(cache);
    ASSERT_EQ(order.size(), 50u);
    EXPECT_EQ(order[0], 7);
    EXPECT_EQ(order[1], 49);
    EXPECT_EQ(order[2], 0);
    EXPECT_EQ(order.back(), 48);

    // Touching the slot that is already first must leave every link as it was, sentinels included,
    // so the whole array is compared.
    const std::vector<CollisionCacheSlot> before(cache.slots.begin(), cache.slots.end());
    TouchSurfaceCacheSlot(cache.slots, 7);
    for (uint32_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(cache.slots[i].link, before[i].link);
        EXPECT_EQ(cache.slots[i].previous, before[i].previous);
    }
}

TEST(ColSurfaceCache, TakingTheLeastRecentlyUsedSlotEvictsItsFace)
{
    ColSurfaceCache_Z cache;
    CachedFaceLinks first;
    CachedFaceLinks second;
    first.links[3] = cache.TakeSlot(first, 3);
    EXPECT_EQ(first.links[3], 49) << "the slot before the tail";
    EXPECT_EQ(UseOrder(cache).back(), 49) << "taking does not touch";

    EXPECT_EQ(cache.TakeSlot(second, 5), 49);
    EXPECT_EQ(first.links[3], CollisionCacheOwner::kNotCached);
    EXPECT_EQ(cache.slots[50].owner, &second);
    EXPECT_EQ(cache.slots[50].subEntry, 5);

    Vec4f* data = GetSurfaceCacheSlotData(cache, 49);
    EXPECT_EQ(data, cache.block.data() + 49 * 99);
    EXPECT_EQ(UseOrder(cache).front(), 49);

    // The taker records its slot number itself. Without this line the reference would still be
    // kNotCached, and the check after InvalidateAll would prove nothing.
    second.links[5] = 49;
    cache.InvalidateAll();
    EXPECT_EQ(second.links[5], CollisionCacheOwner::kNotCached);
    EXPECT_EQ(cache.slots[50].subEntry, CollisionCacheOwner::kNotCached);
}

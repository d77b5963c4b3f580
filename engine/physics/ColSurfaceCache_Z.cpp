/*
 * Keeps a fixed set of surface grids in one block and recycles the least recently used. A caller
 * takes a slot with TakeSlot, then fetches its data, which moves the slot to the front of the
 * list; without that fetch or a touch, the next TakeSlot would hand out the same slot again.
 */
#include "engine/physics/ColSurfaceCache_Z.h"

#include "engine/kernel/EngineCheck.h"

ColSurfaceCache_Z::ColSurfaceCache_Z()
    : block(static_cast<size_t>(kSlotCount) * kSlotSize)
{
    const uint32_t nodeCount = kSlotCount + 2;
    slots.SetCount(nodeCount, false);
    for (uint32_t i = 0; i < nodeCount; ++i) {
        // The two sentinels point to themselves at the outer ends: node 0 has previous 0 and node
        // 51 has next 51.
        const uint16_t next = static_cast<uint16_t>(i + 1 < nodeCount ? i + 1 : i);
        const uint16_t previous = static_cast<uint16_t>(i > 0 ? i - 1 : 0);
        slots[i] = CollisionCacheSlot{nullptr, CollisionCacheOwner::kNotCached, 0, next, previous};
    }
}

uint16_t ColSurfaceCache_Z::TakeSlot(CollisionCacheOwner& owner, uint16_t face)
{
    const uint32_t count = slots.GetCount();
    ENGINE_CHECK(count > 2, "surface cache without a usable slot");
    const uint16_t node = slots[count - 1].previous;
    ENGINE_CHECK(node >= 1 && node < count - 1, "surface cache list names a sentinel");
    CollisionCacheSlot& taken = slots[node];
    // The old owner is written to through the stored pointer, so a surface must free its slots
    // before it is destroyed.
    if (taken.subEntry != CollisionCacheOwner::kNotCached && taken.owner != nullptr)
        taken.owner->CacheBackReference(taken.subEntry) = CollisionCacheOwner::kNotCached;
    taken.owner = &owner;
    taken.subEntry = face;
    return static_cast<uint16_t>(node - 1);
}

void ColSurfaceCache_Z::FreeSlot(uint16_t slot, const CollisionCacheOwner& owner, uint16_t face)
{
    // Widened before adding, so that 0xFFFF (no grid) becomes 65536 and is turned away instead of
    // wrapping to the head node.
    const uint32_t node = uint32_t{slot} + 1;
    if (node + 1 >= slots.GetCount())
        return;
    CollisionCacheSlot& held = slots[node];
    // The slot may have passed to another face since, which must keep it.
    if (held.owner == &owner && held.subEntry == face) {
        held.owner = nullptr;
        held.subEntry = CollisionCacheOwner::kNotCached;
    }
}

void TouchSurfaceCacheSlot(CollisionCacheSlots& slots, uint16_t slot)
{
    const uint16_t k = static_cast<uint16_t>(slot + 1);
    ENGINE_CHECK(uint32_t{k} + 1 < slots.GetCount(), "surface cache slot out of range");
    CollisionCacheSlot& node = slots[k];
    // The node is unlinked before the head's link is read, so touching the node that is already
    // first also works.
    slots[node.previous].link = node.link;
    slots[node.link].previous = node.previous;
    node.link = slots[0].link;
    node.previous = 0;
    slots[slots[0].link].previous = k;
    slots[0].link = k;
}

Vec4f* GetSurfaceCacheSlotData(ColSurfaceCache_Z& cache, uint16_t slot)
{
    TouchSurfaceCacheSlot(cache.slots, slot);
    return cache.block.data() + static_cast<size_t>(slot) * static_cast<size_t>(cache.slotSize);
}

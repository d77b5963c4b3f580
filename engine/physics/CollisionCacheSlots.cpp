/*
 * Keeps slots and owners pointing at each other: a slot names its owner and sub-entry, and the
 * owner's back-reference goes back to 0xFFFF when the slot is evicted or invalidated.
 * CacheTakeSlot leaves writing the new back-reference to its caller. It also leaves the last
 * sentinel's link alone, so a second take without moving that link evicts the entry just placed.
 */
#include "engine/physics/CollisionCacheSlots.h"

#include "engine/kernel/EngineCheck.h"

void CacheInitSlots(CollisionCacheSlots& slots, uint16_t count)
{
    const uint32_t total = uint32_t{count} + 2;
    slots.SetCount(total, false);
    for (uint32_t i = 0; i < total; ++i)
        slots[i] = CollisionCacheSlot{nullptr, CollisionCacheOwner::kNotCached, 0, static_cast<uint16_t>(i + 1),
                                      static_cast<uint16_t>(i > 0 ? i - 1 : 0)};
    // With count 3 there are 5 slots whose links start as 1, 2, 3, 4, 5; the last becomes 1, so
    // slot 1 is taken first.
    slots[total - 1].link = 1;
}

uint16_t CacheTakeSlot(CollisionCacheSlots& slots, CollisionCacheOwner* owner, uint16_t subEntry)
{
    const uint32_t count = slots.GetCount();
    ENGINE_CHECK(count > 2, "collision cache without a usable slot");
    const uint16_t index = slots[count - 1].link;
    ENGINE_CHECK(index >= 1 && index < count - 1, "collision cache link names a sentinel");
    CollisionCacheSlot& slot = slots[index];
    if (slot.subEntry != CollisionCacheOwner::kNotCached && slot.owner != nullptr)
        slot.owner->CacheBackReference(slot.subEntry) = CollisionCacheOwner::kNotCached;
    slot.owner = owner;
    slot.subEntry = subEntry;
    return index;
}

void CacheInvalidateAll(CollisionCacheSlots& slots)
{
    const uint32_t count = slots.GetCount();
    for (uint32_t i = 1; i + 1 < count; ++i) {
        CollisionCacheSlot& slot = slots[i];
        if (slot.subEntry == CollisionCacheOwner::kNotCached)
            continue;
        if (slot.owner != nullptr)
            slot.owner->CacheBackReference(slot.subEntry) = CollisionCacheOwner::kNotCached;
        slot.subEntry = CollisionCacheOwner::kNotCached;
    }
}

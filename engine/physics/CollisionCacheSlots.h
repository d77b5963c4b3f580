#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

/// An object whose collision data a cache holds in slots (a surface's faces, a height field's
/// patches): each of its sub-entries keeps a 16-bit back-reference to its slot, 0xFFFF when the
/// entry is not cached.
class CollisionCacheOwner {
public:
    static constexpr uint16_t kNotCached = 0xFFFF;

    virtual ~CollisionCacheOwner() = default;
    /// The back-reference word of one sub-entry.
    virtual uint16_t& CacheBackReference(uint16_t subEntry) = 0;
};

/// One slot of a collision cache (12 bytes in the stored layout; the owner is a native pointer
/// here). The surface cache keeps its slots in order of use: link is then the next node and
/// previous the one before.
struct CollisionCacheSlot {
    CollisionCacheOwner* owner;
    uint16_t subEntry;          ///< 0xFFFF when the slot is free
    uint16_t value;
    uint16_t link;              ///< the lookups' order of reuse; the last sentinel's names the next slot to take
    uint16_t previous = 0;      ///< the surface cache's node before this one in order of use
};

/// The slot table of the surface and height-field caches: the first and the last slot are
/// sentinels, the slots in between are usable. Main thread.
using CollisionCacheSlots = DynArray_Z<CollisionCacheSlot, 32>;

/// Makes a table with count usable slots, all free, the last sentinel naming the first usable one.
void CacheInitSlots(CollisionCacheSlots& slots, uint16_t count);

/// Takes the slot that the last sentinel's link names for (owner, sub-entry); an entry still in
/// it is evicted first (its owner's back-reference becomes 0xFFFF). Returns the slot index.
uint16_t CacheTakeSlot(CollisionCacheSlots& slots, CollisionCacheOwner* owner, uint16_t subEntry);

/// Frees every usable slot that holds an entry, clearing its owner's back-reference.
void CacheInvalidateAll(CollisionCacheSlots& slots);

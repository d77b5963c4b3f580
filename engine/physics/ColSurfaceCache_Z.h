#pragma once

#include "engine/maths/Vec4f.h"
#include "engine/physics/CollisionCacheSlots.h"

#include <cstdint>
#include <vector>

/// The collision-surface cache: 50 slots of 99 four-float units, each holding the collision
/// grid of one face of a curved surface (tessellated by the geometry code), reused least
/// recently used first. The slot list has a head node before the slots and a tail node after
/// them; node k + 1 belongs to slot k, and the list runs from the most recently used slot after
/// the head to the least recently used one before the tail. A face keeps its slot number in
/// its own record (0xFFFF when it has no grid). One object in gData.colSurfaceCache, created at
/// start-up; main thread, no lock: a grid's address is good only until the next fetch.
class ColSurfaceCache_Z {
public:
    static constexpr int32_t kResolution = 3;   ///< grid cells along each side of a patch
    static constexpr int32_t kSlotCount = 50;
    static constexpr int32_t kSlotSize = 99;    ///< four-float units; a grid of resolution 3 uses 76

    /// All slots free and linked in slot order; the block zeroed.
    ColSurfaceCache_Z();
    virtual ~ColSurfaceCache_Z() = default;

    /// Every cached face is dropped; its surface computes it again on its next query.
    void InvalidateAll() { CacheInvalidateAll(slots); }

    /// The least recently used slot for (owner, face): a face still in it loses its link
    /// (0xFFFF). The slot is not moved in the list; the caller touches it. Returns the slot number.
    uint16_t TakeSlot(CollisionCacheOwner& owner, uint16_t face);

    /// Frees the slot when it still holds this owner's face (a surface going away).
    void FreeSlot(uint16_t slot, const CollisionCacheOwner& owner, uint16_t face);

    int32_t resolution = kResolution;
    int32_t slotSize = kSlotSize;
    CollisionCacheSlots slots;
    std::vector<Vec4f> block;
};

/// Moves slot's node right after the head (most recently used).
void TouchSurfaceCacheSlot(CollisionCacheSlots& slots, uint16_t slot);

/// Touches the slot and returns its data: slot × slot size four-float units into the block.
Vec4f* GetSurfaceCacheSlotData(ColSurfaceCache_Z& cache, uint16_t slot);

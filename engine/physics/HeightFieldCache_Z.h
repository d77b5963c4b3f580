#pragma once

#include "engine/physics/CollisionCacheSlots.h"

/// The height-field cache: slots holding patches of height fields for the collision code, which
/// does the lookups and fills. One object in gData.heightFieldCache. Main thread.
class HeightFieldCache_Z {
public:
    virtual ~HeightFieldCache_Z() = default;
    /// Every cached patch is dropped; its height field computes it again on its next query.
    void InvalidateAll() { CacheInvalidateAll(slots); }

    CollisionCacheSlots slots;
};

#pragma once

#include "engine/scene/CollisionCacheSlots.h"

/// The collision-surface cache: slots holding faces of surfaces for the collision code, which
/// does the lookups and fills. One object in gData.colSurfaceCache. Main thread.
class ColSurfaceCache_Z {
public:
    virtual ~ColSurfaceCache_Z() = default;
    /// Every cached face is dropped; its surface computes it again on its next query.
    void InvalidateAll() { CacheInvalidateAll(slots); }

    CollisionCacheSlots slots;
};

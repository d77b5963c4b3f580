#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/scene/NodeObject_Z.h"

#include <cstdint>

/// A surface of the generated world placed on a node (object type 24). It stays out of both
/// spatial grids; its geometry lives in its surface-data object, which the terrain code fills
/// and the collision caches serve. Owned by the class manager; main thread.
class GenWorldSurface_Z : public NodeObject_Z {
public:
    GenWorldSurface_Z();
    /// Marks the object and, when that newly marked it, its surface data.
    bool Mark() override;

    float scale[3] = {1.0f, 1.0f, 1.0f};
    Handle_Z surfaceData;
    uint8_t level = 128;
    float values[8] = {};
    uint8_t state = 0;
};

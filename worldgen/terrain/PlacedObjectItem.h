#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

/// A draw item whose object is a whole node hierarchy: where it stands (position and rotation),
/// the template hierarchy's root node, the nodes instantiated from it in the scene and its
/// instance marker (0 once an instantiation produced nothing).
struct PlacedObjectItem {
    Vec3f position;
    uint32_t word = 0;
    Quat rotation{0.0f, 0.0f, 0.0f, 1.0f};
    Handle_Z templateRoot;
    std::vector<Handle_Z> instances;
    uint16_t instanceMarker = 1;
};

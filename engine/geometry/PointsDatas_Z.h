#pragma once

#include "engine/scene/ObjectDatas_Z.h"

#include <cstdint>

/// The base of the per-object data of the point-based resources (mesh data, surface data).
/// Owned by the class manager; main thread.
class PointsDatas_Z : public ObjectDatas_Z {
public:
    uint32_t counters[2] = {0, 0};
    int32_t referenceCount = 1;
};

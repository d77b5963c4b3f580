#pragma once

#include "worldgen/roads/PackedRoadPoint.h"

#include <cstdint>

/// Walks the packed points of a road for the race generator: the current 3-byte point, the end
/// of the run being walked, and the road box's minimum already in quarter units (eight times the
/// record's box minimum).
struct RoadPointCursor {
    const uint8_t* point = nullptr;
    const uint8_t* end = nullptr;
    int32_t minX = 0;
    int32_t minZ = 0;

    /// The current point in world units, decoded as the road store decodes its points.
    void GetPoint(float& x, float& z) const
    {
        const uint32_t v = packedroadpoint::Read(point);
        x = static_cast<float>(packedroadpoint::OffsetX(v) + minX) * 0.25f;
        z = static_cast<float>(packedroadpoint::OffsetZ(v) + minZ) * 0.25f;
    }
};

#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>

/// One VAV park: a small closed quad track at a fixed place of the world.
struct AtvPark {
    /// min x, min z, max x, max z in units of 2 world units: the grid store's item box.
    int16_t box[4] = {};
    /// The track's road type: ATV_DIRT (13) or ATV_TARMAC (15) for the built-in parks.
    uint8_t roadType = 0;
    /// 1 for the figure track, anything else for the oval.
    uint8_t shape = 1;
    uint8_t mark = 0;
    /// The track's size before rotation, across (x) and along (z).
    float width = 0.0f;
    float length = 0.0f;
    /// Rotation about the vertical axis (radians) and the position of the park's centre.
    float angle = 0.0f;
    float x = 0.0f;
    float z = 0.0f;
};

/// Rotates each point by angle and moves it to (x, z):
/// (px, pz) becomes (x + cos(a) px - sin(a) pz, z + cos(a) pz + sin(a) px).
void TransformParkPoints(Vec2f* points, int32_t n, float angle, float x, float z);

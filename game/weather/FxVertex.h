#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The 32-byte vertex of the effects' shared stream A: "half" fields are IEEE binary16. Particles
/// and projection quads put one position in all four vertices and give the extent in the corner
/// offsets, which the vertex program turns about the angle; quads and ribbons give real corners and
/// zero offsets.
struct FxQuadVertex {
    Vec3f position;
    float angle = 0.0f;
    uint16_t uv[2] = {};
    uint16_t corner[2] = {};
    uint16_t colour[4] = {};     ///< red, green, blue, alpha
};
static_assert(sizeof(FxQuadVertex) == 32);

/// The 112-byte vertex of a particle handed to the particle drawer at birth: the vertex program
/// animates it from its birth values, so it is written once.
struct FxDrawerVertex {
    Vec3f position;
    float angle = 0.0f;
    uint16_t uv[2] = {};
    uint16_t corner[2] = {};
    uint16_t colour[4] = {};
    float curveA[4] = {};         ///< selector made from curve A's code
    float curveB[4] = {};
    float timing[4] = {};         ///< age, life, birth time, spin speed
    float velocity[4] = {};       ///< xyz and 1
    float acceleration[4] = {};   ///< xyz and 1
};
static_assert(sizeof(FxDrawerVertex) == 112);

/// The 56-byte vertex of the wheel tracks (stream B and the geometry pages), made ready by the
/// ribbon-trail records: the manager only copies it. Halves are IEEE binary16.
struct FxTrailVertex {
    float position[4] = {};     ///< x, y, z; then z of the direction to the next vertex on its side
    uint16_t uv[4] = {};        ///< halves: u along the trail, v (0 left, 1 right), direction x and y
    uint16_t colour[4] = {};    ///< halves: red, green, blue, alpha
    float normal[4] = {};       ///< the point's up vector and 0.0625
    float extra[2] = {};        ///< the point's extra pair
};
static_assert(sizeof(FxTrailVertex) == 56);

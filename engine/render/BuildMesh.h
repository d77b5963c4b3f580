#pragma once

#include "engine/kernel/SlotPool.h"

#include <cstdint>

/// A build vertex of a full mesh: everything any packed format can take.
struct FullVertex {
    float position[4];
    float normal[4];
    float axis1[4];
    float axis2[4];
    float uv0[2];
    float uv1[2];
    float params[16];
    uint32_t colour;        ///< 0xAARRGGBB
    uint32_t colour2;
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// A build vertex of tree and bush foliage; its axis plays the part of the full vertex's second.
struct LightVertex {
    float position[4];
    float normal[4];
    float axis[4];
    float uv0[2];
    float uv1[2];
    float params[4];
    uint32_t colour;
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// Three 1-based vertex slots of the mesh's vertex pool.
struct BuildTriangle {
    uint16_t index[3];
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// Geometry being assembled by a builder: a vertex pool and a triangle pool referring to it.
template <class Vertex>
struct BuildMeshOf {
    SlotPool<Vertex> vertices;
    SlotPool<BuildTriangle> triangles;
};

using BuildMesh = BuildMeshOf<FullVertex>;
using LightBuildMesh = BuildMeshOf<LightVertex>;

#pragma once

#include <cstdint>

class cA_RoadSegment;
struct Vec3f;

/// A road surface expanded for carving: its ends, the along and across lines, and its bow, width
/// and bank bytes scaled to units. The road form keeps 128 in a direct-mapped cache (slot = id
/// modulo 128); key -1 when empty. World units.
struct RoadSurfaceCacheEntry {
    float startX = 0.0f;
    float startZ = 0.0f;
    float endX = 0.0f;
    float endZ = 0.0f;
    float alongX = 0.0f;
    float alongZ = 0.0f;
    float alongOffset = 0.0f;
    float acrossX = 0.0f;
    float acrossZ = 0.0f;
    float acrossOffset = 0.0f;
    int32_t key = -1;
    float tangent0 = 0.0f;
    float tangent1 = 0.0f;
    float width0 = 0.0f;
    float width1 = 0.0f;
    float bank0 = 0.0f;
    float bank1 = 0.0f;
    float length = 0.0f;

    /// Copies surface id's ends, lines and scaled bytes; key becomes id.
    void Fill(const cA_RoadSegment& surface, int32_t id);
    /// The signed lateral distance of p from the surface's line.
    float Across(const Vec3f& p) const;
    /// The horizontal distance of p from the surface given its signed lateral distance; t gets
    /// the along parameter (0 at start, 1 at end). Beyond either end: the distance to that end.
    float DistanceAndParam(const Vec3f& p, float across, float& t) const;
};

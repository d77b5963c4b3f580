#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/cA_BaseSurface.h"

/// A straight piece of terrain from start to end with a half-width: a capsule in the horizontal
/// plane (x, z). The base of bump, gulch and road segments. World units.
class cA_Segment : public cA_BaseSurface {
public:
    /// Fills the fields from the two ends (start and end may coincide: the direction is then 0)
    /// and the rectangle around the capsule.
    void Set(const Vec3f& start, const Vec3f& end, float halfWidth);
    /// The rectangle that holds the capsule's eight corner points.
    void UpdateRect();
    /// The position along the segment: 0 at the start, 1 at the end.
    float Param(const Vec3f& p) const;
    bool IsInside(const Vec3f& p) const;
    /// Horizontal distance to the end beyond either cap, else to the segment's line.
    float Distance(const Vec3f& p) const;
    /// Moves p to the closest point of the segment (y and w 0).
    void ClosestPoint(Vec3f& p) const;

    float dirX = 0.0f;
    float dirZ = 0.0f;
    float paramX = 0.0f;
    float paramZ = 0.0f;
    float startX = 0.0f;
    float startZ = 0.0f;
    float endX = 0.0f;
    float endZ = 0.0f;
    float lineOffset = 0.0f;   ///< dirZ x x - dirX x z - lineOffset: signed distance from the line
    float tStart = 0.0f;
    float length = 0.0f;
    float halfWidth = 0.0f;

protected:
    cA_Segment() = default;
    cA_Segment(const cA_Segment&) = default;
    cA_Segment& operator=(const cA_Segment&) = default;
};

#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The part of the ground a camera sees, as a closed outline of (x, z) points whose first point is
/// the camera; walked so that its inside lies on the negative side of every edge (Vec2f::Cross).
/// Built and shortened by the occluder each frame; held by the camera. World units.
struct ViewOutline {
    static constexpr int32_t kMaxPoints = 96;

    /// View direction on the ground (x, z).
    Vec2f direction;
    /// Points; one more slot holds the closing copy of the first.
    Vec2f points[kMaxPoints + 1];
    /// Sweep parameter of each point (0 on the first outer ray, 1 on the last).
    float sweep[kMaxPoints + 1] = {};
    /// Point k + 1 minus point k, for every point of the closed outline.
    Vec2f edgeVectors[kMaxPoints + 1];
    /// Point k minus the camera, for every point including the closing one.
    Vec2f cameraVectors[kMaxPoints + 1];
    Vec3f cameraPosition;
    Vec3f lookAt;
    int32_t count = 0;
    /// Start point and direction of the sweep line.
    Vec2f sweepStart;
    Vec2f sweepDirection;
    /// Set when the outline has been computed for this frame.
    uint8_t complete = 0;

    /// Writes the closing point, the edge vectors and the camera vectors.
    void Close();
    /// Even-odd test of (x, z) against the closed outline.
    bool Contains(const Vec2f& p) const;
    /// True when the segment crosses an edge of the closed outline.
    bool Crosses(const Vec2f& a, const Vec2f& b) const;
    /// Takes everything of other but the completion byte.
    void CopyShapeFrom(const ViewOutline& other);
    /// Area of the x-z bounding rectangle of the points.
    float BoundingArea() const;
};

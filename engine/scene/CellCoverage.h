#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// Screen geometry of an advertising cell: the projection of its four corners to viewport pixels
/// and the area that the projected quad covers, clipped to the viewport or not. Pixels from the
/// viewport's top-left corner, y down. Pure functions, any thread.
class CellCoverage {
public:
    /// Up to eight corners: a quad clipped by the four sides of a rectangle.
    static constexpr int kMaxCorners = 8;

    struct Polygon {
        Vec2f corners[kMaxCorners];
        int32_t count = 0;
    };

    /// Projects view-space corners with the projection (row vectors) into the pixels of the
    /// viewport {x, y, width, height}; false, and out unchanged, when a corner lies at or behind
    /// the eye (w <= 0).
    static bool Project(const Vec3f (&viewCorners)[4], const Mat4x4& projection, const float (&viewport)[4],
                        Vec2f (&out)[4]);
    /// The part of a convex polygon inside the rectangle {x, y, width, height}.
    static Polygon ClipToRect(const Polygon& polygon, const float (&rect)[4]);
    /// The polygon's area as the sum of the triangles of a fan from its first corner, each by
    /// Heron's formula (a triangle whose product is not positive adds nothing).
    static float FanArea(const Polygon& polygon);
};

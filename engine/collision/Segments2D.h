#pragma once

#include "engine/maths/Vec2f.h"

// Yes/no crossing of ground-plane segments, in exact arithmetic; the crossing point itself is
// the kernel's IntersectSegments2D (engine/maths/Geometry2D.h).

/// Which side of the line q→r the point p lies on: 2 left (cross(r - q, p - q) > 0), 1 right,
/// 0 exactly on it.
int Orientation2D(const Vec2f& q, const Vec2f& r, const Vec2f& p);

/// True when the closed segments a→b and c→d share a point: touching, a shared end point and
/// collinear overlap all count.
bool SegmentsCross2D(const Vec2f& a, const Vec2f& b, const Vec2f& c, const Vec2f& d);

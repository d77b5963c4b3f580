#pragma once

#include "engine/maths/Vec3f.h"

/// Whether point lies inside the convex polygon's edges as seen along its normal n: for every
/// edge q[i] -> q[i + 1] (the last closing to the first), ((q[i + 1] - q[i]) × (point - q[i])) · n
/// is at least -0.0001, so that points on a seam between two faces are not lost.
bool PointInsidePolygonEdges(const Vec3f* corners, int count, const Vec3f& n, const Vec3f& point);

#pragma once

#include "engine/maths/Vec2f.h"

/// Even-odd test of a point against the polygon of count points (the last closing to the
/// first): an edge counts when the point's y lies above its lower end and at most its upper
/// end, and the point lies on the edge's +x side. A point level with a vertex is thus counted
/// only on the edges whose upper end that vertex is.
bool PointInPolygon2D(const Vec2f& point, const Vec2f* polygon, int count);

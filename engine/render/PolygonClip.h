#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"

#include <cstdint>

/// Screen-space polygon helpers for on-screen coverage (advertising cells, interface
/// measures). Pure functions, any thread.

/// A clip rectangle: x minimum, x maximum, y minimum, y maximum.
struct ClipRect {
    float xMin = 0.0f;
    float xMax = 0.0f;
    float yMin = 0.0f;
    float yMax = 0.0f;
};

/// Clips the closed polygon in place against the rectangle, line by line (x >= xMin, x <= xMax,
/// y >= yMin, y <= yMax), inserting the crossing points and dropping the points outside; points
/// on a line count as inside. False, with the polygon as it stood before that line, when the
/// polygon is empty or has no point inside a line; true after the fourth line.
bool ClipPolygonToRect(DynArray_Z<Vec2f>& polygon, const ClipRect& rect);

/// Signed area of a closed polygon: positive for counter-clockwise points in a y-up frame.
float PolygonArea2D(const Vec2f* points, int32_t count);

#pragma once

#include "engine/maths/Vec2f.h"

/// Axis-aligned rectangle of a plane, (x0, y0) its low corner and (x1, y1) its high one.
struct Rect2D {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

/// x0 ≤ x ≤ x1 and y0 ≤ y ≤ y1: the border counts as inside.
bool PointInRect2D(const Rect2D& rect, const Vec2f& point);

/// Whether one of a's four edges reaches into b (outcodes of a's corners against b). True
/// when a lies inside b; false when b lies wholly inside a, since no edge of a touches it.
bool RectOutlineTouchesRect2D(const Rect2D& a, const Rect2D& b);

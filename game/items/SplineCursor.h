#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

class Node_Z;

/// A place to read points along a placed spline: the node that places it, its spline and its
/// length in the world. Bound by the trigger volumes; the weather's events ask it for points.
/// Main thread; world units.
struct SplineCursor {
    Handle_Z node;
    Handle_Z spline;
    float length = 0.0f;
};

/// Binds the cursor to the node when the node shows a spline (else the cursor stays as it was and
/// the answer is false): its length is the spline's times the node's scale.
bool BindSplineCursor(SplineCursor& cursor, Node_Z& node);

/// The world point at the fraction (0 the start, 1 the end) of the cursor's spline: through the
/// node's matrix while the node resolves, else the spline's own point; the origin without a
/// spline.
Vec3f SplineCursorPoint(const SplineCursor& cursor, float fraction);

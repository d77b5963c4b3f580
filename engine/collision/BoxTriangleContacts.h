#pragma once

#include "engine/collision/ColTriangle.h"
#include "engine/collision/OrientedBox.h"
#include "engine/maths/Vec4f.h"

#include <cstdint>

/// The box-triangle contact workspace: box and triangle in, the normal, points and depths out.
/// One is held by the physics world; the point and depth arrays are the box-box workspace's
/// (room for 256 each).
struct BoxTriangleWorkspace {
    Vec4f normal;                          ///< out: the chosen axis, from the box towards the triangle
    const OrientedBoxFrame* box = nullptr;
    const ColTriangle* triangle = nullptr;
    Vec4f* points = nullptr;
    float* depths = nullptr;
    uint8_t skipClipping = 0;              ///< callers take the axis test alone as the answer
};

/// Separating-axis test of the box against the triangle over 13 axes (the triangle normal, the
/// three box axes, the nine box axis × triangle edge pairs): false as soon as one separates
/// them (the product of the two overlap depths below −1e-10). Otherwise true, the shallowest
/// axis left in BoxTriangleBestAxis; faces are preferred over edge pairs by the factor 1.5 and
/// an edge pair shorter than 0.00001 is never taken. The record starts afresh with every test.
bool TestBoxTriangleAxes(const BoxTriangleWorkspace& work);

/// The contacts of the axis the preceding TestBoxTriangleAxes chose on the same pair: one at the
/// closest approach of two edges (only when it lies on both edge segments), the triangle
/// clipped by the box face, or the box face clipped by the triangle. Writes the normal and
/// answers the number of points.
int32_t ClipBoxTriangle(BoxTriangleWorkspace& work);

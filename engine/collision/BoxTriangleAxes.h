#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The shallowest separating-axis candidate found so far by one box-against-triangle test.
/// One record for the whole program, without locking: a test (its set-up and all its axis
/// tests) runs to completion before the next one starts.
struct BoxTriangleBestAxis {
    float depth = 0.0f;
    int32_t code = 0;           ///< 1 the triangle normal, 2 to 4 the box faces, 5 to 13 the edge pairs
    Vec3f direction;
};

/// The shared record.
BoxTriangleBestAxis& GetBoxTriangleBestAxis();

/// Starts a test afresh: no axis yet (code 0) and a depth that any candidate beats.
void ResetBoxTriangleBestAxis();

// Each axis test answers true when the axis does not separate the box from the triangle and
// may then take the best record.

/// The triangle normal n (any length) with its known penetration depth: taken when depth / |n|
/// is shallower than the best, pointing along -n.
bool TestTriangleNormalAxis(const Vec3f& normal, float depth);

/// An edge-pair axis n (any length) with the triangle's two projections on it and the box's
/// projected radius. Separated when either overlap is negative; otherwise n is flipped in
/// place towards the shallower side. Faces are preferred: the axis is taken only when 1.5
/// times its normalised depth is shallower than the best.
bool TestEdgeAxis(Vec3f& axis, float p0, float p1, float boxRadius, int32_t code);

/// A box face axis n (unit) with the triangle's three projections on it and the box's half
/// extent along it; as TestEdgeAxis without the preference factor.
bool TestFaceAxis(Vec3f& axis, float p0, float p1, float p2, float halfExtent, int32_t code);

#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec4f.h"

/// The physics' shape record of a body as the vegetation push reads it: two matrices, then the
/// body's centre (first three floats of tail) and its bounding radius (ninth float).
struct BodyShape {
    Mat4x4 world;
    Mat4x4 inverse;
    float tail[9] = {};

    Vec3f Centre() const { return {tail[0], tail[1], tail[2]}; }
    float Radius() const { return tail[8]; }
};

/// A vertical cylinder without ends (axis through (x, z) of cylinder, radius in w) against the
/// body's bounding sphere: true when they overlap, with the horizontal unit normal from the body
/// towards the axis (w 0) and the overlap as depth. A centre on the axis takes +x.
bool CollideCylinderBody(const Vec4f& cylinder, const BodyShape& body, Vec4f& normal, float& depth);

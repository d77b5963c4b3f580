#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"

struct SurfaceFace;
class Surface_Z;

/// A control point of a patch: x, y, z and w (1).
struct ControlPoint {
    float x, y, z, w;

    ControlPoint operator+(const ControlPoint& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    ControlPoint operator-(const ControlPoint& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    ControlPoint operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    Vec3f Xyz() const { return {x, y, z}; }
};

/// The 4 x 4 control points of a bicubic patch, row after row (row r, column c at 4r + c).
struct PatchControlNet {
    ControlPoint points[16];
};

/// Evaluation of a surface's bicubic Bezier patches.
struct SurfacePatch {
    /// The cubic Bezier curve through P0..P3 at u.
    static ControlPoint BezierPoint(const ControlPoint (&p)[4], float u);
    /// Its derivative at u.
    static ControlPoint BezierDerivative(const ControlPoint (&p)[4], float u);

    /// The point of a face at (s, t), with the tangents along t and along s.
    static Vec3f Evaluate(const Surface_Z& surface, const SurfaceFace& face, float s, float t, Vec3f& tangentT,
                          Vec3f& tangentS);
    /// The same on a control net.
    static Vec3f EvaluateNet(const PatchControlNet& net, float s, float t, Vec3f& tangentT, Vec3f& tangentS);
    /// The unit direction on the surface at (s, t) along which the texture moves by the
    /// reference direction (texture space, after the face material's mapping); false, with out
    /// left alone, when the texture or the tangents are degenerate there.
    static bool TextureTangent(float s, float t, const Surface_Z& surface, const SurfaceFace& face, Vec3f& out,
                               const Vec2f& reference);
};

/*
 * Evaluates points, tangents and texture directions on bicubic Bezier patches. Evaluate fetches a
 * face's control net and EvaluateNet reduces it to one curve along s and one along t.
 * TextureTangent combines the resulting tangents with the corner texture coordinates to turn a
 * direction in the texture into one on the surface.
 */
#include "engine/geometry/SurfacePatch.h"

#include "engine/geometry/Surface_Z.h"
#include "engine/scene/Material_Z.h"

namespace {

/// A texture coordinate of a face corner through the face material's texture transform
/// (unchanged without a material).
Vec2f MappedCorner(const Surface_Z& surface, const SurfaceFace& face, int k)
{
    const Vec2f uv = surface.texCoords[face.texCoords[k]];
    const Material_Z* m = face.material;
    if (!m)
        return uv;
    return {uv.x * m->uvM00 + uv.y * m->uvM10 + m->uvOffsetU, uv.x * m->uvM01 + uv.y * m->uvM11 + m->uvOffsetV};
}

} // namespace

// Works in powers of u: values 0, 1, 2, 3 give a = 3 and b = c = 0, hence 3u.
ControlPoint SurfacePatch::BezierPoint(const ControlPoint (&p)[4], float u)
{
    const ControlPoint a = (p[1] - p[0]) * 3.0f;
    const ControlPoint b = (p[0] - p[1] * 2.0f + p[2]) * 3.0f;
    const ControlPoint c = p[3] - p[2] * 3.0f + p[1] * 3.0f - p[0];
    return p[0] + a * u + b * (u * u) + c * (u * u * u);
}

// The same coefficients as in BezierPoint after differentiation, so b carries a factor 2 and c a
// factor 3.
ControlPoint SurfacePatch::BezierDerivative(const ControlPoint (&p)[4], float u)
{
    const ControlPoint a = (p[1] - p[0]) * 3.0f;
    const ControlPoint b = (p[0] - p[1] * 2.0f + p[2]) * 6.0f;
    const ControlPoint c = (p[3] - p[2] * 3.0f + p[1] * 3.0f - p[0]) * 3.0f;
    return a + b * u + c * (u * u);
}

Vec3f SurfacePatch::Evaluate(const Surface_Z& surface, const SurfaceFace& face, float s, float t, Vec3f& tangentT,
                             Vec3f& tangentS)
{
    PatchControlNet net;
    surface.GetPatchControlNet(face, net);
    return EvaluateNet(net, s, t, tangentT, tangentS);
}

Vec3f SurfacePatch::EvaluateNet(const PatchControlNet& net, float s, float t, Vec3f& tangentT, Vec3f& tangentS)
{
    ControlPoint acrossColumns[4];
    ControlPoint acrossRows[4];
    for (int i = 0; i < 4; ++i) {
        // Columns evaluated at t leave a curve in s, and rows evaluated at s leave a curve in t.
        // Both are needed, since each tangent is the derivative of its own curve.
        const ControlPoint column[4] = {net.points[i], net.points[4 + i], net.points[8 + i], net.points[12 + i]};
        acrossColumns[i] = BezierPoint(column, t);
        const ControlPoint row[4] = {net.points[4 * i], net.points[4 * i + 1], net.points[4 * i + 2],
                                     net.points[4 * i + 3]};
        acrossRows[i] = BezierPoint(row, s);
    }
    tangentS = BezierDerivative(acrossColumns, s).Xyz();
    tangentT = BezierDerivative(acrossRows, t).Xyz();
    // w is dropped, not divided by, which fits control points whose w is 1.
    return BezierPoint(acrossRows, t).Xyz();
}

bool SurfacePatch::TextureTangent(float s, float t, const Surface_Z& surface, const SurfaceFace& face, Vec3f& out,
                                  const Vec2f& reference)
{
    if (surface.texCoords.GetCount() == 0)
        return false;
    Vec3f tangentT;
    Vec3f tangentS;
    Evaluate(surface, face, s, t, tangentT, tangentS);
    const Vec2f c0 = MappedCorner(surface, face, 0);
    const Vec2f c1 = MappedCorner(surface, face, 1);
    const Vec2f c2 = MappedCorner(surface, face, 2);
    const Vec2f c3 = MappedCorner(surface, face, 3);
    // How the texture moves along s and along t at this point of the bilinear corner mapping.
    const Vec2f alongS = (c1 - c0) * (1.0f - t) + (c2 - c3) * t;
    const Vec2f alongT = (c3 - c0) * (1.0f - s) + (c2 - c1) * s;
    // Zero when the texture does not move along one of the two, or moves the same way along both;
    // no unique answer exists then.
    const float det = Vec2f::Cross(alongS, alongT);
    if (AbsF(det) <= kNearZero * kNearZero)
        return false;
    // Solves alongS * a + alongT * b = reference by Cramer's rule. With alongS (2, 0), alongT (0,
    // 4) and reference (1, 0), a is 4 / 8 = 0.5 and b is 0.
    const float a = Vec2f::Cross(reference, alongT) / det;
    const float b = Vec2f::Cross(alongS, reference) / det;
    Vec3f direction = tangentS * a + tangentT * b;
    if (!direction.SetLength(1.0f))
        return false;
    out = direction;
    return true;
}

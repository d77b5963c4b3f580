/*
 * Carries oriented boxes through matrices and expresses one box as a range within another. Centres
 * move as points, axes are rotated, and scale goes into the half extents so the axes can keep unit
 * length. Each transformed box is built in a local and assigned last, so the output may be the
 * input box.
 */
#include "engine/collision/BoxTransforms.h"

namespace {

// The inverse of a rigid transform: the transposed rotation and the centre carried back.
Mat4x4 WorldToBox(const OrientedBox& box)
{
    Mat4x4 m = Mat4x4::Identity();
    for (int i = 0; i < 3; ++i) {
        const Vec3f axis = box.Axis(i);
        m.m[0][i] = axis.x;
        m.m[1][i] = axis.y;
        m.m[2][i] = axis.z;
    }
    // The rotation has to be filled in first, since it turns the centre here; the box's centre
    // then maps to the origin.
    m.SetTranslation(-Mat4x4::RotateVector(box.Centre(), m));
    return m;
}

} // namespace

void ComposeScaledMatrix(OrientedBox& out, const Mat4x4& M, const OrientedBox& box)
{
    // Row 0 stands for all three, so the matrix must scale evenly and not by 0.
    const float scale = M.Row(0).Length();
    OrientedBox result;
    for (int i = 0; i < 3; ++i)
        result.rows[i].axis = Mat4x4::RotateVector(box.Axis(i), M) / scale;
    result.SetCentre(Mat4x4::TransformPoint(box.Centre(), M));
    result.halfExtents = box.halfExtents * scale;
    result.radius = box.radius * scale;
    out = result;
}

void TransformOrientedBoxNonUniform(OrientedBox& out, const Mat4x4& M, const OrientedBox& box)
{
    const float scales[3] = {M.Row(0).Length(), M.Row(1).Length(), M.Row(2).Length()};
    OrientedBox result;
    // Divides by the scale of the row with the same index, which gives unit axes when box axis i
    // lies along the matrix's axis i.
    for (int i = 0; i < 3; ++i)
        result.rows[i].axis = Mat4x4::RotateVector(box.Axis(i), M) / scales[i];
    result.SetCentre(Mat4x4::TransformPoint(box.Centre(), M));
    result.halfExtents = Vec3f::MulComponents(box.halfExtents, {scales[0], scales[1], scales[2]});
    // Uneven scaling has no single factor for the radius.
    RecomputeBoxRadius(result);
    out = result;
}

void TransformOrientedBoxScaled(OrientedBox& out, const Mat4x4& M, const OrientedBox& box, float extentFactor,
                                float axisFactor)
{
    OrientedBox result;
    for (int i = 0; i < 3; ++i)
        result.rows[i].axis = Mat4x4::RotateVector(box.Axis(i), M) * axisFactor;
    result.SetCentre(Mat4x4::TransformPoint(box.Centre(), M));
    result.halfExtents = box.halfExtents * extentFactor;
    result.radius = box.radius * extentFactor;
    out = result;
}

void TransformOrientedBoxInPlace(OrientedBox& box, const Mat4x4& M, float extentFactor, float axisFactor)
{
    TransformOrientedBoxScaled(box, M, box, extentFactor, axisFactor);
}

void BoxRangeInBox(const OrientedBox& a, const OrientedBox& b, Vec3f& outMin, Vec3f& outMax)
{
    OrientedBox local;
    ComposeScaledMatrix(local, WorldToBox(a), b);
    Vec3f reach;
    for (int i = 0; i < 3; ++i) {
        const Vec3f axis = local.Axis(i);
        const float e = local.Extent(i);
        reach += Vec3f(AbsF(axis.x), AbsF(axis.y), AbsF(axis.z)) * e;
    }
    const Vec3f centre = local.Centre();
    const Vec3f span = a.halfExtents * 2.0f;
    const Vec3f low = centre - reach;
    const Vec3f high = centre + reach;
    // Fractions across box a, whose half extents must not be 0: with half extent 2, a low of -1
    // gives 0.5 - 1 / 4 = 0.25. Parts of b outside a fall below 0 or above 1.
    outMin = {0.5f + low.x / span.x, 0.5f + low.y / span.y, 0.5f + low.z / span.z};
    outMax = {0.5f + high.x / span.x, 0.5f + high.y / span.y, 0.5f + high.z / span.z};
}

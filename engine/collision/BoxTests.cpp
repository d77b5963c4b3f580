/*
 * Answers point and overlap questions for oriented boxes one axis at a time. Points become box
 * coordinates to compare with the half extents; overlap tests set the centre offset along an axis
 * against the reach of both boxes and stop at the first gap. Dot products serve as distances, so
 * the axes need to be perpendicular and of unit length.
 */
#include "engine/collision/BoxTests.h"

namespace {

Vec3f LocalCoordinates(const OrientedBox& box, const Vec3f& point)
{
    const Vec3f offset = point - box.Centre();
    return {Vec3f::Dot(box.Axis(0), offset), Vec3f::Dot(box.Axis(1), offset), Vec3f::Dot(box.Axis(2), offset)};
}

float Component(const Vec3f& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Whether an axis of one box separates it from the other: the centre offset along it, less
// the box's own extent, beyond the other box's reach along it.
bool SeparatesOnAxis(const Vec3f& axis, float ownExtent, const OrientedBox& other, const Vec3f& offset)
{
    float reach = 0.0f;
    for (int j = 0; j < 3; ++j)
        reach += AbsF(Vec3f::Dot(axis, other.Axis(j))) * other.Extent(j);
    // Strict, so touching is no gap: offset 3, own extent 1 and reach 2 compare 2 > 2.
    return AbsF(Vec3f::Dot(axis, offset)) - ownExtent > reach;
}

} // namespace

bool PointInOrientedBox(const OrientedBox& box, const Vec3f& point)
{
    const Vec3f local = LocalCoordinates(box, point);
    for (int i = 0; i < 3; ++i) {
        const float l = Component(local, i);
        const float e = box.Extent(i);
        if (l < -e || l > e)
            return false;
    }
    return true;
}

bool ClampPointToOrientedBox(const Vec3f& point, const OrientedBox& box, Vec3f& out)
{
    const Vec3f local = LocalCoordinates(box, point);
    // The nearest point is rebuilt from the centre by adding each limited coordinate along its
    // axis: with extent 2, a coordinate of 5 becomes 2 and one of 1 stays.
    Vec3f clamped = box.Centre();
    bool moved = false;
    for (int i = 0; i < 3; ++i) {
        const float l = Component(local, i);
        const float e = box.Extent(i);
        const float c = l < -e ? -e : (l > e ? e : l);
        moved = moved || c != l;
        clamped += box.Axis(i) * c;
    }
    if (!moved)
        return false;
    out = clamped;
    return true;
}

bool BoxOverlapsAlignedBox(const OrientedBox& b, const OrientedBox& aligned)
{
    // Other entries of the axes block are ignored, so a rotation in aligned has no effect of its
    // own.
    const float scale[3] = {aligned.rows[0].axis.x, aligned.rows[1].axis.y, aligned.rows[2].axis.z};
    const Vec3f offset = b.Centre() - aligned.Centre();
    for (int k = 0; k < 3; ++k) {
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach += AbsF(scale[k] * Component(b.Axis(i), k)) * b.Extent(i);
        if (AbsF(scale[k] * Component(offset, k)) - aligned.Extent(k) > reach)
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const Vec3f axis = b.Axis(i);
        float reach = 0.0f;
        for (int k = 0; k < 3; ++k)
            reach += AbsF(scale[k] * Component(axis, k)) * aligned.Extent(k);
        if (AbsF(Vec3f::Dot(axis, offset)) - b.Extent(i) > reach)
            return false;
    }
    return true;
}

bool OrientedBoxesOverlap(const OrientedBox& a, const OrientedBox& b)
{
    // Its direction doesn't matter, because the tests use absolute projections.
    const Vec3f offset = b.Centre() - a.Centre();
    for (int i = 0; i < 3; ++i) {
        if (SeparatesOnAxis(a.Axis(i), a.Extent(i), b, offset))
            return false;
        if (SeparatesOnAxis(b.Axis(i), b.Extent(i), a, offset))
            return false;
    }
    return true;
}

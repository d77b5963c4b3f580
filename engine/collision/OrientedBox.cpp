/*
 * Builds oriented boxes and converts them between the compact and the expanded form, lists their
 * corners and compares their bounding spheres. Both forms store a bounding radius beside the half
 * extents; the two Make functions derive it, while the conversions carry it over as it stands. The
 * overlap tests read just centres and radii, so a radius that no longer matches the extents
 * changes their answers. Corner lists for both forms come from one helper and therefore share one
 * order.
 */
#include "engine/collision/OrientedBox.h"

namespace {

// Compares squares to spare a square root. The test is strict, so spheres that exactly touch do
// not count, and reach must not be negative because squaring drops its sign.
bool CentresCloserThan(const Vec3f& a, const Vec3f& b, float reach)
{
    return (a - b).LengthSq() < reach * reach;
}

// Scales each axis once, then adds or subtracts it by the sign table. With world axes, centre 0
// and half extents (1, 2, 3), corner 1 has signs (1, 1, -1) and lands at (1, 2, -3).
void CornersAround(const Vec3f& centre, const Vec3f axes[3], const Vec3f& halfExtents, Vec3f corners[8])
{
    const Vec3f x = axes[0] * halfExtents.x;
    const Vec3f y = axes[1] * halfExtents.y;
    const Vec3f z = axes[2] * halfExtents.z;
    for (int i = 0; i < 8; ++i)
        corners[i] = centre + x * kBoxCornerSigns[i][0] + y * kBoxCornerSigns[i][1] + z * kBoxCornerSigns[i][2];
}

} // namespace

void MakeOrientedBox(OrientedBox& out, const Vec3f& axisX, const Vec3f& axisY, const Vec3f& axisZ, const Vec3f& centre,
                     const Vec3f& halfExtents)
{
    out.rows[0].axis = axisX;
    out.rows[1].axis = axisY;
    out.rows[2].axis = axisZ;
    out.SetCentre(centre);
    out.halfExtents = halfExtents;
    // Distance from the centre to a corner when the axes are unit and perpendicular: half extents
    // (1, 2, 2) give 3.
    out.radius = halfExtents.Length();
}

void MakeOrientedBoxFrame(OrientedBoxFrame& out, const Vec3f& axisX, const Vec3f& axisY, const Vec3f& axisZ,
                          const Vec3f& centre, const Vec3f& halfExtents)
{
    out.axes = Mat4x4();
    out.axes.SetRow(0, axisX);
    out.axes.SetRow(1, axisY);
    out.axes.SetRow(2, axisZ);
    // The loop below writes the 3×3 part alone, so this assignment decides what the fourth row and
    // column hold. The loop also reads out.axes, whose rows must be set first.
    out.transposed = Mat4x4();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.transposed.m[row][column] = out.axes.m[column][row];
    out.centre = centre;
    out.centreW = 0.0f;
    out.halfExtents = halfExtents;
    out.extentsW = 0.0f;
    out.radius = halfExtents.Length();
}

void OrientedBoxFromQuat(OrientedBox& out, const Quat& rotation, const Vec3f& basePoint, const Vec3f& size)
{
    Mat4x4 turn;
    turn.FromQuat(rotation);
    const Vec3f half = size * 0.5f;
    // The centre is raised along the turned Y axis, not the world's. With no rotation, size (2, 4,
    // 2) on base point (0, 0, 0) gives half extents (1, 2, 1) and centre (0, 2, 0).
    MakeOrientedBox(out, turn.Row(0), turn.Row(1), turn.Row(2), basePoint + turn.Row(1) * half.y, half);
}

void CubeAroundSphere(OrientedBox& out, const Sphere& sphere)
{
    const float r = sphere.radius;
    MakeOrientedBox(out, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, sphere.centre, {r, r, r});
    out.radius = SqrtF(3.0f * r * r);
}

void BuildOrientedFrame(OrientedBoxFrame& out, const OrientedBox& box)
{
    MakeOrientedBoxFrame(out, box.Axis(0), box.Axis(1), box.Axis(2), box.Centre(), box.halfExtents);
    // Overwrites the radius just derived from the extents, so that a box whose radius was set to
    // something else keeps it through the conversion.
    out.radius = box.radius;
}

void CompactOrientedFrame(OrientedBox& out, const OrientedBoxFrame& frame)
{
    for (int i = 0; i < 3; ++i)
        out.rows[i].axis = frame.axes.Row(i);
    out.SetCentre(frame.centre);
    out.halfExtents = frame.halfExtents;
    out.radius = frame.radius;
}

// Needed after halfExtents is changed directly, since the radius is a stored value and does not
// follow by itself.
void RecomputeBoxRadius(OrientedBox& box)
{
    box.radius = box.halfExtents.Length();
}

void GetOrientedBoxCorners(const OrientedBox& box, Vec3f corners[8])
{
    const Vec3f axes[3] = {box.Axis(0), box.Axis(1), box.Axis(2)};
    CornersAround(box.Centre(), axes, box.halfExtents, corners);
}

void GetOrientedBoxFrameCorners(const OrientedBoxFrame& frame, Vec3f corners[8])
{
    const Vec3f axes[3] = {frame.axes.Row(0), frame.axes.Row(1), frame.axes.Row(2)};
    // The axes block's fourth row is zero in every frame built here; adding it keeps a
    // frame whose fourth row carries an offset correct too.
    CornersAround(frame.centre + frame.axes.Row(3), axes, frame.halfExtents, corners);
}

bool BoundingSpheresOverlap(const OrientedBoxFrame& a, const OrientedBoxFrame& b)
{
    return CentresCloserThan(a.centre, b.centre, a.radius + b.radius);
}

bool BoundingSpheresOverlap(const Sphere& a, const OrientedBoxFrame& b)
{
    return CentresCloserThan(a.centre, b.centre, a.radius + b.radius);
}

bool BoundingSpheresOverlap(const OrientedBox& a, const OrientedBox& b)
{
    return CentresCloserThan(a.Centre(), b.Centre(), a.radius + b.radius);
}

bool BoundingSpheresOverlap(const Sphere& a, const OrientedBox& b)
{
    return CentresCloserThan(a.centre, b.Centre(), a.radius + b.radius);
}

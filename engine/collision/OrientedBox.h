#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"

/// Oriented box in its compact form, sixteen f32 laid out like a Mat4x4: rows 0 to 2 hold a
/// unit axis and, in the fourth column, one coordinate of the centre; row 3 holds the half
/// extents along the three axes and the bounding radius (the length of the half extents,
/// unless a builder says otherwise).
struct OrientedBox {
    struct AxisRow {
        Vec3f axis;
        float centre = 0.0f;
    };
    AxisRow rows[3];
    Vec3f halfExtents;
    float radius = 0.0f;

    constexpr Vec3f Axis(int i) const { return rows[i].axis; }
    constexpr Vec3f Centre() const { return {rows[0].centre, rows[1].centre, rows[2].centre}; }
    constexpr void SetCentre(const Vec3f& c)
    {
        rows[0].centre = c.x;
        rows[1].centre = c.y;
        rows[2].centre = c.z;
    }
    constexpr float Extent(int i) const { return i == 0 ? halfExtents.x : (i == 1 ? halfExtents.y : halfExtents.z); }
};

static_assert(sizeof(OrientedBox) == 16 * sizeof(float));

/// Oriented box in its expanded form (41 f32) for tests that take dot products against both
/// the axes and their transpose: the axes as rows (fourth column and fourth row 0), their
/// transpose laid out the same way, the centre and the half extents each followed by 0, then
/// the bounding radius.
struct OrientedBoxFrame {
    Mat4x4 axes;
    Mat4x4 transposed;
    Vec3f centre;
    float centreW = 0.0f;
    Vec3f halfExtents;
    float extentsW = 0.0f;
    float radius = 0.0f;
};

static_assert(sizeof(OrientedBoxFrame) == 41 * sizeof(float));

/// Signs of the half extents along (X, Y, Z) for the eight corners, in the one order that
/// every corner list and the edge and face tables built on it follow: corners 0 to 3 are
/// the +Y face and 4 to 7 the -Y face, wound the same way.
inline constexpr float kBoxCornerSigns[8][3] = {
    {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}, {-1, -1, 1},
};

/// Fills the compact form; the radius is the length of the half extents.
void MakeOrientedBox(OrientedBox& out, const Vec3f& axisX, const Vec3f& axisY, const Vec3f& axisZ, const Vec3f& centre,
                     const Vec3f& halfExtents);

/// Fills the expanded form directly: axes, their transpose, centre, extents and radius.
void MakeOrientedBoxFrame(OrientedBoxFrame& out, const Vec3f& axisX, const Vec3f& axisY, const Vec3f& axisZ,
                          const Vec3f& centre, const Vec3f& halfExtents);

/// Box of the given full size turned by rotation that stands on basePoint: its centre is
/// half the height up its own Y axis.
void OrientedBoxFromQuat(OrientedBox& out, const Quat& rotation, const Vec3f& basePoint, const Vec3f& size);

/// World-aligned cube whose half extents are the sphere's radius; bounding radius √(3 r²).
void CubeAroundSphere(OrientedBox& out, const Sphere& sphere);

/// Expanded form of a compact box.
void BuildOrientedFrame(OrientedBoxFrame& out, const OrientedBox& box);

/// Compact form of an expanded box.
void CompactOrientedFrame(OrientedBox& out, const OrientedBoxFrame& frame);

/// Bounding radius := length of the half extents.
void RecomputeBoxRadius(OrientedBox& box);

/// The eight corners in kBoxCornerSigns order.
void GetOrientedBoxCorners(const OrientedBox& box, Vec3f corners[8]);
void GetOrientedBoxFrameCorners(const OrientedBoxFrame& frame, Vec3f corners[8]);

/// Quick rejections on the bounding spheres: true when the centres are strictly closer than
/// the summed radii.
bool BoundingSpheresOverlap(const OrientedBoxFrame& a, const OrientedBoxFrame& b);
bool BoundingSpheresOverlap(const Sphere& a, const OrientedBoxFrame& b);
bool BoundingSpheresOverlap(const OrientedBox& a, const OrientedBox& b);
bool BoundingSpheresOverlap(const Sphere& a, const OrientedBox& b);

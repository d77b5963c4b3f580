#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Plane.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class DrawContext;
struct ViewVolume;

/// The visibility tests of the drawing code: spheres and boxes against view volumes, and the
/// corners and planes of the volumes the shadow and cube passes build. Planes hold an inward
/// normal and a distance: a point p is inside when n . p - d >= 0. Matrices transform row
/// vectors. Main thread.

/// Clip bits of the sphere and box tests: bit 0 the volume crosses the near plane (plane 4),
/// bit 1 it crosses another plane (a side plane in the view-space tests), bit 2 the far plane.
inline constexpr uint32_t kClipNear = 0x1;
inline constexpr uint32_t kClipSide = 0x2;
inline constexpr uint32_t kClipFar = 0x4;

/// A sphere with an axis and a length along it (a capsule-like light or beam volume).
struct SphereAxis {
    Vec3f centre;
    float radius = 0.0f;
    Vec3f axis;
    float length = 0.0f;
};

/// A spot cone: its apex, the least distance along the axis a point must have, the unit axis
/// and the cosine of the half angle. A least distance of kNoCone marks a record with no cone.
struct ConeRecord {
    static constexpr float kNoCone = 10001.0f;
    Vec3f centre;
    float minAxial = kNoCone;
    Vec3f axis;
    float cosHalfAngle = 1.0f;
};

/// A line through a point along a unit direction.
struct Line3 {
    Vec3f point;
    Vec3f direction;
};

/// A box in view space: its centre, its three unit axes and its half sizes along them.
struct ViewBox {
    Vec3f centre;
    Vec3f axes[3];
    float halfSizes[3] = {0.0f, 0.0f, 0.0f};
};

/// The centre through the whole matrix; the radius times the length of the matrix's first row.
void TransformSphere(const Mat4x4& matrix, const Sphere& sphere, Sphere& out);

/// The centre through the whole matrix; the axis through the rotation and made unit; the
/// radius and the length times the rotated axis's length.
void TransformSphereAxis(const Mat4x4& matrix, SphereAxis& out, const SphereAxis& in);

/// False when the sphere lies wholly outside one of the six planes (distance below minus the
/// radius); otherwise true with the clip bits of the planes it crosses.
bool SphereInFrustum(const Plane (&planes)[6], const Sphere& sphere, uint32_t& clipBits);

/// SphereInFrustum against the world planes of the camera's main frustum.
bool SphereClipWorldFrustum(const ViewVolume& volume, const Sphere& sphere, uint32_t& clipBits);

/// The finer test of a view-space box against the camera's volume: false when it lies outside;
/// the bits tell the planes still crossed (1 near, 2 a side).
bool BoxInFrustum(const ViewBox& box, const ViewVolume& volume, uint32_t& clipBits);

/// The four side-plane normals (left, right, bottom, top) of a view volume in view space, from
/// its half-angle tangents; a view-space point p is inside a side when n . p >= 0. A built
/// volume holds them in its main frustum's view planes.
void ViewSideNormals(float tangentX, float tangentY, Vec3f (&out)[4]);

/// A view-space sphere against a camera's volume: false when it lies before the near plane,
/// past the culling far or outside a side; otherwise true with the clip bits (1 it reaches the
/// near plane, 2 it crosses a side, 4 it reaches the culling far).
bool IsSphereInFrustum(const ViewVolume& volume, const Sphere& viewSphere, uint32_t& clipBits);

/// The sphere's centre into view space through the matrix and its radius times the scale, then
/// IsSphereInFrustum; the view-space sphere is written whatever the answer.
bool ClipSphereToFrustum(const ViewVolume& volume, Sphere& viewSphere, uint32_t& clipBits, const Mat4x4& matrix,
                         const Sphere& sphere, float scale);

/// Whether a point lies in the cone: past its least axial distance and within its half angle.
bool PointInSpotCone(const Vec3f& point, const ConeRecord& cone);

/// The signed distance between two lines along their common normal; for parallel lines the
/// distance from the second line's point to the first line.
float LineDistance(const Line3& first, const Line3& second);

/// The eight corners of a slice of a view volume relative to the matrix's translation: the
/// corner directions (-a, b, 1), (-a, -b, 1), (a, -b, 1), (a, b, 1) through the matrix's
/// rotation, at near and then at far.
void BuildFrustumCorners(const Mat4x4& matrix, float a, float b, float nearDistance, float farDistance,
                         Vec3f (&out)[8]);

/// The six planes of the volume that view x projection maps to clip space (depth 0 to w), in
/// the order left, right, top, bottom, near, far, each normalised.
void BuildFrustumPlanes(const Mat4x4& view, const Mat4x4& projection, Plane (&out)[6]);

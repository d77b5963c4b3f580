/*
 * Tests spheres, boxes and points against view volumes and cones, and builds the planes those
 * tests use. The sphere and box tests return false when the shape is rejected; otherwise clipBits
 * tells which boundaries it crosses. World-space tests use planes with a distance, while
 * view-space tests take the side planes through the eye and handle depth separately.
 * ClipSphereToFrustum and SphereClipWorldFrustum are thin entries to the two sphere tests.
 */
#include "engine/render/FrustumTests.h"

#include "engine/render/DrawContext.h"
#include "engine/render/ViewVolume.h"

#include <cmath>

namespace {

constexpr int kNearPlane = 4;

float FrustumTestsDistance(const Plane& plane, const Vec3f& p)
{
    return plane.a * p.x + plane.b * p.y + plane.c * p.z - plane.d;
}

Vec3f UnitOrZero(const Vec3f& v)
{
    const float length = v.Length();
    return length > kNearZero ? v / length : v;
}

float Column(const Mat4x4& m, int row, int column)
{
    return m.m[row][column];
}

// c3 + sign x c_k of the combined matrix, as a plane with an inward normal.
Plane ClipPlane(const Mat4x4& m, int column, float sign)
{
    // For a row vector p, the clip test w + sign * x >= 0 is linear in p, so its coefficients are
    // sums of matrix columns. The constant is negated because distances are computed as n . p - d.
    Plane p;
    p.a = Column(m, 0, 3) + sign * Column(m, 0, column);
    p.b = Column(m, 1, 3) + sign * Column(m, 1, column);
    p.c = Column(m, 2, 3) + sign * Column(m, 2, column);
    p.d = -(Column(m, 3, 3) + sign * Column(m, 3, column));
    return p;
}

Plane ColumnPlane(const Mat4x4& m, int column)
{
    return {Column(m, 0, column), Column(m, 1, column), Column(m, 2, column), -Column(m, 3, column)};
}

void Normalise(Plane& plane)
{
    const float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    if (length > kNearZero)
        NormalizePlaneNoCheck(plane);
}

} // namespace

void TransformSphere(const Mat4x4& matrix, const Sphere& sphere, Sphere& out)
{
    // One row gives the scale for the whole radius, so the matrix must scale uniformly: a row of
    // length 2 turns radius 3 into 6.
    const float scale = matrix.Row(0).Length();
    out.centre = Mat4x4::TransformPoint(sphere.centre, matrix);
    out.radius = sphere.radius * scale;
}

bool SphereInFrustum(const Plane (&planes)[6], const Sphere& sphere, uint32_t& clipBits)
{
    clipBits = 0;
    for (int i = 0; i < 6; ++i) {
        // With radius 2, a distance of -3 rejects, 1 marks the plane as crossed and 5 marks
        // nothing. The far plane reports kClipSide here. On rejection clipBits may hold bits from
        // earlier planes.
        const float s = FrustumTestsDistance(planes[i], sphere.centre);
        if (s < -sphere.radius)
            return false;
        if (s < sphere.radius)
            clipBits |= i == kNearPlane ? kClipNear : kClipSide;
    }
    return true;
}

void ViewSideNormals(float tangentX, float tangentY, Vec3f (&out)[4])
{
    const float a = tangentX;
    const float b = tangentY;
    out[0] = UnitOrZero({2.0f * b, 0.0f, 2.0f * a * b});
    out[1] = UnitOrZero({-2.0f * b, 0.0f, 2.0f * a * b});
    out[2] = UnitOrZero({0.0f, 2.0f * a, 2.0f * a * b});
    out[3] = UnitOrZero({0.0f, -2.0f * a, 2.0f * a * b});
}

bool IsSphereInFrustum(const ViewVolume& volume, const Sphere& viewSphere, uint32_t& clipBits)
{
    clipBits = 0;
    const Vec3f& c = viewSphere.centre;
    const float r = viewSphere.radius;
    if (volume.nearDistance - c.z > r || volume.cullingFar - c.z < -r)
        return false;
    const Plane* sides = volume.Main().viewPlanes;
    for (int i = 0; i < 4; ++i) {
        // The plane's d is left out on purpose: for these planes it holds an inverse length, not a
        // distance.
        const float s = sides[i].a * c.x + sides[i].b * c.y + sides[i].c * c.z;
        if (s < -r)
            return false;
        // This assigns rather than ORs, so the near and far bits must be added after the loop or
        // they would be lost.
        if (s < r)
            clipBits = kClipSide;
    }
    if (volume.nearDistance - c.z > -r)
        clipBits |= kClipNear;
    if (r > volume.cullingFar - c.z)
        clipBits |= kClipFar;
    return true;
}

bool ClipSphereToFrustum(const ViewVolume& volume, Sphere& viewSphere, uint32_t& clipBits, const Mat4x4& matrix,
                         const Sphere& sphere, float scale)
{
    // The caller supplies the scale, and viewSphere is written even when the sphere is then
    // rejected.
    viewSphere.centre = Mat4x4::TransformPoint(sphere.centre, matrix);
    viewSphere.radius = sphere.radius * scale;
    return IsSphereInFrustum(volume, viewSphere, clipBits);
}

bool SphereClipWorldFrustum(const ViewVolume& volume, const Sphere& sphere, uint32_t& clipBits)
{
    return SphereInFrustum(volume.Main().worldPlanes, sphere, clipBits);
}

void TransformSphereAxis(const Mat4x4& matrix, SphereAxis& out, const SphereAxis& in)
{
    const Vec3f axis = Mat4x4::RotateVector(in.axis, matrix);
    // The rotated axis's length serves as the scale, so the incoming axis must be unit.
    const float scale = axis.Length();
    out.centre = Mat4x4::TransformPoint(in.centre, matrix);
    out.axis = scale > kNearZero ? axis / scale : axis;
    out.radius = in.radius * scale;
    out.length = in.length * scale;
}

bool PointInSpotCone(const Vec3f& point, const ConeRecord& cone)
{
    if (cone.minAxial == ConeRecord::kNoCone)
        return false;
    const Vec3f v = point - cone.centre;
    // With a unit axis, t / length is the cosine of the angle to it, so no arc cosine is needed.
    // An offset of (3, 0, 4) from an apex facing z gives 4 / 5 = 0.8, inside a 45-degree half
    // angle (0.707).
    const float t = Vec3f::Dot(v, cone.axis);
    if (t < cone.minAxial)
        return false;
    // The apex itself has no direction to measure: it is not in the cone.
    const float length = v.Length();
    return length > 0.0f && t / length >= cone.cosHalfAngle;
}

float LineDistance(const Line3& first, const Line3& second)
{
    // Lines that are not parallel give a signed distance; reversing one direction flips the sign.
    // The parallel case is never negative and needs a unit first direction.
    const Vec3f c = Vec3f::Cross(first.direction, second.direction);
    const float length = c.Length();
    const Vec3f between = second.point - first.point;
    if (length >= kNearZero)
        return Vec3f::Dot(between, c) / length;
    return (between - first.direction * Vec3f::Dot(between, first.direction)).Length();
}

bool BoxInFrustum(const ViewBox& box, const ViewVolume& volume, uint32_t& clipBits)
{
    clipBits = 0;
    Vec3f sides[4];
    for (int i = 0; i < 4; ++i) {
        const Plane& p = volume.Main().viewPlanes[i];
        sides[i] = {p.a, p.b, p.c};
    }
    const Vec3f* r = box.axes;
    const float* e = box.halfSizes;
    for (const Vec3f& n : sides) {
        // This is the box's half extent along the normal and plays the part of a sphere's radius;
        // the box axes must be unit.
        const float reach = e[0] * std::fabs(Vec3f::Dot(n, r[0])) + e[1] * std::fabs(Vec3f::Dot(n, r[1])) +
                            e[2] * std::fabs(Vec3f::Dot(n, r[2]));
        const float s = Vec3f::Dot(n, box.centre);
        if (s < -reach)
            return false;
        if (s < reach)
            clipBits |= kClipSide;
    }
    const float far = volume.farDistance;
    const float depthReach = e[0] * std::fabs(r[0].z) + e[1] * std::fabs(r[1].z) + e[2] * std::fabs(r[2].z);
    // The near side is tested at the eye, z = 0, not at the near distance. Crossing the far
    // distance sets no bit.
    if (box.centre.z < -depthReach)
        return false;
    if (box.centre.z < depthReach)
        clipBits |= kClipNear;
    if (box.centre.z > depthReach + far)
        return false;
    const Frustum& main = volume.Main();
    const float d = main.farBuilt;
    const float w = main.farHalfWidth;
    const float h = main.farHalfHeight;
    const Vec3f farPoint(0.0f, 0.0f, far);
    for (int i = 0; i < 3; ++i) {
        // The box's own axes can separate it from the frustum where the planes above do not. The
        // frustum's reach from the far point towards the box is the larger of the far rectangle's
        // and the eye's: on the x axis with w = 100 and a half size of 1, a centre at x = 105
        // gives 105 > 101 and is rejected. Edge-to-edge directions are not tried, so some outside
        // boxes still pass.
        const float v = Vec3f::Dot(r[i], farPoint - box.centre);
        const float sign = v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
        const float extent = std::fmax(std::fabs(r[i].x) * w + std::fabs(r[i].y) * h, d * std::fmax(0.0f, sign * r[i].z));
        if (std::fabs(v) > extent + e[i])
            return false;
    }
    return true;
}

void BuildFrustumCorners(const Mat4x4& matrix, float a, float b, float nearDistance, float farDistance,
                         Vec3f (&out)[8])
{
    const Vec3f directions[4] = {{-a, b, 1.0f}, {-a, -b, 1.0f}, {a, -b, 1.0f}, {a, b, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3f d = Mat4x4::RotateVector(directions[i], matrix);
        // No translation is added: these corners are relative to the eye, unlike those of
        // FrustumCorners.
        out[i] = d * nearDistance;
        out[i + 4] = d * farDistance;
    }
}

void BuildFrustumPlanes(const Mat4x4& view, const Mat4x4& projection, Plane (&out)[6])
{
    const Mat4x4 m = Mat4x4::Mul(view, projection);
    // The order is left, right, top, bottom, near, far; SphereInFrustum relies on near being index
    // 4. Near needs one column alone because clip depth starts at 0, not -w.
    out[0] = ClipPlane(m, 0, 1.0f);
    out[1] = ClipPlane(m, 0, -1.0f);
    out[2] = ClipPlane(m, 1, -1.0f);
    out[3] = ClipPlane(m, 1, 1.0f);
    out[4] = ColumnPlane(m, 2);
    out[5] = ClipPlane(m, 2, -1.0f);
    for (Plane& plane : out)
        Normalise(plane);
}

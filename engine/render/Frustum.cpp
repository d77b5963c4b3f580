/*
 * Builds view frustums and tests spheres against them. BuildFrustumPlanes derives the normals from
 * the half-angle tangents, then the distances, then the corners and the bounds taken from them.
 * BuildFrustumFromMatrix gets its world planes from the overload in FrustumTests and sets no
 * corners or bounds. Both end up in FillTransposed, which must run after a plane changes because
 * the transposed planes are copies.
 */
#include "engine/render/Frustum.h"

#include "engine/render/FrustumTests.h"

#include <algorithm>
#include <iterator>

namespace {

float Distance(const Plane& plane, const Vec3f& p)
{
    return plane.a * p.x + plane.b * p.y + plane.c * p.z - plane.d;
}

// A side normal of the cross products of consecutive corner directions, unit, with the inverse
// length kept in d.
Plane SidePlane(const Vec3f& n)
{
    // A zero tangent can give a zero normal; the inverse 0 then yields an all-zero plane instead
    // of infinities.
    const float length = n.Length();
    const float inverse = length > kNearZero ? 1.0f / length : 0.0f;
    return {n.x * inverse, n.y * inverse, n.z * inverse, inverse};
}

Plane WorldPlane(const Mat4x4& m, const Vec3f& view)
{
    // Only the rotation rows are used, as a normal has no position; the distance stays 0 until
    // SetFrustumPlaneDistances fills it.
    const Vec3f n = m.Row(0) * view.x + m.Row(1) * view.y + m.Row(2) * view.z;
    return {n.x, n.y, n.z, 0.0f};
}

void FillTransposed(Frustum& f)
{
    for (int block = 0; block < 2; ++block) {
        const Plane* p = f.worldPlanes + block * 3;
        Float4* t = f.transposedPlanes + block * 4;
        t[0] = {p[0].a, p[1].a, p[2].a, 0.0f};
        t[1] = {p[0].b, p[1].b, p[2].b, 0.0f};
        t[2] = {p[0].c, p[1].c, p[2].c, 0.0f};
        t[3] = {p[0].d, p[1].d, p[2].d, 0.0f};
    }
    const Plane* v = f.viewPlanes;
    f.transposedViewNormals[0] = {v[0].a, v[1].a, v[2].a, v[3].a};
    f.transposedViewNormals[1] = {v[0].b, v[1].b, v[2].b, v[3].b};
    f.transposedViewNormals[2] = {v[0].c, v[1].c, v[2].c, v[3].c};
}

void BoundCorners(Frustum& f)
{
    f.boxMin = f.corners[0];
    f.boxMax = f.corners[0];
    for (const Vec3f& c : f.corners) {
        f.boxMin = {std::min(f.boxMin.x, c.x), std::min(f.boxMin.y, c.y), std::min(f.boxMin.z, c.z)};
        f.boxMax = {std::max(f.boxMax.x, c.x), std::max(f.boxMax.y, c.y), std::max(f.boxMax.z, c.z)};
    }
    f.groundMinX = f.boxMin.x;
    f.groundMinZ = f.boxMin.z;
    f.groundMaxX = f.boxMax.x;
    f.groundMaxZ = f.boxMax.z;
    // The radius reaches the farthest corner from the box centre, so it is at most half the box's
    // diagonal.
    f.sphereCentre = (f.boxMin + f.boxMax) * 0.5f;
    f.sphereRadiusSq = 0.0f;
    for (const Vec3f& c : f.corners)
        f.sphereRadiusSq = std::max(f.sphereRadiusSq, (c - f.sphereCentre).LengthSq());
}

} // namespace

void FrustumCorners(const Mat4x4& matrix, Vec3f (&out)[8], float a, float b, float nearDistance, float farDistance)
{
    const Vec3f eye = matrix.Translation();
    // The directions are not unit: z = 1 makes the distances depths along the view axis. With an
    // identity matrix, a = 1, b = 0.5 and near 2, the first corner is (-2, 1, 2).
    const Vec3f directions[4] = {{-a, b, 1.0f}, {-a, -b, 1.0f}, {a, -b, 1.0f}, {a, b, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3f d = Mat4x4::RotateVector(directions[i], matrix);
        out[i] = eye + d * nearDistance;
        out[i + 4] = eye + d * farDistance;
    }
}

void BuildFrustumPlanes(const Mat4x4& matrix, Frustum& frustum, const Vec3f& eye, float a, float b,
                        float nearDistance, float farDistance)
{
    // Each normal is perpendicular to its two corner directions: (2b, 0, 2ab) . (-a, b, 1) = 0.
    // For a = 1, b = 0.5 the first is (1, 0, 1), stored as about (0.707, 0, 0.707).
    const Vec3f view[4] = {
        {2.0f * b, 0.0f, 2.0f * a * b}, {-2.0f * b, 0.0f, 2.0f * a * b},
        {0.0f, 2.0f * a, 2.0f * a * b}, {0.0f, -2.0f * a, 2.0f * a * b}};
    for (int i = 0; i < 4; ++i) {
        frustum.viewPlanes[i] = SidePlane(view[i]);
        const Plane& p = frustum.viewPlanes[i];
        frustum.worldPlanes[i] = WorldPlane(matrix, {p.a, p.b, p.c});
    }
    frustum.viewNear = {0.0f, 0.0f, 1.0f, 1.0f};
    frustum.viewFar = {0.0f, 0.0f, -1.0f, 1.0f};
    const Vec3f forward = matrix.Row(2);
    frustum.worldPlanes[Frustum::kNear] = {forward.x, forward.y, forward.z, 0.0f};
    frustum.worldPlanes[Frustum::kFar] = {-forward.x, -forward.y, -forward.z, 0.0f};
    // This needs all six world normals and the view planes, since it also transposes them. The
    // planes start from eye but the corners from the matrix's translation, so the two must agree.
    SetFrustumPlaneDistances(frustum, eye, nearDistance, farDistance);
    FrustumCorners(matrix, frustum.corners, a, b, nearDistance, farDistance);
    frustum.farHalfWidth = (frustum.corners[7] - frustum.corners[4]).Length() * 0.5f;
    // The height between the far corners of (-a, b) and (-a, -b): the far corners of (-a, -b)
    // and (a, -b) would give the width a second time.
    frustum.farHalfHeight = (frustum.corners[4] - frustum.corners[5]).Length() * 0.5f;
    frustum.farBuilt = farDistance;
    BoundCorners(frustum);
}

void BuildFrustumFromMatrix(const Mat4x4& matrix, const Mat4x4& projection, Frustum& frustum)
{
    BuildFrustumPlanes(matrix, projection, frustum.worldPlanes);
    const Plane view[4] = {{1.0f, 0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, -1.0f, 0.0f, 1.0f},
                           {0.0f, 1.0f, 0.0f, 1.0f}};
    std::copy(std::begin(view), std::end(view), frustum.viewPlanes);
    frustum.viewNear = {0.0f, 0.0f, 1.0f, 1.0f};
    frustum.viewFar = {0.0f, 0.0f, -1.0f, 1.0f};
    FillTransposed(frustum);
}

void SetFrustumPlaneDistances(Frustum& frustum, const Vec3f& eye, float nearOffset, float farOffset)
{
    // Each d is replaced, so repeated calls do not accumulate; corners and bounds are not updated.
    // Looking along z from z = 10 with near 1, the near d is 11 and a point at z = 11 scores 0.
    for (Plane& p : frustum.worldPlanes)
        p.d = p.a * eye.x + p.b * eye.y + p.c * eye.z;
    frustum.worldPlanes[Frustum::kNear].d += nearOffset;
    frustum.worldPlanes[Frustum::kFar].d -= farOffset;
    FillTransposed(frustum);
}

bool SphereInWorldFrustum(const Frustum& frustum, const Vec3f& centre, float radius)
{
    // The comparison with the radius needs unit normals. A sphere outside near an edge or corner
    // can still pass, as no single plane rejects it.
    for (const Plane& p : frustum.worldPlanes)
        if (Distance(p, centre) < -radius)
            return false;
    return true;
}

#include "engine/render/ViewVolume.h"

namespace {

Vec3f Normalized(const Vec3f& v)
{
    const float length = v.Length();
    return length > kNearZero ? v / length : v;
}

// View-space side normals from the cross products of consecutive corner directions.
void BuildSidePlanes(ViewVolume& volume, float a, float b)
{
    const Vec3f view[4] = {
        Normalized({2.0f * b, 0.0f, 2.0f * a * b}),
        Normalized({-2.0f * b, 0.0f, 2.0f * a * b}),
        Normalized({0.0f, 2.0f * a, 2.0f * a * b}),
        Normalized({0.0f, -2.0f * a, 2.0f * a * b}),
    };
    const Mat4x4& m = volume.matrix;
    for (int i = 0; i < 4; ++i) {
        const Vec3f n = m.Row(0) * view[i].x + m.Row(1) * view[i].y + m.Row(2) * view[i].z;
        volume.planes[i] = Plane{n.x, n.y, n.z, 0.0f};
    }
    const Vec3f forward = m.Row(2);
    volume.planes[ViewVolume::kNear] = Plane{forward.x, forward.y, forward.z, 0.0f};
    volume.planes[ViewVolume::kFar] = Plane{-forward.x, -forward.y, -forward.z, 0.0f};
}

void BuildCorners(ViewVolume& volume, float a, float b, float nearDistance, float farDistance)
{
    const Vec3f directions[4] = {{-a, b, 1.0f}, {-a, -b, 1.0f}, {a, -b, 1.0f}, {a, b, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3f d = Mat4x4::RotateVector(directions[i], volume.matrix);
        volume.corners[i] = volume.eye + d * nearDistance;
        volume.corners[i + 4] = volume.eye + d * farDistance;
    }
}

} // namespace

void BuildFrustum(ViewVolume& volume, const Mat4x4& matrix, float tangentX, float tangentY, float pixelAngleX,
                  float pixelAngleY, float nearDistance, float farDistance, float cullingFar)
{
    volume.matrix = matrix;
    volume.eye = matrix.Translation();
    volume.direction = matrix.Row(2);
    volume.tangentX = tangentX;
    volume.tangentY = tangentY;
    volume.pixelAngleX = pixelAngleX;
    volume.pixelAngleY = pixelAngleY;
    volume.nearDistance = nearDistance;
    volume.farDistance = farDistance;
    volume.cullingFar = cullingFar < 0.0f ? farDistance : cullingFar;
    BuildSidePlanes(volume, tangentX, tangentY);
    SetFrustumPlaneDistances(volume, volume.eye, nearDistance, volume.cullingFar);
    BuildCorners(volume, tangentX, tangentY, nearDistance, volume.cullingFar);
}

void SetFrustumPlaneDistances(ViewVolume& volume, const Vec3f& eye, float nearDistance, float farDistance)
{
    for (int i = 0; i < 6; ++i) {
        Plane& p = volume.planes[i];
        p.d = p.a * eye.x + p.b * eye.y + p.c * eye.z;
    }
    volume.planes[ViewVolume::kNear].d += nearDistance;
    volume.planes[ViewVolume::kFar].d -= farDistance;
}

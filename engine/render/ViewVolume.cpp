/*
 * Fills a camera's frustum record: BuildFrustum stores the inputs, derives direction and up from
 * the matrix and builds the three frusta, after which SetFrustumPlaneDistances can move near and
 * far planes without a full rebuild.
 */
#include "engine/render/ViewVolume.h"

void BuildFrustum(ViewVolume& volume, const Mat4x4& matrix, float tangentX, float tangentY, float secondX,
                  float secondY, float nearDistance, float farDistance, float cullingFar)
{
    volume.matrix = matrix;
    volume.eye = matrix.Translation();
    volume.tangentX = tangentX;
    volume.tangentY = tangentY;
    volume.pixelAngleX = secondX;
    volume.pixelAngleY = secondY;
    volume.nearDistance = nearDistance;
    volume.farDistance = farDistance;
    // Settled before the planes are built, since two of the three frusta end at it.
    volume.cullingFar = cullingFar < 0.0f ? farDistance : cullingFar;
    volume.direction = matrix.Row(2);
    const Vec3f& d = volume.direction;
    // For a unit direction the length is the sine of its angle to the y axis: (0, 0, 1) gives (0,
    // 1, 0), and straight up or down gives a zero vector.
    volume.up = Vec3f::Cross(Vec3f::Cross(d, Vec3f(0.0f, 1.0f, 0.0f)), d);
    BuildFrustumPlanes(matrix, volume.frusta[ViewVolume::kMain], volume.eye, tangentX, tangentY, nearDistance,
                       volume.cullingFar);
    BuildFrustumPlanes(matrix, volume.frusta[ViewVolume::kSecond], volume.eye, secondX, secondY, nearDistance,
                       volume.cullingFar);
    BuildFrustumPlanes(matrix, volume.frusta[ViewVolume::kWhole], volume.eye, tangentX, tangentY, nearDistance,
                       farDistance);
}

void SetFrustumPlaneDistances(ViewVolume& volume, const Vec3f& eye, float nearDistance, float farDistance)
{
    SetFrustumPlaneDistances(volume.frusta[ViewVolume::kMain], eye, nearDistance, farDistance);
    SetFrustumPlaneDistances(volume.frusta[ViewVolume::kSecond], eye, nearDistance, farDistance);
}

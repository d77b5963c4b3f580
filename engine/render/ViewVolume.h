#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Frustum.h"

/// The frustum part of a camera record (also used for shadow views): the camera matrix, its
/// three frusta, distances, viewing direction, up axis and eye. Filled by BuildFrustum; kept by
/// value in the camera. World units.
struct ViewVolume {
    static constexpr int kLeft = Frustum::kLeft;
    static constexpr int kRight = Frustum::kRight;
    static constexpr int kBottom = Frustum::kBottom;
    static constexpr int kTop = Frustum::kTop;
    static constexpr int kNear = Frustum::kNear;
    static constexpr int kFar = Frustum::kFar;
    /// The frusta: the view tangents to the culling far, the second tangent pair to the culling
    /// far, the view tangents to the far distance.
    static constexpr int kMain = 0;
    static constexpr int kSecond = 1;
    static constexpr int kWhole = 2;

    Mat4x4 matrix = Mat4x4::Identity();
    Frustum frusta[3];
    float nearDistance = 0.0f;
    float cullingFar = 0.0f;
    float farDistance = 0.0f;
    Vec3f direction{0.0f, 0.0f, 1.0f};      ///< the matrix's forward axis
    /// The world up axis made perpendicular to the direction, (direction x up) x direction,
    /// not normalised.
    Vec3f up{0.0f, 1.0f, 0.0f};
    Vec3f eye;
    float tangentX = 0.0f;
    float tangentY = 0.0f;
    /// The second tangent pair (the camera's pixel angles).
    float pixelAngleX = 0.0f;
    float pixelAngleY = 0.0f;

    Frustum& Main() { return frusta[kMain]; }
    const Frustum& Main() const { return frusta[kMain]; }
};

/// Fills the record from a camera matrix, the view half-angle tangents and the second pair:
/// the culling far becomes far when the one given is negative; then the three frusta.
void BuildFrustum(ViewVolume& volume, const Mat4x4& matrix, float tangentX, float tangentY, float secondX,
                  float secondY, float nearDistance, float farDistance, float cullingFar);

/// Recomputes the plane distances of the two frusta that end at the culling far from the eye
/// for new near and far values, keeping the normals.
void SetFrustumPlaneDistances(ViewVolume& volume, const Vec3f& eye, float nearDistance, float farDistance);

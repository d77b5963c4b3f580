#pragma once

#include "engine/kernel/Mat4x4.h"
#include "engine/kernel/Plane.h"
#include "engine/kernel/Vec3f.h"

/// The view volume of a camera: its matrix and eye, the six world planes (left, right, bottom,
/// top, near, far; normals point inwards, a point p is inside a plane when n . p - d >= 0) and
/// the eight corner points (four near, then four far). Filled by BuildFrustum; kept by value in
/// the camera. World units.
struct ViewVolume {
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kBottom = 2;
    static constexpr int kTop = 3;
    static constexpr int kNear = 4;
    static constexpr int kFar = 5;

    Mat4x4 matrix = Mat4x4::Identity();
    Vec3f eye;
    Vec3f direction{0.0f, 0.0f, 1.0f};      ///< the matrix's forward axis
    Plane planes[6];
    Vec3f corners[8];
    float tangentX = 0.0f;
    float tangentY = 0.0f;
    float pixelAngleX = 0.0f;
    float pixelAngleY = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    float cullingFar = 0.0f;
};

/// Fills the volume from a camera matrix and the half-angle tangents: planes through the eye for
/// the sides, the near plane at near and the far plane at the culling far (far when the culling
/// far given is negative), and the corners at those two distances. The pixel angles are kept.
void BuildFrustum(ViewVolume& volume, const Mat4x4& matrix, float tangentX, float tangentY, float pixelAngleX,
                  float pixelAngleY, float nearDistance, float farDistance, float cullingFar);

/// Recomputes the plane distances from the eye for new near and far values, keeping the normals.
void SetFrustumPlaneDistances(ViewVolume& volume, const Vec3f& eye, float nearDistance, float farDistance);

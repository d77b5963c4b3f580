#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Plane.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"

/// One view frustum of a camera, shadow view or light view. World planes are tested as
/// s = n . p - d (inside when s >= 0); view-space side planes pass through the eye and are
/// tested as s = n . p. All normals point inwards. World units. Filled by BuildFrustumPlanes or
/// BuildFrustumFromMatrix; kept by value in its ViewVolume.
struct Frustum {
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;
    static constexpr int kBottom = 2;
    static constexpr int kTop = 3;
    static constexpr int kNear = 4;
    static constexpr int kFar = 5;

    /// View-space left, right, bottom, top; d holds 1 / the unnormalised normal's length.
    Plane viewPlanes[4];
    Plane viewNear{0.0f, 0.0f, 1.0f, 1.0f};
    Plane viewFar{0.0f, 0.0f, -1.0f, 1.0f};
    /// World-space left, right, bottom, top, near, far (a matrix-built frustum: left, right,
    /// top, bottom, near, far).
    Plane worldPlanes[6];
    /// The world planes transposed for batch tests: for planes 0 to 2 the rows of x, y and z
    /// components and of distances (each with a 0 in w), then the same for planes 3 to 5.
    Float4 transposedPlanes[8];
    /// The view-space side normals transposed: x components, y components, z components.
    Float4 transposedViewNormals[3];
    /// Four near corners, then four far corners (FrustumCorners order).
    Vec3f corners[8];
    /// The corners' bounding sphere: the middle of their box and the largest squared distance.
    Vec3f sphereCentre;
    float sphereRadiusSq = 0.0f;
    /// Half the far rectangle's width and height, and the far distance the frustum was built with.
    float farHalfWidth = 0.0f;
    float farHalfHeight = 0.0f;
    float farBuilt = 0.0f;
    /// The corners' axis-aligned box and their rectangle on the ground (x, z).
    Vec3f boxMin;
    Vec3f boxMax;
    float groundMinX = 0.0f;
    float groundMinZ = 0.0f;
    float groundMaxX = 0.0f;
    float groundMaxZ = 0.0f;
};

/// Builds the frustum of a camera matrix and half-angle tangents a, b between near and far:
/// planes, plane distances from the eye, corners, far extents, box, ground rectangle, sphere.
void BuildFrustumPlanes(const Mat4x4& matrix, Frustum& frustum, const Vec3f& eye, float a, float b,
                        float nearDistance, float farDistance);

/// The world planes of the volume that matrix x projection maps to clip space (depth 0 to w),
/// with fixed view-space planes; used for light and shadow views.
void BuildFrustumFromMatrix(const Mat4x4& matrix, const Mat4x4& projection, Frustum& frustum);

/// d = n . eye for the sides, + near for the near plane, - far for the far plane; then
/// refills the transposed planes.
void SetFrustumPlaneDistances(Frustum& frustum, const Vec3f& eye, float nearOffset, float farOffset);

/// The corner directions (-a, b, 1), (-a, -b, 1), (a, -b, 1), (a, b, 1) through the matrix's
/// rotation; points 0 to 3 at near from the eye (the matrix's translation), 4 to 7 at far.
void FrustumCorners(const Mat4x4& matrix, Vec3f (&out)[8], float a, float b, float nearDistance, float farDistance);

/// False when the sphere lies wholly outside one of the six world planes.
bool SphereInWorldFrustum(const Frustum& frustum, const Vec3f& centre, float radius);

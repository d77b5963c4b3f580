#pragma once

#include "engine/maths/Vec3f.h"

class Camera_Z;

/// What the visibility pass needs of a camera: its position and look-at point, its far limit,
/// the vertical component of its view direction and the eight corners of its view volume out to
/// the far limit (four near, then four far: left-top, left-bottom, right-bottom, right-top).
struct OcclusionView {
    Vec3f eye;
    Vec3f lookAt;
    float farLimit = 0.0f;
    float viewDirectionY = 0.0f;
    Vec3f corners[8];

    static OcclusionView FromCamera(const Camera_Z& camera);
};

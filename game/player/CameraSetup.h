#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// What a caller asks of a camera with a command: the objects of the shot, its size, a fixed
/// point, the view angle, the two damping factors, a hard cut and the shake amplitude. A new one
/// has no focus objects, size class 1, view angle 0 and both factors 1; callers fill what they
/// use. Copied whole by CopyCameraSetup. Plain value.
struct CameraSetup {
    Handle_Z focusA;
    Handle_Z focusB;
    /// 0 small, 1 medium, 2 large shot.
    int32_t sizeClass = 1;
    Vec3f point;
    /// Carried along, not read by the camera.
    Vec3f direction;
    Vec3f axis;
    /// Radians; used when above 0.01.
    float viewAngle = 0.0f;
    float eyeDamping = 1.0f;
    float targetDamping = 1.0f;
    uint32_t reserved[7] = {};
    uint8_t snap = 0;
    float shakeAmplitude = 0.0f;
    uint8_t option = 0;
};

inline void CopyCameraSetup(CameraSetup& to, const CameraSetup& from) { to = from; }

/// The camera stick of the followed player as the camera reads it each frame.
struct CameraControls {
    uint8_t moved = 0;
    float x = 0.0f;
    float y = 0.0f;
    uint8_t viewButton = 0;
    uint8_t secondButton = 0;
};

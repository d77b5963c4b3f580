#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

// The game camera's state between frames, kept by CameraMove_G in four groups so that a reset
// can put each back at once. Relative to the followed vehicle's origin unless a field says world.

/// The view choice and the frame's own state: history of look points, ground clearance, landing
/// dip, inside-view spring, chase shake, wreck views and the output values.
struct GameViewState {
    /// Seconds in the current override view; 0 on every view change.
    float viewTimer = 0.0f;
    /// 1 while the chase camera looks along the vehicle's forward axis, 0 while it looks back.
    uint8_t facingForward = 1;
    float reverseTimer = 0.0f;
    Vec3f lastFlatForward{0.0f, 0.0f, 1.0f};
    /// The previous frame's look point in the world (the velocity by difference).
    Vec3f lastLookPoint;
    float minElevation = -1.0f;

    /// The last look points, oldest first, at most kLookHistory.
    DynArray_Z<Vec3f> lookHistory;
    Vec3f oldestLook;
    float clearance = 0.0f;
    uint8_t airborne = 0;
    uint8_t dipActive = 0;
    float dipPosition = 0.0f;
    float maxAirHeight = 0.0f;
    float dipDepth = 0.0f;
    Vec3f springPrevious;
    Vec3f springOffset;
    Vec3f springVelocity;
    float shakeTimer = 0.2f;
    Vec3f shakeVelocity;
    Vec3f shakeOffset;
    /// Accumulated time of the wreck views and their eyes (world coordinates); never reset.
    float wreckTime10 = 0.0f;
    float wreckTime11 = 0.0f;
    Vec3f wreckEye10;
    Vec3f wreckEye11;
    float nearPlane = 0.25f;
    float viewDistance = 50000.0f;
    /// Degrees.
    float viewAngleOut = 0.0f;
    /// The speed-blur amount of the last frame (also in the viewport record).
    float blur = 0.0f;
};

/// The chase placement: the look anchor, the persistent eye offset and the stages' weights.
struct ChaseState {
    Vec3f anchorSmoothed;
    Vec3f anchor;
    Vec3f followOffset;
    Vec3f eyeLookDelta;
    float orbitYaw = 0.0f;
    float orbitPitch = 0.0f;
    /// Seconds before the automatic stages resume (1e13 while the stick is held).
    float manualHold = 0.0f;
    float dragWeight = 1.0f;
    float swingWeight = 1.0f;
    float autoDrag = 1.0f;
    float autoSwing = 1.0f;
    uint8_t autoElevation = 1;
    uint8_t distanceLag = 0;
    /// Seconds during which the orbit pitch may not move the eye further up or down.
    float upBlock = 0.0f;
    float downBlock = 0.0f;
    /// The smoothed collision normal.
    Vec3f contactNormal;
};

/// The collision probe that keeps the eye out of large obstacles.
struct CameraProbeState {
    /// World coordinates.
    Vec3f probePosition;
    float touchTimer = 100.0f;
    Vec3f pushNormal;
    uint8_t collided = 0;
    /// The eye offset is taken without smoothing next time.
    uint8_t snapRequest = 0;
};

/// The acceleration sway's six filtered channels.
struct SwayState {
    float swayRoll = 0.0f;
    float swaySurge = 0.0f;
    float swayHeave = 0.0f;
    float yawRateSmoothed = 0.0f;
    float swayTurn = 0.0f;
    float swayPitch = 0.0f;
};

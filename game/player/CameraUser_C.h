#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/player/CameraFogLink.h"

#include <cstdint>

struct ControlRecord;

/// The free-flying camera of one viewport ("SwitchCameraUser" turns it on and off): steered with
/// the local player's pad, it moves the viewport's camera node and carries the local player's
/// creature 5 ahead of the eye; it keeps the height fog around its view as the game camera does.
/// Registered under the class name "CameraUser_Z", one per viewport of the game manager; update
/// group 12; main thread; dt in seconds.
///
/// The pad, read from the local player's control record: the movement stick advances (up) and
/// strafes, the camera stick turns (left, right) and pitches (up, down), the boost button speeds
/// everything up twenty times, the left and right front buttons lower and raise the camera.
class CameraUser_C : public Manipulator_Z {
public:
    static constexpr float kSlowSpeed = 0.25f;
    static constexpr float kBoostSpeed = 5.0f;
    static constexpr float kTurnRate = 0.04f;
    /// Stick values are taken on a 0 to 255 scale with this dead zone.
    static constexpr float kStickScale = 255.0f;
    static constexpr float kDeadZone = 96.0f;
    static constexpr float kMoveSpeedRate = 1.05f;
    static constexpr float kNearPlane = 0.1f;
    static constexpr float kFarPlane = 1000.0f;
    static constexpr float kLookAtDistance = 1000000.0f;
    static constexpr float kCreatureAhead = 5.0f;
    /// The viewport's camera takes the debug camera angle converted with this value of pi.
    static constexpr float kRoughPi = 3.14f;

    /// Joins update group 12.
    void Init() override;
    /// Re-reads the look direction at the next update and links the fog of the viewport's world.
    void Activated() override;
    /// Puts the local player back with a reset of its agent.
    void Deactivated() override;
    /// The free flight (skipped when a precondition fails), then the fog link.
    void Update(float dt) override;

    /// One frame of free flight; false when skipped.
    bool Fly(float dt);

    int32_t viewportIndex = -1;
    int32_t controllerIndex = -1;
    Vec3f lookDirection{0.0f, 0.0f, 1.0f};
    uint8_t initialised = 0;
    CameraFogLink fogLink;
    float moveSpeed = 0.0f;

private:
    /// The viewport index: its slot among the game manager's user cameras when none is set.
    int32_t Viewport();
};

#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

/// Player 0's node position in the first game; the origin when there is no such player.
Vec3f GetLocalPlayerPosition();
/// Player 0's node position (its vehicle's node while it drives) in out; false, out untouched,
/// when there is no such player.
bool GetLocalPlayerNodePosition(Vec3f& out);
/// Player 0's node rotation in the first game; the identity when there is no such player.
Quat GetLocalPlayerNodeRotation();
/// Puts player 0's node at the position with the rotation (world space) and updates it; false
/// when there is no such player.
bool PlaceLocalPlayer(const Vec3f& position, const Quat& rotation);
/// The distance from the point to player 0's node position (the origin without a player).
float GetDistanceToLocalPlayer(const Vec3f& point);
/// Player 0 exists and its mover found play suspended at its last update.
bool IsLocalPlayerGameplaySuspended();

#include <cstdint>

/// The local player's boost heat gauge, kept in its movement manipulator: the level (0 cold to 1
/// hot), the in-use byte each allowed heating sets and its copy of the last frame, the lock held
/// from the moment the level reaches 1 until it is back at 0, and the seconds spent boosting.
struct BoostGauge {
    float level = 0.0f;
    uint8_t inUse = 0;
    uint8_t inUseLastFrame = 0;
    uint8_t locked = 0;
    float boostTime = 0.0f;
};

/// When not locked: in use, level += x; at 1 or more the level is 1 and the gauge locks.
void HeatBoostGauge(BoostGauge& gauge, float x);
/// Level −= x; at 0 or less the level is 0 and the gauge unlocks.
void CoolBoostGauge(BoostGauge& gauge, float x);

/// Player 0's gauge in the first game; null without a player that keeps one.
BoostGauge* GetLocalPlayerBoostGauge();
/// The same operations on the local player's gauge; nothing without one.
void HeatLocalPlayerBoostGauge(float x);
void CoolLocalPlayerBoostGauge(float x);
void ResetLocalPlayerBoostGauge();
/// The locked byte; false without a local player.
bool IsLocalPlayerBoostGaugeLocked();

class Camera_Z;
class World_Z;
struct Float4;

/// The local player's camera: the camera of viewport 0's camera node, and that node's world
/// position (the eye). Least forms until the game camera lands: false or null without a renderer,
/// a camera node or a camera on it.
bool GetLocalPlayerCameraPosition(Vec3f& out);
const Camera_Z* GetLocalPlayerCamera();

/// The ground query at a point of the world: the shares of the 18 driving surfaces, the ground
/// colour and the water depth from its generated world; without one the shares and the depth are
/// 0 and the colour stays as it was.
void QueryGround(World_Z* world, const Vec3f& point, float* shares, Float4& colour, float& depth);

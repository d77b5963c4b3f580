#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstddef>
#include <cstdint>

// The local-player queries: the one way in which the game asks about the local player (the
// first game's player 0), its body, its vehicle and its camera, answered through the installed
// LocalPlayerSource. Each member has a fixed answer without a player: false with its outputs
// untouched, 0, null, or the value its comment gives. Main thread.

class BaseObject_Z;
class Camera_Z;
class IT_Dyn_VehicleMove_G;
class Manipulator_Z;
struct ControlRecord;
struct LocalVehicleReading;
struct ZoneValueSet;

/// Through the body (the player's model node).
bool GetLocalPlayerPosition(Vec3f& out);
/// The same as a value: the origin without a player.
Vec3f GetLocalPlayerPosition();
bool GetLocalPlayerPosition2D(float& x, float& z);
bool GetLocalPlayerNodeRotation(Quat& out);
/// (0, 0, 1) turned by the node's rotation.
bool GetLocalPlayerNodeForward(Vec3f& out);
/// 10000 without a player.
float GetDistanceToLocalPlayer(const Vec3f& point);
/// Copies the control state of the player's movement manipulator; nothing copied without one.
bool GetLocalPlayerControlState(ControlRecord& out);
/// The byte the player's mover keeps; 0 without a player.
uint8_t IsLocalPlayerGameplaySuspended();
/// Puts the player's node at the position with the rotation (world space) and updates it; false
/// without a player.
bool PlaceLocalPlayer(const Vec3f& position, const Quat& rotation);

/// Through the vehicle mover: false (0, null) without a player or a mover.
IT_Dyn_VehicleMove_G* GetLocalPlayerVehicleMove();
bool GetLocalPlayerRotation(Quat& out);
bool GetLocalPlayerForward(Vec3f& out);
bool GetLocalPlayerOrigin(Vec3f& out);
bool GetLocalPlayerVelocity(Vec3f& out);
bool GetLocalPlayerSpeed(float& out);
/// Speeds shown to the player: times 1.15.
bool GetLocalPlayerDisplaySpeed(float& out);
bool GetLocalPlayerEngineDisplaySpeed(float& out);
bool GetLocalPlayerWheelDisplaySpeed(float& out);
bool GetLocalPlayerEngineRpm(float& out);
/// The gear: -1 reverse, 0 neutral, 1 and up.
bool GetLocalPlayerVehicleStateWord(int32_t& out);
float GetLocalPlayerVehicleFloat(int32_t index);
bool GetLocalPlayerGroundNormal(Vec3f& out);
bool GetLocalPlayerBodyVelocity(Vec3f& out);
bool GetLocalPlayerBodyVector(Vec3f& out);
/// The wheel's largest contact compression; 0 (still true) past the wheel count or at 1e-6 or less.
bool GetLocalPlayerWheelCompression(int32_t wheel, float& out);
uint8_t GetLocalPlayerWreckState();
bool IsLocalPlayerWrecked();
/// The mover's body state for the network car record: a fixed, pointer-free record.
struct LocalVehicleStateRecord {
    static constexpr size_t kBytes = 16 + 16 * 5 + 12;
    /// Orientation, position, velocity, angular velocity, acceleration, angular acceleration
    /// (four words each), then the gear, the wreck state and the wheel count.
    float words[24] = {};
    int32_t gear = 0;
    int32_t wreckState = 0;
    int32_t wheelCount = 0;
    /// Little-endian bytes in field order.
    void Write(uint8_t (&out)[kBytes]) const;
};
bool GetLocalPlayerVehicleState(LocalVehicleStateRecord& out);
/// |velocity| / (entry 618 / 1.15 / 3.6) within [0, 1]; 0 without a mover.
float GetLocalPlayerSpeedRatio();

/// Through the vehicle agent: false without a player; without a resolving agent the byte members
/// answer true with 0.
bool GetLocalPlayerVehicleHandle(Handle_Z& out);
/// The object behind the player's current vehicle (its agent); null without one.
BaseObject_Z* GetLocalPlayerVehicleObject();
/// Through the model node of the player's current vehicle: its world position, and its heading
/// (the node's forward axis, (0, 0, 1) turned by its world matrix); false without one.
bool GetLocalPlayerNodePosition(Vec3f& out);
bool GetLocalPlayerVehicleHeading(Vec3f& out);
bool GetLocalPlayerVehicleIndex(uint8_t& out);
bool GetLocalPlayerVehicleColour(uint8_t& out);
/// The largest per-wheel water depth, at least 0.
bool GetLocalPlayerWaterDepth(float& out);
/// The vehicle's wheel count (at most 6) and each wheel's water depth; false without a player.
bool GetLocalPlayerWheelWaterDepths(float (&out)[6], int32_t& count);
/// Whether one of the vehicle's wheel emitters throws dust; false without a player.
bool IsLocalPlayerWheelDustRunning();
/// The livery fields whose low byte GetLocalPlayerLiveryByte reads: the body livery applied, the
/// pilot's applied head, chest and legs variants, and its applied head, chest, legs and body
/// liveries.
enum class LiveryField : uint8_t {
    BodyLivery,
    PilotHeadVariant,
    PilotChestVariant,
    PilotLegsVariant,
    PilotHeadLivery,
    PilotChestLivery,
    PilotLegsLivery,
    PilotBodyLivery,
};
bool GetLocalPlayerLiveryByte(LiveryField field, uint8_t& out);
/// The vehicle model's class code is 6 (a vehicle that takes no water damage); false without a
/// player or a vehicle agent.
bool IsLocalPlayerVehicleClass6();
/// The pilot of the player's vehicle: its ejected flag, eject (whether the pilot node resolved),
/// and back from the ragdoll; nothing without a player.
bool IsLocalPlayerPilotEjected();
bool EjectLocalPlayerPilot();
void ResetLocalPlayerPilot();
/// Captures the player's vehicle's motion into the file (host path) at that rate (not positive:
/// 30), and stops it; nothing without a player or a vehicle. False only when the file could not
/// be created (the capture then stays off).
bool StartLocalPlayerPoseCapture(const char* name, int32_t samplesPerSecond);
void StopLocalPlayerPoseCapture();

/// The vehicle agent's three zone value sets (damage dents, zone damage, dirt); null without one.
ZoneValueSet* GetLocalPlayerWearSets();
/// The amount of that zone (0 to 9) of the zone damage set; 0 without a vehicle agent.
float GetLocalPlayerZoneDamage(int32_t zone);
/// The largest amount of the zone damage set; 0 without a vehicle agent.
float GetLocalPlayerMaxZoneDamage();
/// That largest amount is at least 1.
bool IsLocalPlayerVehicleWornOut();

/// Through the camera of the player's index: false or null when its viewport index is negative
/// or the chain breaks.
Manipulator_Z* GetLocalPlayerCameraManipulator();
Camera_Z* GetLocalPlayerCameraObject();
const Camera_Z* GetLocalPlayerCamera();
/// The camera node's world position (the eye).
bool GetLocalPlayerCameraPosition(Vec3f& out);
bool GetLocalPlayerCameraDirection(Vec3f& out);
/// (0, 1, 0) x the look direction, of length 1.
bool GetLocalPlayerCameraSide(Vec3f& out);

/// 13 while the local game player's pause menu shows a page, else 0; with or without a player.
int32_t GetMenuCameraView();
bool IsLocalPlayerMenuShown();
/// The local game player's map destination (x, 0, z) when one is set, else the current race
/// target; false with neither, and without a player.
bool GetLocalPlayerMapDestination(Vec3f& out);
/// The network game's local name, 16 characters at most; false when no network game runs.
bool GetLocalPlayerNetworkName(char (&out)[17]);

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

class World_Z;
struct Float4;

/// The ground query at a point of the world: the shares of the 18 driving surfaces, the ground
/// colour and the water depth from its generated world; without one the shares and the depth are
/// 0 and the colour stays as it was.
void QueryGround(World_Z* world, const Vec3f& point, float* shares, Float4& colour, float& depth);

/// Empties the breadcrumb trail that the player's vehicle agent keeps and frees its nodes;
/// nothing without a player.
void ClearLocalPlayerBreadcrumbs();

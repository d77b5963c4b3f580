/*
 * Answers questions about the local player by asking the installed LocalPlayerSource on each call;
 * no mutable state is kept here. Player queries go through Source(), which turns a missing source
 * and a missing player into the same null; the menu test alone skips it. Small helpers then pick
 * the body node, the vehicle mover, the vehicle agent or the vehicle's node, and each query
 * extracts or converts one value. The boost gauge functions change a gauge in place, and
 * QueryGround asks the generated world instead of the source.
 */
#include "game/agents/LocalPlayer.h"

#include "engine/maths/ScalarMath.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/agents/ZoneValueSet.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kNoPlayerDistance = 10000.0f;
constexpr float kDisplaySpeedFactor = 1.15f;
// The inverse of kDisplaySpeedFactor, 1 / 1.15. The two must change together, or
// GetLocalPlayerSpeedRatio compares speeds on different scales.
constexpr float kShownToUnits = 0.86956525f;
constexpr float kPerHourToPerSecond = 0.2777778f;
constexpr float kLeastCompression = 1e-6f;
constexpr int32_t kMenuCameraView = 13;
const Vec3f kForward{0.0f, 0.0f, 1.0f};

// The pointer is fetched each time and not cached, so a replaced source or a lost player is
// noticed at the next query.
LocalPlayerSource* Source()
{
    LocalPlayerSource* source = LocalPlayerSource::Current();
    return source != nullptr && source->HasPlayer() ? source : nullptr;
}

Node_Z* ModelNode()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetModelNode() : nullptr;
}

/// The vehicle mover's reading; false without a player or a mover.
bool Vehicle(LocalVehicleReading& out)
{
    LocalPlayerSource* source = Source();
    return source != nullptr && source->ReadVehicle(out);
}

// Copies one value out of a full mover reading. The output is assigned only after the reading has
// succeeded, so on false the caller keeps its previous value.
template <typename T, typename F>
bool FromVehicle(T& out, F&& read)
{
    LocalVehicleReading reading;
    if (!Vehicle(reading))
        return false;
    out = read(reading);
    return true;
}

/// The vehicle agent's reading: false without a player; without an agent, a zero reading.
bool VehicleAgent(LocalVehicleAgentReading& out)
{
    LocalPlayerSource* source = Source();
    if (source == nullptr)
        return false;
    // Clears whatever the failed call may have left in the reading. Agent queries then report
    // zeros and still return true, while a missing player returns false.
    if (!source->ReadVehicleAgent(out))
        out = LocalVehicleAgentReading();
    return true;
}

// Shifting gives the same byte order on any machine: 0x01020304 is stored as 04 03 02 01.
void PutWord(uint8_t* at, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(word >> (8 * i));
}

} // namespace

bool GetLocalPlayerPosition(Vec3f& out)
{
    const Node_Z* node = ModelNode();
    if (node == nullptr)
        return false;
    out = node->GetWorldMatrix().Translation();
    return true;
}

// The query's result is ignored, and on failure the default position is returned. A caller that
// must tell a player at the origin from no player needs the bool overload.
Vec3f GetLocalPlayerPosition()
{
    Vec3f position;
    GetLocalPlayerPosition(position);
    return position;
}

bool GetLocalPlayerPosition2D(float& x, float& z)
{
    Vec3f position;
    if (!GetLocalPlayerPosition(position))
        return false;
    x = position.x;
    z = position.z;
    return true;
}

bool GetLocalPlayerNodeRotation(Quat& out)
{
    const Node_Z* node = ModelNode();
    if (node == nullptr)
        return false;
    out = node->worldRotation;
    return true;
}

bool GetLocalPlayerNodeForward(Vec3f& out)
{
    Quat rotation;
    if (!GetLocalPlayerNodeRotation(rotation))
        return false;
    out = Quat::RotateVector(rotation, kForward);
    return true;
}

float GetDistanceToLocalPlayer(const Vec3f& point)
{
    Vec3f position;
    return GetLocalPlayerPosition(position) ? (point - position).Length() : kNoPlayerDistance;
}

bool GetLocalPlayerControlState(ControlRecord& out)
{
    LocalPlayerSource* source = Source();
    const ControlRecord* record = source != nullptr ? source->GetControlState() : nullptr;
    if (record == nullptr)
        return false;
    out = *record;
    return true;
}

uint8_t IsLocalPlayerGameplaySuspended()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetGameplaySuspended() : 0;
}

bool PlaceLocalPlayer(const Vec3f& position, const Quat& rotation)
{
    Node_Z* node = ModelNode();
    if (node == nullptr)
        return false;
    node->SetRotation(position, rotation);
    node->Update();
    return true;
}

IT_Dyn_VehicleMove_G* GetLocalPlayerVehicleMove()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetVehicleMove() : nullptr;
}

bool GetLocalPlayerRotation(Quat& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.rotation; });
}

bool GetLocalPlayerForward(Vec3f& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return Quat::RotateVector(r.rotation, kForward); });
}

bool GetLocalPlayerOrigin(Vec3f& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.origin; });
}

bool GetLocalPlayerVelocity(Vec3f& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.velocity; });
}

bool GetLocalPlayerSpeed(float& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.velocity.Length(); });
}

bool GetLocalPlayerDisplaySpeed(float& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.velocity.Length() * kDisplaySpeedFactor; });
}

bool GetLocalPlayerEngineDisplaySpeed(float& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.engineGroundSpeed * kDisplaySpeedFactor; });
}

bool GetLocalPlayerWheelDisplaySpeed(float& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.wheelSpeed * kDisplaySpeedFactor; });
}

bool GetLocalPlayerEngineRpm(float& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.engineRpm; });
}

bool GetLocalPlayerVehicleStateWord(int32_t& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.gear; });
}

float GetLocalPlayerVehicleFloat(int32_t index)
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetVehicleFloat(index) : 0.0f;
}

bool GetLocalPlayerGroundNormal(Vec3f& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.groundNormal; });
}

bool GetLocalPlayerBodyVelocity(Vec3f& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.bodyVelocity; });
}

bool GetLocalPlayerBodyVector(Vec3f& out)
{
    return FromVehicle(out, [](const LocalVehicleReading& r) { return r.bodyVector; });
}

bool GetLocalPlayerWheelCompression(int32_t wheel, float& out)
{
    LocalPlayerSource* source = Source();
    float compression = 0.0f;
    if (source == nullptr || !source->GetWheelCompression(wheel, compression))
        return false;
    out = compression > kLeastCompression ? compression : 0.0f;
    return true;
}

uint8_t GetLocalPlayerWreckState()
{
    LocalVehicleReading reading;
    return Vehicle(reading) ? reading.wreckState : 0;
}

bool IsLocalPlayerWrecked() { return GetLocalPlayerWreckState() != 0; }

// The record fills the array exactly: 24 floats take 96 bytes and the three integers bring it to
// 108, which is kBytes. Another field needs kBytes raised too, or the writes run past the end.
void LocalVehicleStateRecord::Write(uint8_t (&out)[kBytes]) const
{
    size_t at = 0;
    for (const float word : words) {
        uint32_t bits = 0;
        // Takes the float's bit pattern without converting its value: 1.0f is 0x3F800000 and goes
        // out as 00 00 80 3F.
        std::memcpy(&bits, &word, sizeof(bits));
        PutWord(out + at, bits);
        at += 4;
    }
    for (const int32_t word : {gear, wreckState, wheelCount}) {
        PutWord(out + at, static_cast<uint32_t>(word));
        at += 4;
    }
}

bool GetLocalPlayerVehicleState(LocalVehicleStateRecord& out)
{
    LocalPlayerSource* source = Source();
    return source != nullptr && source->ReadVehicleState(out);
}

float GetLocalPlayerSpeedRatio()
{
    LocalVehicleReading reading;
    if (!Vehicle(reading))
        return 0.0f;
    // The top speed is a shown speed per hour, so it is first brought to the velocity's units: 207
    // / 1.15 / 3.6 is about 50, and a velocity of 25 then gives 0.5.
    const float top = reading.topSpeed * kShownToUnits * kPerHourToPerSecond;
    // Catches a zero, negative or NaN top speed before the division. A moving vehicle then counts
    // as at full speed and a still one as 0.
    if (!(top > 0.0f))
        return reading.velocity.LengthSq() > 0.0f ? 1.0f : 0.0f;
    return ClampF(reading.velocity.Length() / top, 0.0f, 1.0f);
}

// True means that there is a player, not that the handle resolves; GetLocalPlayerVehicleObject
// gives the resolved object or null.
bool GetLocalPlayerVehicleHandle(Handle_Z& out)
{
    LocalPlayerSource* source = Source();
    if (source == nullptr)
        return false;
    out = source->GetVehicleHandle();
    return true;
}

BaseObject_Z* GetLocalPlayerVehicleObject()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetVehicleHandle().Get() : nullptr;
}

namespace {

const Node_Z* VehicleNode()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetVehicleNode() : nullptr;
}

} // namespace

// Reads the vehicle's node, whereas GetLocalPlayerPosition reads the player's model node, so the
// two may differ.
bool GetLocalPlayerNodePosition(Vec3f& out)
{
    const Node_Z* node = VehicleNode();
    if (node == nullptr)
        return false;
    out = node->GetWorldMatrix().Translation();
    return true;
}

bool GetLocalPlayerVehicleHeading(Vec3f& out)
{
    const Node_Z* node = VehicleNode();
    if (node == nullptr)
        return false;
    // Row 2 is where the matrix sends the local z axis. It is not normalised here, so a scale in
    // the matrix would show in its length.
    out = node->GetWorldMatrix().Row(2);
    return true;
}

bool GetLocalPlayerVehicleIndex(uint8_t& out)
{
    LocalVehicleAgentReading reading;
    if (!VehicleAgent(reading))
        return false;
    out = reading.modelIndex;
    return true;
}

bool GetLocalPlayerVehicleColour(uint8_t& out)
{
    LocalVehicleAgentReading reading;
    if (!VehicleAgent(reading))
        return false;
    out = reading.colour;
    return true;
}

bool GetLocalPlayerWaterDepth(float& out)
{
    LocalVehicleAgentReading reading;
    if (!VehicleAgent(reading))
        return false;
    out = MaxF(reading.waterDepth, 0.0f);
    return true;
}

bool GetLocalPlayerWheelWaterDepths(float (&out)[6], int32_t& count)
{
    LocalVehicleAgentReading reading;
    if (!VehicleAgent(reading))
        return false;
    // The count is bounded before it steers the loop. All kWheels entries are written, leaving no
    // stale values: with 4 wheels, entries 4 and 5 are 0. kWheels must not exceed the 6 entries of
    // the output array.
    count = std::clamp(reading.wheelCount, 0, LocalVehicleAgentReading::kWheels);
    for (int32_t w = 0; w < LocalVehicleAgentReading::kWheels; ++w)
        out[w] = w < count ? reading.wheelWaterDepths[w] : 0.0f;
    return true;
}

bool IsLocalPlayerWheelDustRunning()
{
    LocalVehicleAgentReading reading;
    return VehicleAgent(reading) && reading.wheelDustRunning != 0;
}

bool GetLocalPlayerLiveryByte(LiveryField field, uint8_t& out)
{
    LocalVehicleAgentReading reading;
    const auto index = static_cast<size_t>(field);
    // The index is tested first, so a value beyond the table is refused rather than read past its
    // end. A new LiveryField needs its byte in liveryBytes too.
    if (index >= std::size(reading.liveryBytes) || !VehicleAgent(reading))
        return false;
    out = reading.liveryBytes[index];
    return true;
}

bool IsLocalPlayerVehicleClass6()
{
    LocalVehicleAgentReading reading;
    return VehicleAgent(reading) && reading.vehicleClass == 6;
}

bool IsLocalPlayerPilotEjected()
{
    LocalVehicleAgentReading reading;
    return VehicleAgent(reading) && reading.pilotEjected != 0;
}

bool EjectLocalPlayerPilot()
{
    LocalPlayerSource* source = Source();
    return source != nullptr && source->EjectPilot();
}

void ResetLocalPlayerPilot()
{
    if (LocalPlayerSource* source = Source())
        source->ResetPilot();
}

bool StartLocalPlayerPoseCapture(const char* name, int32_t samplesPerSecond)
{
    LocalPlayerSource* source = Source();
    // No player counts as success here, unlike in the other bool queries, so that false can only
    // come from the source's own attempt.
    return source == nullptr || source->StartPoseCapture(name, samplesPerSecond);
}

void StopLocalPlayerPoseCapture()
{
    if (LocalPlayerSource* source = Source())
        source->StopPoseCapture();
}

ZoneValueSet* GetLocalPlayerWearSets()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetWearSets() : nullptr;
}

// The second set, sets[1], holds the zone damage. A zone outside 0 to kZoneCount - 1 answers 0,
// the same as an undamaged one.
float GetLocalPlayerZoneDamage(int32_t zone)
{
    const ZoneValueSet* sets = GetLocalPlayerWearSets();
    return sets != nullptr && zone >= 0 && zone < ZoneValueSet::kZoneCount ? sets[1].zones[zone] : 0.0f;
}

float GetLocalPlayerMaxZoneDamage()
{
    const ZoneValueSet* sets = GetLocalPlayerWearSets();
    return sets != nullptr ? GetMaxDamageValue(sets[1]) : 0.0f;
}

bool IsLocalPlayerVehicleWornOut() { return GetLocalPlayerMaxZoneDamage() >= 1.0f; }

Manipulator_Z* GetLocalPlayerCameraManipulator()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetCameraManipulator() : nullptr;
}

Camera_Z* GetLocalPlayerCameraObject()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetCameraObject() : nullptr;
}

const Camera_Z* GetLocalPlayerCamera() { return GetLocalPlayerCameraObject(); }

bool GetLocalPlayerCameraPosition(Vec3f& out)
{
    LocalPlayerSource* source = Source();
    const Node_Z* node = source != nullptr ? source->GetCameraNode() : nullptr;
    if (node == nullptr)
        return false;
    out = node->GetWorldMatrix().Translation();
    return true;
}

bool GetLocalPlayerCameraDirection(Vec3f& out)
{
    const Camera_Z* camera = GetLocalPlayerCameraObject();
    if (camera == nullptr)
        return false;
    out = camera->GetViewDirection();
    return true;
}

bool GetLocalPlayerCameraSide(Vec3f& out)
{
    Vec3f look;
    if (!GetLocalPlayerCameraDirection(look))
        return false;
    // A look along (0, 0, 1) gives (1, 0, 0); swapping the operands would flip the side. A tilted
    // look makes the product shorter than 1, hence the scaling.
    Vec3f side = Vec3f::Cross(Vec3f(0.0f, 1.0f, 0.0f), look);
    side.SetLength(1.0f);
    out = side;
    return true;
}

// Asks the current source directly, without the HasPlayer test in Source(), so the menu is still
// reported when there is no player.
bool IsLocalPlayerMenuShown()
{
    LocalPlayerSource* source = LocalPlayerSource::Current();
    return source != nullptr && source->IsMenuShown();
}

int32_t GetMenuCameraView() { return IsLocalPlayerMenuShown() ? kMenuCameraView : 0; }

bool GetLocalPlayerMapDestination(Vec3f& out)
{
    LocalPlayerSource* source = Source();
    Vec3f destination;
    if (source == nullptr || !source->GetMapDestination(destination))
        return false;
    out = Vec3f(destination.x, 0.0f, destination.z);
    return true;
}

bool GetLocalPlayerNetworkName(char (&out)[17])
{
    LocalPlayerSource* source = Source();
    // A local buffer keeps the caller's array untouched on failure. Its last byte is forced to
    // zero, which leaves at most 16 characters, before all 17 bytes are copied.
    char name[17] = {};
    if (source == nullptr || !source->GetNetworkName(name))
        return false;
    name[16] = '\0';
    std::memcpy(out, name, sizeof(out));
    return true;
}

// While the gauge is locked, heating does nothing, not even setting inUse. From a level of 0.95,
// heating by 0.1 is cut to 1 and locks it.
void HeatBoostGauge(BoostGauge& gauge, float x)
{
    if (gauge.locked != 0)
        return;
    gauge.inUse = 1;
    gauge.level += x;
    if (gauge.level >= 1.0f) {
        gauge.level = 1.0f;
        gauge.locked = 1;
    }
}

// Cooling runs whether or not the gauge is locked. A locked gauge cooled to 0.3 stays locked, and
// heating works again only once the level is down to 0.
void CoolBoostGauge(BoostGauge& gauge, float x)
{
    gauge.level -= x;
    if (gauge.level <= 0.0f) {
        gauge.level = 0.0f;
        gauge.locked = 0;
    }
}

BoostGauge* GetLocalPlayerBoostGauge()
{
    LocalPlayerSource* source = Source();
    return source != nullptr ? source->GetBoostGauge() : nullptr;
}

void HeatLocalPlayerBoostGauge(float x)
{
    if (BoostGauge* gauge = GetLocalPlayerBoostGauge())
        HeatBoostGauge(*gauge, x);
}

void CoolLocalPlayerBoostGauge(float x)
{
    if (BoostGauge* gauge = GetLocalPlayerBoostGauge())
        CoolBoostGauge(*gauge, x);
}

// Empties and unlocks the gauge at once; inUse, inUseLastFrame and boostTime keep their values.
void ResetLocalPlayerBoostGauge()
{
    if (BoostGauge* gauge = GetLocalPlayerBoostGauge()) {
        gauge->level = 0.0f;
        gauge->locked = 0;
    }
}

bool IsLocalPlayerBoostGaugeLocked()
{
    const BoostGauge* gauge = GetLocalPlayerBoostGauge();
    return gauge != nullptr && gauge->locked != 0;
}

void QueryGround(World_Z* world, const Vec3f& point, float* shares, Float4& colour, float& depth)
{
    if (GenWorld_Z* ground = GenWorld_Z::Of(world)) {
        ground->GetDrivingSurface(point, shares, colour, depth);
        return;
    }
    // The caller's array needs room for kDrivingSurfaces floats, as all of them are cleared. The
    // colour is not written on this path, so it needs a value beforehand.
    std::fill(shares, shares + GenWorld_Z::kDrivingSurfaces, 0.0f);
    depth = 0.0f;
}

void ClearLocalPlayerBreadcrumbs()
{
    if (LocalPlayerSource* source = Source())
        source->ClearBreadcrumbs();
}

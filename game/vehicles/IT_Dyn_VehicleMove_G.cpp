#include "game/vehicles/IT_Dyn_VehicleMove_G.h"

#include "engine/maths/ScalarMath.h"
#include "engine/physics/MoverQueries.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleServices.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

/// One clamp of the parameter block: entry, minimum, maximum; a negative entry ends the table.
struct ParamClamp {
    int16_t entry;
    float minimum;
    float maximum;
};

// The body-shake entries: a script may write anything there, the shake only works in range.
constexpr ParamClamp kParamClamps[] = {
    {663, 0.01f, 5.0f}, {664, 0.75f, 5.0f}, {665, 0.25f, 2.0f}, {666, 0.25f, 2.0f}, {-1, 0.0f, 0.0f},
};

constexpr int32_t kMaxWheels = 6;
constexpr float kWheelDeadZone = 0.05f;
constexpr float kEngineStartSpeed = 1000.0f;
constexpr float kBodyFrictionCap = 0.341f;
constexpr float kProbeRise = 0.25f;
constexpr float kProbeLength = 100.0f;
constexpr float kTerrainNormalRadius = 1.0f;

} // namespace

IT_Dyn_VehicleMove_G::IT_Dyn_VehicleMove_G()
{
    ResetPadState(controls);
}

void IT_Dyn_VehicleMove_G::Init()
{
    ownerAgent = nullptr;
    params = nullptr;
    PhysicObj_G::Init();
    ResetVehicle();
}

void IT_Dyn_VehicleMove_G::Reinit()
{
    PhysicObj_G::Reinit();
    ResetVehicle();
}

void IT_Dyn_VehicleMove_G::UpdatePaused()
{
    if (ownerAgent == nullptr)
        return;
    ownerAgent->UpdatePaused();
    // The rider holds still with the vehicle; the next display update wakes its player again.
    ownerAgent->PausePilotAnimation();
}

void IT_Dyn_VehicleMove_G::UpdateViewerDistance()
{
    VehicleServices* services = VehicleServices::Current();
    Vec3f viewer;
    record.viewerFound = services != nullptr && services->GetViewerPosition(viewer) ? 1 : 0;
    if (record.viewerFound != 0)
        viewerDistance = (state.position.Xyz() - viewer).Length();
}

float IT_Dyn_VehicleMove_G::Param(int32_t entry) const
{
    if (params == nullptr || entry < 0 || entry >= kParamCount)
        return 0.0f;
    return params[entry];
}

void IT_Dyn_VehicleMove_G::Bind(Handle_Z owner, MVehicle_G* agent, float* block)
{
    ownerHandle = owner;
    ownerAgent = agent;
    params = block;
    ApplyClamps();
    HoldDriveLineEntries();
}

void IT_Dyn_VehicleMove_G::Unbind()
{
    params = nullptr;
    ownerHandle = Handle_Z();
    ownerAgent = nullptr;
    setUp = 0;   // the world recomputes the box and the mass before the next step
}

void IT_Dyn_VehicleMove_G::ApplyClamps()
{
    if (params == nullptr)
        return;
    for (const ParamClamp* c = kParamClamps; c->entry >= 0; ++c) {
        float& value = params[c->entry];
        value = std::max(value, c->minimum);
        value = std::min(value, c->maximum);
    }
}

void IT_Dyn_VehicleMove_G::Wake()
{
    Activate();
    asleep = frozen = frozenByRequest = 0;
    sleepTimer = 0.0f;
    sleepReference = state.position.Xyz();
    regroupRequest = 1;
    ResetVehicle();
    noSleep = record.hasLocalPlayer;
}

void IT_Dyn_VehicleMove_G::Hold()
{
    Wake();
    held = 1;
    Node_Z* own = GetNode();
    if (own == nullptr || (own->flags & kHeldNodeFlag) != 0)
        return;
    own->flags |= kHeldNodeFlag;
    heldFlagAdded = 1;
}

void IT_Dyn_VehicleMove_G::ReleaseHold()
{
    held = 0;
    // The mark shares its bit with the node's world-query flag: a node that carried it before
    // the hold keeps it, or the world's queries would lose the vehicle.
    if (Node_Z* own = GetNode(); own != nullptr && heldFlagAdded != 0)
        own->flags &= ~kHeldNodeFlag;
    heldFlagAdded = 0;
}

bool IT_Dyn_VehicleMove_G::CheckPlacement()
{
    return IsSafePoint(state.position.Xyz());
}

void IT_Dyn_VehicleMove_G::ResetVehicle()
{
    // Timers, gears, flags, the physics-base values without a field of the body: all at once.
    record = Record();
    if (params == nullptr)
        return;
    // The wheels' loads are measured along the world's up axis, whatever the body's tilt.
    alternateAxis = Vec3f(0.0f, 1.0f, 0.0f);
    useAlternateAxis = 1;
    explicitMass = Param(1);
    correctionTolerance = 0.01f;
    comOffset = Vec3f(0.0f, Param(10), Param(11));
    record.appliedComOffset = comOffset;
    SetBodyMaterial();
    const float wheels = std::floor(Param(44) + 0.5f);
    record.wheelCount = static_cast<uint32_t>(std::clamp(wheels, 0.0f, static_cast<float>(kMaxWheels)));
    BuildWheelContacts();
    AllocateRotors();
    record.netCorrection = 1;
    // The wheels' contacts with the generated ground mark them through the collision hook.
    collisionFiltering = 1;
    // The body shell's contacts are rounded as they are made.
    contactNotification = 1;
    VehicleServices* services = VehicleServices::Current();
    record.hasLocalPlayer = services != nullptr && playerMove && services->IsPlayerMoveLive(playerMove) ? 1 : 0;
    // The shapes come from the block now: the world rebuilds box, mass and inertia before the
    // next step.
    setUp = 0;
}

void IT_Dyn_VehicleMove_G::AllocateRotors()
{
    MotionState& m = state;
    m.extraCount = 1 + static_cast<int32_t>(record.wheelCount);
    for (int32_t i = 0; i < m.extraCount; ++i) {
        m.extras[i] = 0.0f;
        m.extraAccelerations[i] = 0.0f;
        m.extraRates[i] = i == 0 ? kEngineStartSpeed : 0.0f;
        m.extraThresholds[i] = i == 0 ? 0.0f : kWheelDeadZone;
    }
    record.engineRotor = 0;
    for (int32_t w = 0; w < kWheelSlots; ++w)
        record.wheelRotor[w] = w < static_cast<int32_t>(record.wheelCount) ? 1 + w : -1;
}

void IT_Dyn_VehicleMove_G::SetBodyMaterial()
{
    float friction = std::min(Param(281), kBodyFrictionCap);
    if (record.wreckState != kIntact)
        friction = record.wheelCount < 3 ? 1.5f : 0.75f;
    // The record made from (1, friction, 1000, 1): a rigid contact (d = 1 ≥ 0 gives spring 0 and
    // bias 1 − d), then its bias 0.5 and its fifth term from entry 282.
    ContactMaterial m = DefaultBodyMaterial();
    m.spring = 0.0f;
    m.biasRate = 0.5f;
    m.approachDamping = Param(282);
    m.maxForce = 1e11f;
    m.frictionA.c[0] = m.frictionA.c[2] = std::max(friction, 0.0f);
    m.frictionB = m.frictionA;
    material = m;
    record.materialTerms[0] = m.spring;
    record.materialTerms[1] = m.biasRate;
    record.materialTerms[2] = friction;
    record.materialTerms[4] = m.approachDamping;
}

bool IT_Dyn_VehicleMove_G::NextShapeBox(BodyShapeBox& out, int32_t& cursor)
{
    const Vec3f half(Param(3), Param(4), Param(5));
    if (half.x <= 0.0f || half.y <= 0.0f || half.z <= 0.0f)
        return PhysicObj_G::NextShapeBox(out, cursor);
    if (cursor != 0)
        return false;
    cursor = 1;
    out.centre = Vec3f(Param(6), Param(7), Param(8)) - comOffset;
    out.half = half;
    out.rotation = Quat();
    return true;
}

bool IT_Dyn_VehicleMove_G::NextShapeSphere(BodyShapeSphere& out, int32_t& cursor)
{
    if (Param(3) > 0.0f && Param(4) > 0.0f && Param(5) > 0.0f)
        return false;
    return PhysicObj_G::NextShapeSphere(out, cursor);
}

bool IT_Dyn_VehicleMove_G::IsAnyWheelOnGround() const
{
    for (uint32_t w = 0; w < record.wheelCount; ++w)
        if (GetWheelLoad(static_cast<int32_t>(w)) > 1e-6f)
            return true;
    return false;
}

bool IT_Dyn_VehicleMove_G::AreAllWheelsOnGround() const
{
    uint32_t loaded = 0;
    for (uint32_t w = 0; w < record.wheelCount; ++w)
        if (GetWheelLoad(static_cast<int32_t>(w)) > 1e-6f)
            ++loaded;
    return loaded == record.wheelCount;
}

void IT_Dyn_VehicleMove_G::ProbeVehicleGround(const Vec3f& point, float& height, Vec3f& normal)
{
    height = kNoGround;
    normal = Vec3f(0.0f, 1.0f, 0.0f);
    const Vec3f from = point + Vec3f(0.0f, kProbeRise, 0.0f);
    if (NodeWorld* queryWorld = GetQueryWorld()) {
        // Include mask, then the shapes and kinds of the include high word (no exclusion).
        const uint32_t values[4] = {groundMasks[0], groundMasks[1], 0, 0};
        MoveHit hit;
        if (CastMoverRay(*queryWorld, from, from - Vec3f(0.0f, kProbeLength, 0.0f), hit, values) &&
            from.y - hit.ray.distance >= kNoGround) {
            height = from.y - hit.ray.distance;
            normal = hit.ray.normal;
        }
    }
    auto* terrain = world != nullptr ? dynamic_cast<GenWorldTerrain_Z*>(world->GetGeneratedWorld()) : nullptr;
    if (terrain == nullptr)
        return;
    const float terrainHeight = terrain->GetAltitude(point);
    if (terrainHeight > height) {
        height = terrainHeight;
        terrain->GetGroundNormal(point, normal, kTerrainNormalRadius);
    }
}

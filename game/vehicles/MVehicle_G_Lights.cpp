/*
 * Carries the vehicle's simulated state over to what is drawn on its body: wheels, lamps, moving
 * and breaking parts, dents, and the dark light under a player's car. UpdateLightsAndDebris copies
 * the wheel angles into the skeleton's rig, sets the lamps from gear and brake input, then steps
 * the loose parts and hands breaking ones to BreakPart, which puts debris objects in their place.
 * UpdateDamageZones compares damage with appliedDamage and dents the rig afresh once they differ
 * enough. Skeleton, mover and services may each be absent, and the methods then do less or
 * nothing.
 */
#include "game/vehicles/MVehicle_G.h"

#include "engine/agents/MovingAgent_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/World_Z.h"
#include "game/items/ItemMovers.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/RigPartMotion.h"
#include "game/vehicles/VehicleServices.h"
#include "game/weather/WeatherManager_G.h"

#include <algorithm>
#include <cmath>

namespace {

/// Vehicle wheel i drives the rig's wheel slot kRigWheelSlot[i] (the rig orders the left side
/// front, back, middle, then the right side).
constexpr int32_t kRigWheelSlot[MVehicle_G::kWheelSlots] = {0, 1, 3, 4, 2, 5};
/// A zone's damage must move by more than this before the body is dented afresh.
constexpr float kDentChange = 0.01f;

/// The world's collision geometry along a spring point's move.
class WorldSpringCollider : public SpringPointCollider {
public:
    explicit WorldSpringCollider(NodeWorld* grid) : grid(grid) {}
    // Writes hit on success alone; on a miss the caller's value is left as it was.
    bool Collide(const Vec3f& a, const Vec3f& b, Vec3f& hit) override
    {
        Segment ray;
        Segment_Init(ray, a, b);
        // A point that did not move gives a ray of no length, which has no direction to trace.
        if (grid == nullptr || !(ray.length > 0.0f))
            return false;
        const MoveHit nearest = NearestRayHit(*grid, ray, kGroundRayMasks);
        if (nearest.valid == 0)
            return false;
        hit = ray.origin + ray.direction * nearest.ray.distance;
        return true;
    }

private:
    // Borrowed from the world. The collider is a local of UpdateLightsAndDebris, so the pointer is
    // not kept beyond one update.
    NodeWorld* grid;
};

// Accepts a handle to a node or to an agent that has one, and gives null for anything else.
// BreakPart and PlaceShadowLight can therefore pass whatever kind of handle they hold.
Node_Z* NodeOfHandle(Handle_Z handle)
{
    if (auto* node = dynamic_cast<Node_Z*>(handle.Get()))
        return node;
    const auto* agent = dynamic_cast<const Agent_Z*>(handle.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

/// The game the vehicle is in: the game it entered, else the first game.
Handle_Z GameOfVehicle(const MVehicle_G& vehicle)
{
    // What GetWorld returns need not be a game, so the cast decides whether it can be used as one.
    const Handle_Z holder = vehicle.GetWorld();
    if (dynamic_cast<const Game_Z*>(holder.Get()) != nullptr)
        return holder;
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* first = games != nullptr ? games->GetGame(0) : nullptr;
    return first != nullptr ? first->GetHandle() : Handle_Z();
}

} // namespace

bool MVehicle_G::AreLightsOn() const
{
    const Skel_Z* skeleton = GetBodySkeleton();
    return skeleton != nullptr && skeleton->AreHeadlightsVisible();
}

void MVehicle_G::SetLightsOn(bool on)
{
    if (Skel_Z* skeleton = GetBodySkeleton())
        skeleton->SetHeadlightsVisible(on);
}

void MVehicle_G::UpdateLightsState()
{
    VehicleServices* services = VehicleServices::Current();
    const WeatherManager_G* weather = services != nullptr ? services->GetWeather() : nullptr;
    if (weather == nullptr)
        return;
    const bool on = AreLightsOn();
    // The current state goes in along with the daylight factor, so the answer can depend on
    // whether the lights are already on.
    const bool next = NextLightSetState(on, weather->GetDaylightFactor());
    if (next != on)
        SetLightsOn(next);
}

float MVehicle_G::GetBrakeInput() const
{
    return BrakeLightInput(GetDynMove());
}

float BrakeLightInput(const IT_Dyn_VehicleMove_G* mover)
{
    if (mover == nullptr)
        return 0.0f;
    if (mover->record.wreckState != IT_Dyn_VehicleMove_G::kIntact || mover->record.drowned != 0)
        return 1.0f;
    const int32_t slot = mover->GetGear() == -1 ? ControlRecord::kAccelerator : ControlRecord::kBrake;
    return std::max(mover->controls.slots[slot].value, 0.0f);
}

int32_t MVehicle_G::GetGear() const
{
    const IT_Dyn_VehicleMove_G* mover = GetDynMove();
    // Without a mover the gear reads as 1, so code that tests for -1 does not take the vehicle to
    // be reversing.
    return mover != nullptr ? mover->GetGear() : 1;
}

// Brings the rig up to date for one step. Wheels and lamps are set from the present state, then
// each dynamic part takes one of three paths: swinging with the engine, spinning with it, or
// hanging on spring points that may break off.
void MVehicle_G::UpdateLightsAndDebris(float dt)
{
    Skel_Z* skeleton = GetBodySkeleton();
    if (skeleton == nullptr)
        return;
    VehicleRig& rig = skeleton->GetRig();
    for (int32_t w = 0; w < kWheelSlots; ++w) {
        // The table translates between the two wheel orders: vehicle wheel 2 writes rig slot 3,
        // and wheel 4 writes slot 2.
        rig.wheelAxis[kRigWheelSlot[w]] = wheelHeading[w];
        rig.wheelSpin[kRigWheelSlot[w]] = wheelSpinAngle[w];
    }
    const bool hasMover = GetDynMove() != nullptr;
    const int32_t gear = GetGear();
    const VehicleLightLevels levels = ComputeVehicleLightLevels(AreLightsOn(), hasMover, gear, GetBrakeInput());
    for (int32_t i = 0; i < kVehicleLightCount; ++i) {
        // The material is looked up again on each update, and a lamp the skeleton has no material
        // for is left alone.
        BindVehicleLight(lights[i], skeleton->FindLightMaterial(NameKeyOf(kVehicleLightNames[i])));
        if (lights[i].material)
            SetLightIntensity(lights[i], levels.levels[i]);
    }

    World_Z* world = GetVehicleWorld();
    NodeWorld* grid = world != nullptr ? GameWorld::AsNodeWorld(world->GetHandle()) : nullptr;
    WorldSpringCollider worldCollider(grid);
    // Without collision geometry the spring points are stepped with no collider at all.
    SpringPointCollider* collider = grid != nullptr ? &worldCollider : nullptr;
    const SpringPointBody body{position, orientation, velocity, angularVelocity};
    for (size_t p = 0; p < rig.dynamicParts.size(); ++p) {
        RigDynamicPart& part = rig.dynamicParts[p];
        // The order of these tests matters: a part with a swing amplitude is neither spun nor
        // broken, and a part with a spin rate is not broken either. Both skip the spring points.
        if (part.swingAmplitude != 0.0f) {
            part.rotation = WobblePartRotation(part, enginePhase, engineLoad);
            continue;
        }
        if (part.spinRate != 0.0f) {
            SpinPart(part, engineSpeed, dt, hasMover && gear == -1);
            continue;
        }
        if (IsPartBreaking(part))
            BreakPart(*skeleton, static_cast<int32_t>(p));
        for (RigLimb& limb : part.limbs)
            StepSpringPoint(limb, body, dt, collider);
    }
    // The moved parts are placed again with the links.
    if (!rig.dynamicParts.empty())
        skeleton->AddFlags(Skel_Z::kFlagAllLinksStale);
}

// Takes a part off the body and places a debris object where its mesh stood. Each step can end the
// method early, so the order decides what remains: the part is marked as detached first, and its
// mesh is hidden once the debris exists.
void MVehicle_G::BreakPart(Skel_Z& skeleton, int32_t part)
{
    skeleton.GetRig().dynamicParts[static_cast<size_t>(part)].detached = 1;
    Node_Z* mesh = skeleton.FindLinkNodeOfPart(part);
    VehicleServices* services = VehicleServices::Current();
    if (mesh == nullptr || services == nullptr)
        return;
    // The mesh's own name key chooses which object is placed, so each part can have matching
    // debris.
    const Handle_Z debris =
        services->PlaceGameObject(GameOfVehicle(*this), mesh->GetNameKey(), NameKeyOf("IT_DEBRIS"), GetNode());
    // With no debris placed the mesh stays visible, rather than vanishing with nothing to replace
    // it.
    if (!debris)
        return;
    ++debrisPlaced;
    // The part leaves the body: the debris carries its mesh from here on.
    mesh->flags |= Node_Z::kHidden;
    const auto* agent = dynamic_cast<const MovingAgent_Z*>(debris.Get());
    auto* mover = agent != nullptr ? dynamic_cast<IT_DebrisMove*>(agent->GetMove().Get()) : nullptr;
    if (mover == nullptr)
        return;
    // Read from the mesh, not the vehicle, so the debris appears where the part was. It is
    // launched, its node is set to the same place and rotation, and then it is activated.
    const Vec3f at = mesh->GetWorldMatrix().Translation();
    mover->Launch(at, Vec3f(), Vec3f());
    if (Node_Z* node = NodeOfHandle(agent->GetNode())) {
        node->SetRotation(at, mesh->worldRotation);
        node->Update();
    }
    mover->Activate();
}

// Compares against the values last dented, not those of the previous step, so small changes add
// up: from 0.30, a zone at 0.305 changes nothing, but at 0.32 the body is dented again. The test
// looks at kDamageSet alone; a change in another set is picked up with the next such change.
void MVehicle_G::UpdateDamageZones()
{
    const ZoneValueSet& now = damage[kDamageSet];
    const ZoneValueSet& applied = appliedDamage[kDamageSet];
    bool changed = false;
    for (int32_t z = 0; z < ZoneValueSet::kZoneCount; ++z)
        changed = changed || std::fabs(now.zones[z] - applied.zones[z]) > kDentChange;
    if (!changed)
        return;
    for (int32_t set = 0; set < 3; ++set)
        appliedDamage[set] = damage[set];
    // The rig's own ReleaseRigPartBuffers returns the link meshes' buffers, which only a set-up
    // builds again: here only the dents are reset, and the whole record applied afresh.
    Skel_Z* skeleton = GetBodySkeleton();
    // Dents are laid on the undamaged shape. Without the reset, each pass would press the old
    // dents in again, and a repaired zone would keep its dent.
    if (skeleton != nullptr)
        ResetRigDents(skeleton->GetRig());
    const IT_Dyn_VehicleMove_G* mover = GetDynMove();
    if (mover == nullptr || skeleton == nullptr)
        return;
    // The damage spheres are placed with the mover's position and rotation, matching the mover's
    // box they are sized from.
    const Quat rotation = mover->state.orientation;
    const Vec3f at = mover->state.position.Xyz();
    for (int32_t z = 0; z < ZoneValueSet::kZoneCount; ++z) {
        const float v = damage[kDamageSet].zones[z];
        // A zone at 0 needs no work, as the reset has already restored it.
        if (v > 0.0f)
            skeleton->ApplyRigDamage(DamageZoneSphere(z, v, mover->boxMin, mover->boxMax, at, rotation), v,
                                     damage[kDentSet].zones[z]);
    }
}

// Places the light for a player's vehicle and fits it to the body. The reach comes from the first
// source found: the CAR_OCCLUSION bone's local position, the centre of the DURL box plus the
// margin, or the margin alone.
void MVehicle_G::PlaceShadowLight()
{
    Node_Z* body = NodeOfHandle(bodyNode);
    VehicleServices* services = VehicleServices::Current();
    if (isPlayerVehicle == 0 || body == nullptr || services == nullptr)
        return;
    shadowLight =
        services->PlaceGameObject(GameOfVehicle(*this), NameKeyOf("OMBREVOITURES"), NameKeyOf("Agent_Z"), GetNode());
    const auto* agent = dynamic_cast<const Agent_Z*>(shadowLight.Get());
    Node_Z* node = agent != nullptr ? NodeOfHandle(agent->GetNode()) : nullptr;
    auto* light = node != nullptr ? dynamic_cast<Light_Z*>(node->object) : nullptr;
    if (light == nullptr)
        return;
    // A dark light: it takes light away under the body, as far as the body's occlusion box reaches.
    constexpr float kShadowLightMargin = 0.75f;
    Vec3f extent(kShadowLightMargin, kShadowLightMargin, kShadowLightMargin);
    Skel_Z* skeleton = GetBodySkeleton();
    const BoneNode_Z* occlusion = skeleton != nullptr ? skeleton->FindBoneByKey(NameKeyOf("CAR_OCCLUSION")) : nullptr;
    const auto* bodyObject = dynamic_cast<const NodeObject_Z*>(body->object);
    OrientedBox durl;
    if (occlusion != nullptr)
        extent = occlusion->localPosition;
    else if (bodyObject != nullptr && bodyObject->FindNamedBox(NameKeyOf("DURL"), durl))
        extent = durl.Centre() + Vec3f(kShadowLightMargin, kShadowLightMargin, kShadowLightMargin);
    std::fill(std::begin(light->colour), std::end(light->colour), 0.0f);
    light->parameters[0] = extent.x;
    light->parameters[1] = extent.y;
    light->parameters[2] = extent.z;
    // Length of the reach along all three axes together: the plain margin of 0.75 on each gives
    // about 1.3.
    shadowLightRadius = extent.Length();
    light->bind(*node, node->datas);
}

// The handle is cleared whether or not a game was there to release the object, so a second call
// finds nothing left to release.
void MVehicle_G::RemoveShadowLight()
{
    auto* game = dynamic_cast<Game_Z*>(GameOfVehicle(*this).Get());
    if (game != nullptr && shadowLight.Get() != nullptr)
        game->ReleaseObject(shadowLight, true);
    shadowLight = Handle_Z();
}

/*
 * Decides when the vehicle has to be moved and carries out the move: for scripts, race starts,
 * rollovers, falls, the respawn button and the world border. While the vehicle drives,
 * UpdateBreadcrumbs stores acceptable points in the owner's trail; FindRespawnPoint takes one back
 * and PlaceVehicle puts the vehicle there or hands a long move to the game's teleport. Where the
 * death cut-scene is loaded, respawns for rollover, button and border wait until its frame reaches
 * 1. Without an owner there is no trail, and a respawn uses the current place.
 */
#include "engine/collision/ContactList.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WorldQueries.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/VehicleClasses.h"
#include "game/vehicles/VehicleRoads.h"
#include "game/vehicles/VehicleServices.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBreadcrumbPeriod = 1.0f;
constexpr float kBreadcrumbSpacing = 10.0f;
constexpr float kBreadcrumbSideStep = 5.0f;
// A gap this long means the vehicle was carried away rather than driven, so the old trail is
// dropped.
constexpr float kTrailJump = 1000.0f;
constexpr float kRoadReach = 20.0f;
constexpr float kFarPlacement = 200.0f;
constexpr float kFallThrough = 50.0f;
// Breadcrumbs end 500 inside the border, which is exactly the width of the fade in CheckWorldEdge,
// so no respawn lands in the fade. The island pair keeps the same rule with 100.
constexpr float kWorldInside = 65500.0f;
constexpr float kWorldBorder = 66000.0f;
constexpr float kIslandX = -50875.0f;
constexpr float kIslandZ = -59875.0f;
constexpr float kIslandInside = 2625.0f;
constexpr float kIslandBorder = 2725.0f;
constexpr int32_t kIslandWorld = 2;
// Queryable objects that keep breadcrumbs away: their collision primitives' mask bit, and the
// primitive kinds a query looks at (boxes, spheres, triangles).
constexpr uint32_t kBlockingKind = 0x8000000;
constexpr uint32_t kBlockingShapes = 0x1C0;

// Gives null for a missing world and also for a generated world of another type, so callers need
// one test only.
GenWorldTerrain_Z* TerrainOf(PhysicWorld_Z* world)
{
    return world != nullptr ? dynamic_cast<GenWorldTerrain_Z*>(world->GetGeneratedWorld()) : nullptr;
}

// Leaves height out, so a vehicle straight below a breadcrumb counts as being at it.
float HorizontalDistance(const Vec3f& a, const Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// The rotation about up that turns +z toward the direction (flattened).
Quat LevelHeading(const Vec3f& direction)
{
    // A direction along +x gives a quarter turn. A vertical one has no heading and gives angle
    // zero, which faces +z.
    return Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), std::atan2(direction.x, direction.z));
}

Vec3f ForwardOf(const Quat& q)
{
    return Quat::RotateVector(q, Vec3f(0.0f, 0.0f, 1.0f));
}

} // namespace

BreadcrumbTrail* IT_Dyn_VehicleMove_G::Trail() const
{
    return ownerAgent != nullptr ? &ownerAgent->breadcrumbs : nullptr;
}

bool IT_Dyn_VehicleMove_G::IsDeathRtcLoaded() const
{
    VehicleServices* services = VehicleServices::Current();
    return services != nullptr && services->IsDeathRtcLoaded();
}

int32_t IT_Dyn_VehicleMove_G::GetDeathRtcFrame() const
{
    VehicleServices* services = VehicleServices::Current();
    return services != nullptr ? services->GetDeathRtcFrame() : -1;
}

void IT_Dyn_VehicleMove_G::StartDeathRtc() const
{
    if (VehicleServices* services = VehicleServices::Current())
        services->StartDeathRtc();
}

// Keeps the heading of q but takes pitch and roll from the ground below the point.
Quat IT_Dyn_VehicleMove_G::AlignToTerrain(const Quat& q, const Vec3f& at)
{
    GenWorldTerrain_Z* ground = TerrainOf(world);
    const Quat level = LevelHeading(ForwardOf(q));
    // A point more than 1 above or below the terrain, such as on a bridge, does not stand on it,
    // so its rotation is left alone.
    if (ground == nullptr || std::fabs(ground->GetAltitude(at) - at.y) > 1.0f)
        return q;
    float height = 0.0f;
    Vec3f normal;
    ProbeVehicleGround(at, height, normal);
    Quat tilted = Quat::Mul(Quat::FromTwoVectors(Vec3f(0.0f, 1.0f, 0.0f), normal), level);
    tilted.Normalize();
    return tilted;
}

// Goes through the reasons for a move in order of priority; the first that applies ends the step,
// so wreck, water and button are not updated then. A true result can also mean that the move was
// only handed to the game's teleport.
bool IT_Dyn_VehicleMove_G::CheckState(float dt)
{
    VehicleServices* services = VehicleServices::Current();
    BreadcrumbTrail* trail = Trail();
    Vec3f at;
    Quat q;
    if (record.hasLocalPlayer != 0 && services != nullptr) {
        // A one-off teleport is asked for first and is fitted to the ground; a cut-scene that
        // steers the vehicle gives the exact rotation to use.
        const bool held = services->TakeCutSceneTeleport(at, q);
        if (held || services->GetCutSceneControl(at, q)) {
            // Old breadcrumbs would let a later respawn undo the move.
            if (trail != nullptr)
                ClearPooledList16(*trail);
            record.engineCut = 1;
            PlaceVehicle(at, held ? AlignToTerrain(q, at) : q, false);
            return true;
        }
        if (services->GetPlayerAgentMove(at, q)) {
            record.engineCut = 1;
            PlaceVehicle(at, AlignToTerrain(q, at), false);
            services->ResetPlayerView();
            return true;
        }
    }
    // Reached only when neither a cut-scene nor an agent move has the vehicle, so the gearbox may
    // leave neutral again. The moves below cut the engine for their own step.
    record.engineCut = 0;
    if (record.hasLocalPlayer != 0 && services != nullptr && services->TakeRaceRespawnPoint(at, q)) {
        if (trail != nullptr)
            ClearPooledList16(*trail);
        // The race starts the vehicle afresh: what it did before (settling while the level loaded,
        // at frame times of the machine's speed) would otherwise ride into the race.
        ResetVehicle();
        ForgetPastSteps();
        pedals = PedalValues();
        ResetPadState(controls);
        record.engineCut = 1;
        PlaceVehicle(at, AlignToTerrain(q, at), false);
        return true;
    }
    // "MovePlayerTo" asks the owner for a teleport to a point, heading kept.
    if (ownerAgent != nullptr && ownerAgent->teleportRequest != 0) {
        // Cleared before the move so that one request gives one teleport.
        ownerAgent->teleportRequest = 0;
        if (trail != nullptr)
            ClearPooledList16(*trail);
        record.engineCut = 1;
        PlaceVehicle(ownerAgent->teleportTarget, state.orientation, false);
        return true;
    }
    UpdateWreck(dt);
    UpdateWaterDamage(dt);
    UpdateRespawnButton(dt);
    return CheckFallThrough();
}

// Counts how long the vehicle lies tipped over and then recovers it: after 1 if it is almost
// still, after 2 at any speed.
void IT_Dyn_VehicleMove_G::UpdateUpsideDown(float dt)
{
    const Vec3f up = Quat::RotateVector(state.orientation, Vec3f(0.0f, 1.0f, 0.0f));
    // Measured against the ground's normal, so a steep slope alone does not count. The limit of
    // 0.25 is a lean of about 75 degrees.
    if (record.wreckState == kIntact && Vec3f::Dot(up, record.smoothedNormal) < 0.25f)
        record.upsideDownTime += dt;
    else
        record.upsideDownTime = 0.0f;
    if (!((record.upsideDownTime > 1.0f && record.speed < 2.0f) || record.upsideDownTime > 2.0f))
        return;
    // A vehicle without a local player only raises the request here and does not move itself.
    if (record.hasLocalPlayer == 0 && !IsRemoteCopy()) {
        record.respawnRequested = 1;
        return;
    }
    if (IsDeathRtcLoaded()) {
        // The time is not reset while the cut-scene runs up, so the test keeps passing; a vehicle
        // that rights itself in the meantime drops the respawn.
        if (GetDeathRtcFrame() < 1)
            return;
    } else if (record.hasLocalPlayer != 0) {
        StartDeathRtc();
        // A level without the cut-scene would leave the player on its roof: it recovers at once.
        if (IsDeathRtcLoaded())
            return;
    }
    record.upsideDownTime = 0.0f;
    RespawnOnBreadcrumbs(10.0f);
}

// Holding the button starts the cut-scene, and letting go triggers the respawn. A vehicle wrecked
// while the button is down counts as letting go.
void IT_Dyn_VehicleMove_G::UpdateRespawnButton(float dt)
{
    const bool pressed = controls.slots[ControlRecord::kRespawn].pressed != 0;
    const BreadcrumbTrail* trail = Trail();
    // There must be somewhere else to go: a second breadcrumb, or a single one at least 10 away.
    const bool far = trail != nullptr && !trail->IsEmpty() &&
                     (trail->Count() > 1 ||
                      HorizontalDistance(trail->At(trail->Newest()).position, state.position.Xyz()) >= 10.0f);
    if ((!pressed || record.wreckState != kIntact) && record.respawnButtonTime > 0.0f) {
        // Leaves respawnButtonTime standing, so this branch is entered again each step until the
        // cut-scene covers the view.
        if (IsDeathRtcLoaded() && GetDeathRtcFrame() < 1)
            return;
        // Without the cut-scene (a level that has none) the respawn comes at once.
        if (IsDeathRtcLoaded() || far) {
            RespawnOnBreadcrumbs(100.0f);
            Repair();
        }
        record.respawnButtonTime = 0.0f;
    }
    if (!pressed || record.wreckState != kIntact)
        return;
    record.respawnButtonTime += dt;
    if (far) {
        if (record.hasLocalPlayer != 0 && !IsDeathRtcLoaded())
            StartDeathRtc();
    } else if (trail != nullptr && trail->Count() == 1) {
        // Next to the only breadcrumb a press does nothing, and no time is left over to trigger a
        // respawn on release.
        record.respawnButtonTime = 0.0f;
    }
}

// Catches a vehicle that has dropped through the ground: with the ground at 100 it acts once the
// height is below 50.
bool IT_Dyn_VehicleMove_G::CheckFallThrough()
{
    if (record.groundHeight - kFallThrough <= state.position.y)
        return false;
    Vec3f at;
    Quat q;
    // The result can be ignored because both outputs are filled in either way; with no breadcrumb,
    // the snap below lifts the vehicle to the floor at its present place.
    FindRespawnPoint(0.0f, at, q);
    PlaceVehicle(at, q, true);
    return true;
}

bool IT_Dyn_VehicleMove_G::ProjectVehicleOnRoad(const Vec3f& point, float reach, Vec3f& onRoad, Vec3f& direction)
{
    GenWorldTerrain_Z* ground = TerrainOf(world);
    return ground != nullptr && ProjectOnRoad(*ground, point, reach, onRoad, direction);
}

// Tests p for borders, obstacles and water, but takes tilt, wheel contact and fall speed from the
// vehicle as it is now. It therefore suits only points close to the vehicle.
bool IT_Dyn_VehicleMove_G::IsSafePoint(const Vec3f& p)
{
    VehicleServices* services = VehicleServices::Current();
    const int32_t kind = services != nullptr ? services->GetWorldKind() : 0;
    if (std::fabs(p.x) > kWorldInside || std::fabs(p.z) > kWorldInside)
        return false;
    if (kind == kIslandWorld && (std::fabs(p.x - kIslandX) > kIslandInside || std::fabs(p.z - kIslandZ) > kIslandInside))
        return false;
    const Quat& q = state.orientation;
    const Vec3f forward = ForwardOf(q);
    if (Quat::RotateVector(q, Vec3f(0.0f, 1.0f, 0.0f)).y < 0.0f || !AreAllWheelsOnGround() || record.wheelCount == 0 ||
        state.velocity.y < -30.0f)
        return false;
    // Allows ground up to about 35 degrees steep, and a nose up to 45 degrees down or 30 degrees
    // up.
    if (record.probedNormal.y < 0.819f || forward.y < -0.707f || forward.y > 0.5f)
        return false;
    if (ownerAgent != nullptr)
        for (uint32_t w = 0; w < record.wheelCount; ++w)
            if (ownerAgent->wheelWaterDepth[w] > 0.0f)
                return false;
    if (NodeWorld* queryWorld = GetQueryWorld()) {
        // Keeps 2 of clearance around the body, so that a respawned vehicle does not touch an
        // obstacle.
        const float radius = (ownerAgent != nullptr ? ownerAgent->bodyRadius : 0.0f) + 2.0f;
        SeadHitReport report;
        ContactList contacts;
        report.contacts = &contacts;
        const uint32_t values[4] = {kBlockingKind, kBlockingShapes, 0, 0};
        if (Sead_QueryBox(*queryWorld, Sphere{p, radius}, report, values) != 0)
            return false;
    }
    if (GenWorldTerrain_Z* ground = TerrainOf(world)) {
        if (ground->WaterDepthAt(p) > 0.1f)
            return false;
        Vec3f onRoad;
        Vec3f direction;
        // A point more than 50 above the terrain is accepted only with a road within 1 of it.
        if (!ProjectVehicleOnRoad(p, 1.0f, onRoad, direction) &&
            p.y - ground->GetAltitude(p) > kFallThrough)
            return false;
    }
    return true;
}

// Tries to add one breadcrumb per period, at the vehicle or else to one side of it.
void IT_Dyn_VehicleMove_G::UpdateBreadcrumbs(float dt)
{
    BreadcrumbTrail* trail = Trail();
    if (trail == nullptr)
        return;
    record.breadcrumbTimer -= dt;
    // An empty trail ignores the timer, so the first breadcrumb comes as soon as a point passes.
    if (!trail->IsEmpty() && record.breadcrumbTimer > 0.0f)
        return;
    record.breadcrumbTimer = kBreadcrumbPeriod;
    const Quat& q = state.orientation;
    const Vec3f body = state.position.Xyz();
    const Vec3f side = Quat::RotateVector(q, Vec3f(1.0f, 0.0f, 0.0f)) * kBreadcrumbSideStep;
    // The sides give a second chance when the middle is blocked or too near: 9 straight on from
    // the last breadcrumb the middle fails, but a side point is about 10.3 away.
    const Vec3f candidates[3] = {body, body + side, body - side};
    for (const Vec3f& c : candidates) {
        const float apart = trail->IsEmpty() ? kTrailJump * 2.0f
                                              : HorizontalDistance(trail->At(trail->Newest()).position, c);
        if (apart <= kBreadcrumbSpacing || !IsSafePoint(c))
            continue;
        if (!trail->IsEmpty() && (trail->At(trail->Newest()).position - c).Length() > kTrailJump)
            ClearPooledList16(*trail);
        VehicleServices* services = VehicleServices::Current();
        Vec3f target;
        Vec3f heading = ForwardOf(q) * 100.0f;
        // A respawned vehicle should face where the player is going, so the race checkpoint comes
        // before the map destination, and the present heading is only the fallback.
        if (services != nullptr && services->GetRaceNextCheckpoint(target))
            heading = target - c;
        else if (GetLocalPlayerMapDestination(target))
            heading = target - c;
        Vec3f onRoad;
        Vec3f roadDirection;
        const bool road = ProjectVehicleOnRoad(c, kRoadReach, onRoad, roadDirection);
        // A road runs both ways; the sign of the dot product picks the way that leads closer to
        // the goal.
        if (road)
            heading = Vec3f::Dot(roadDirection, heading) < 0.0f ? -roadDirection : roadDirection;
        trail->Push(c, LevelHeading(heading), road);
        return;
    }
}

// Prefers the newest breadcrumb farther than minDistance. The outputs start as the current pose,
// so they are usable even when the result is false.
bool IT_Dyn_VehicleMove_G::FindRespawnPoint(float minDistance, Vec3f& at, Quat& rotation)
{
    BreadcrumbTrail* trail = Trail();
    const Vec3f body = state.position.Xyz();
    at = body;
    rotation = state.orientation;
    if (trail == nullptr || trail->IsEmpty())
        return false;
    const uint16_t newest = trail->Newest();
    uint16_t taken = BreadcrumbTrail::kNone;
    if (HorizontalDistance(trail->At(newest).position, body) > minDistance) {
        taken = newest;
    } else {
        // If the newest breadcrumb lies off the road, an older one on a road is taken even when it
        // is nearer than minDistance.
        const bool offRoad = trail->At(newest).onRoad == 0;
        uint16_t farthest = BreadcrumbTrail::kNone;
        float farthestDistance = -1.0f;
        for (uint16_t i = trail->Older(newest); i != BreadcrumbTrail::kNone; i = trail->Older(i)) {
            const float d = HorizontalDistance(trail->At(i).position, body);
            if (d > minDistance || (offRoad && trail->At(i).onRoad != 0)) {
                taken = i;
                break;
            }
            if (d > farthestDistance) {
                farthestDistance = d;
                farthest = i;
            }
        }
        // Falls back to the farthest older breadcrumb: with a minimum of 10 and distances of 3, 7
        // and 5 from newest to oldest, the one at 7 is taken. A lone breadcrumb that is too near
        // gives false.
        if (taken == BreadcrumbTrail::kNone)
            taken = farthest;
    }
    if (taken == BreadcrumbTrail::kNone)
        return false;
    // Forgets the stretch that led into trouble, so repeated respawns work their way back along
    // the trail.
    trail->DropNewerThan(taken);
    at = trail->At(taken).position;
    rotation = trail->At(taken).rotation;
    return true;
}

void IT_Dyn_VehicleMove_G::RespawnOnBreadcrumbs(float minDistance)
{
    Vec3f at;
    Quat q;
    // With no breadcrumb the vehicle stays in place and is only set upright, keeping its heading.
    if (!FindRespawnPoint(minDistance, at, q))
        q = LevelHeading(ForwardOf(state.orientation));
    PlaceVehicle(at, q, true);
}

// Leaves the outputs untouched when it returns false.
bool IT_Dyn_VehicleMove_G::GetNewestBreadcrumb(Vec3f& at, Quat& rotation, uint8_t& onRoad) const
{
    const BreadcrumbTrail* trail = Trail();
    if (trail == nullptr || trail->IsEmpty())
        return false;
    const BreadcrumbTrail::Node& node = trail->At(trail->Newest());
    at = node.position;
    rotation = node.rotation;
    onRoad = node.onRoad;
    return true;
}

float IT_Dyn_VehicleMove_G::FloorHeightAt(const Vec3f& p)
{
    float height = kNoGround;
    Vec3f normal;
    ProbeVehicleGround(p, height, normal);
    return height;
}

// Puts the vehicle at rest at p. With snap the height and tilt come from the ground and only the
// heading from q; without it p and q are used as given. spawnHeightOffset is added in both cases.
void IT_Dyn_VehicleMove_G::PlaceVehicle(const Vec3f& p, const Quat& q, bool snap)
{
    VehicleServices* services = VehicleServices::Current();
    const bool local = record.hasLocalPlayer != 0;
    // A long move of the player's vehicle is left to the game unless direct placement is on.
    // Nothing of the state changes here, so callers must not expect the vehicle to be at p
    // afterwards.
    if (local && (p - state.position.Xyz()).Length() > kFarPlacement &&
        !(services != nullptr && services->IsDirectPlacement())) {
        // The game's teleport fades and places the player; when it is busy the vehicle stays.
        if (services != nullptr) {
            const Vec3f forward = ForwardOf(q);
            services->TeleportPlayer(p, std::atan2(forward.x, forward.z), snap);
        }
        return;
    }
    const float offset = ownerAgent != nullptr ? ownerAgent->spawnHeightOffset : 0.0f;
    const Vec3f at(p.x, (snap ? FloorHeightAt(p) : p.y) + offset, p.z);
    ProbeVehicleGround(at, record.groundHeight, record.probedNormal);
    // The averaged normals jump along with the vehicle; left at their old values they would make
    // UpdateUpsideDown judge it by the ground it came from.
    record.smoothedNormal = record.slowNormal = record.probedNormal;
    Quat rotation = q;
    if (snap) {
        rotation = Quat::Mul(Quat::FromTwoVectors(Vec3f(0.0f, 1.0f, 0.0f), record.probedNormal),
                             LevelHeading(ForwardOf(q)));
        rotation.Normalize();
    }
    // Changes the place only and keeps the fourth component.
    state.position = Vec4f(at, state.position.w);
    state.orientation = rotation;
    state.velocity = state.angularVelocity = Vec4f();
    record.displayLean = -1000.0f;
    AllocateRotors();
    ShiftCentreOfMass(state);
    // Like the node below, this takes the requested point itself, not the position held in state
    // after ShiftCentreOfMass.
    sleepReference = at;
    regroupRequest = 1;
    if (Node_Z* node = GetNode()) {
        node->SetRotation(at, rotation);
        node->Update();
    }
    ++placements;
    if (local && services != nullptr)
        services->ResetPlayerView();
}

// Fades the view as the vehicle nears the border and respawns it once it gets there.
void IT_Dyn_VehicleMove_G::CheckWorldEdge()
{
    VehicleServices* services = VehicleServices::Current();
    if (services == nullptr)
        return;
    const Vec3f p = state.position.Xyz();
    const bool island = services->GetWorldKind() == kIslandWorld;
    const float border = island ? kIslandBorder : kWorldBorder;
    const float x = island ? p.x - kIslandX : p.x;
    const float z = island ? p.z - kIslandZ : p.z;
    // The distance to the nearest side, zero from the border outwards. At x = 65750 in the large
    // world 250 remain, which gives a fade of 0.5.
    const float m = std::max(std::min(border - std::fabs(x), border - std::fabs(z)), 0.0f);
    const float fade = island ? 100.0f : 500.0f;
    services->SetEdgeFade(std::clamp(1.0f - m / fade, 0.0f, 1.0f));
    if (m > 0.0f)
        return;
    if (IsDeathRtcLoaded()) {
        // Waits for the cut-scene to cover the view. Until then the vehicle stays outside and this
        // branch runs again each step.
        if (GetDeathRtcFrame() >= 1)
            RespawnOnBreadcrumbs(100.0f);
        return;
    }
    StartDeathRtc();
    // A level without the cut-scene cannot cover the respawn: it comes at once.
    if (!IsDeathRtcLoaded())
        RespawnOnBreadcrumbs(100.0f);
}

void IT_Dyn_VehicleMove_G::ClearEdgeFade()
{
    VehicleServices* services = VehicleServices::Current();
    // Writes only when there is a fade to remove.
    if (services != nullptr && services->GetEdgeFade() != 0.0f)
        services->SetEdgeFade(0.0f);
}

/*
 * Moves tornadoes over the ground and applies their effects near the player. Each Update clears a
 * node flag and runs Step, which reads the shared clock, finds the new position, sets it on the
 * node and then passes it to the visual effect, to the actions near the player and to the
 * lighting. The ordinary tornado follows a two-point route or a magnet; the small one has its own
 * Step, which walks a list of points and finishes by fading out. currentPosition holds the last
 * position and stands in when there is no node. firstFrame and clockStarted mark what the next
 * step must record afresh.
 */
#include "game/weather/TornadoManipulator_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/play/PhysicWorld_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/World_Z.h"
#include "engine/agents/Agent_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemSphereQueries.h"
#include "game/weather/SpecialEffectsTornado_G.h"
#include "game/weather/TornadoQueries.h"
#include "game/weather/WeatherServices.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The lowest height GetGroundHeight can return, and its answer when neither the ray nor a
// generated terrain gives a ground.
constexpr float kTornadoNoGround = -10000.0f;
constexpr float kTornadoRayLength = 100.0f;
constexpr uint32_t kTornadoNodeStepFlag = 0x08000000;

uint64_t TornadoSharedClock()
{
    WeatherServices* services = WeatherServices::Current();
    // Without the weather services the time stays 0, so the spin angle stays at zero.
    return services != nullptr ? services->ReadSharedClock() : 0u;
}

/// x and z set to length 1, y 0; a direction too short to normalise is kept as it is.
Vec3f TornadoFlatDirection(const Vec3f& v)
{
    const Vec3f flat(v.x, 0.0f, v.z);
    const float squared = flat.LengthSqXZ();
    return squared > 1e-6f ? flat * (1.0f / std::sqrt(squared)) : flat;
}

PhysicWorld_Z* TornadoPhysicWorld()
{
    GameManager_Z* games = gData.gameManager;
    Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    Handle_Z* handle = game != nullptr ? game->GetPhysicWorld() : nullptr;
    return handle != nullptr ? dynamic_cast<PhysicWorld_Z*>(handle->Get()) : nullptr;
}

float TornadoHorizontalDistance(const Vec3f& a, const Vec3f& b)
{
    return std::sqrt((a - b).LengthSqXZ());
}

} // namespace

TornadoManipulator_G::TornadoManipulator_G() = default;
TornadoManipulator_G::~TornadoManipulator_G() = default;

void TornadoManipulator_G::Init()
{
    LodMove_Z::Init();
    debrisTimer = 0.0f;
    firstFrame = 1;
    clockStarted = 0;
    routeOn = 0;
    EnsureEffect();
}

void TornadoManipulator_G::EnsureEffect()
{
    // A missing effect is created and one that is fading out is turned back to fading in, keeping
    // its present strength. An effect in another state is left alone.
    if (effect == nullptr)
        effect = std::make_unique<SpecialEffectsTornado_G>(BigEffect());
    else if (effect->fadeState == SpecialEffectsTornado_G::kFadingOut)
        effect->fadeState = SpecialEffectsTornado_G::kFadingIn;
}

void TornadoManipulator_G::Reinit()
{
    LodMove_Z::Reinit();
    // Clearing these makes the next step record a new home position and count elapsed time from
    // zero again.
    clockStarted = 0;
    firstFrame = 1;
    routeOn = 0;
}

Node_Z* TornadoManipulator_G::MovedNode() const
{
    return GetNode();
}

void TornadoManipulator_G::Update(float dt)
{
    if (Node_Z* node = MovedNode())
        node->flags &= ~kTornadoNodeStepFlag;
    Step(dt);
}

void TornadoManipulator_G::SetRoute(const Vec3f& start, const Vec3f& first, const Vec3f& second, bool pingPongRoute)
{
    // A pooled tornado handed out again comes back with its effect.
    EnsureEffect();
    // The node and currentPosition must agree, because FollowRoute starts from the node when there
    // is one and from currentPosition otherwise.
    SetPosition(start, 0);
    currentPosition = start;
    routeTarget1 = first;
    routeTarget2 = second;
    routeOn = 1;
    headingToTarget1 = 1;
    pingPong = pingPongRoute ? 1 : 0;
}

void TornadoManipulator_G::SyncClock(uint64_t sharedMilliseconds)
{
    Time40_Z now;
    now.Set(sharedMilliseconds);
    // The first call after Init or Reinit fixes the starting time, so elapsed is then 0.
    if (clockStarted == 0) {
        clockStart = now;
        clockStarted = 1;
    }
    elapsed = clockStart.DiffSeconds(now);
}

bool TornadoManipulator_G::StopEffects()
{
    bool ended = true;
    if (effect != nullptr) {
        // A call only starts the fade; the effect is freed on a later call, once its updates have
        // brought alpha down to 0. Callers have to repeat the call until it returns true, which it
        // also does when there is no effect.
        effect->fadeState = SpecialEffectsTornado_G::kFadingOut;
        // The effect's remaining strength is its fade: 0 once faded out (or never faded in).
        ended = effect->alpha <= 0.0f;
        if (ended)
            effect.reset();
    }
    StopSounds();
    return ended;
}

float TornadoManipulator_G::SpinAngleAt(uint64_t sharedMilliseconds)
{
    // The remainder is taken on the integer, before the conversion, because a float cannot hold a
    // large millisecond count exactly. A remainder of 62500 gives 0.25 of a turn, so -pi/2. The
    // angle depends on the shared time alone, not on the frame rate.
    const auto m = static_cast<float>(sharedMilliseconds % kSpinPeriodMs);
    return -(m * 4e-6f) * 2.0f * std::numbers::pi_v<float>;
}

Quat TornadoManipulator_G::SpinAt(uint64_t sharedMilliseconds)
{
    return Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), SpinAngleAt(sharedMilliseconds));
}

Vec3f TornadoManipulator_G::MoveAlongRoute(const Vec3f& pos, float dt)
{
    if (routeOn == 0)
        return pos;
    const Vec3f target = headingToTarget1 != 0 ? routeTarget1 : routeTarget2;
    // The target was chosen before this test, so on the frame of the turn the tornado still moves
    // towards the old one. Distances ignore height, which FollowRoute sets afterwards.
    if (pingPong != 0 && TornadoHorizontalDistance(pos, target) < kTurnDistance)
        headingToTarget1 = headingToTarget1 != 0 ? 0 : 1;
    return pos + TornadoFlatDirection(target - pos) * (dt * kRouteSpeed);
}

float TornadoManipulator_G::GetGroundHeight(const Vec3f& pos) const
{
    float h = kTornadoNoGround;
    const Node_Z* node = MovedNode();
    NodeWorld* grid = node != nullptr ? NodeWorld::Get(node->worldIndex) : nullptr;
    if (grid != nullptr) {
        const MoveHit nearest = NearestRayHit(*grid, DownwardRay(pos, kTornadoRayLength), kGroundRayMasks);
        // The higher ground wins: from y = 40 a hit at distance 12 gives 28, and a terrain height
        // of 30 would then replace it.
        if (nearest.valid != 0)
            h = std::max(h, pos.y - nearest.ray.distance);
    }
    // The level's one generated world, as the terrain's global pointer holds it.
    GenWorldTerrain_Z* generated = GenWorldTerrain_Z::LastCreated();
    if (generated == nullptr)
        return h;
    Vec3f player;
    // The terrain's GetAltitude is asked only near the player; farther away, or with no player
    // position, GetBaseFractal answers instead.
    const bool near = GetLocalPlayerPosition(player) && TornadoHorizontalDistance(player, pos) < kPreciseGroundReach;
    return std::max(h, near ? generated->GetAltitude(pos) : generated->GetBaseFractal(pos));
}

void TornadoManipulator_G::FollowRoute(float dt, uint64_t sharedMilliseconds)
{
    spinAngle = SpinAngleAt(sharedMilliseconds);
    const Quat rotation = SpinAt(sharedMilliseconds);
    const Node_Z* node = MovedNode();
    Vec3f pos = node != nullptr ? node->GetWorldMatrix().Translation() : currentPosition;
    // A magnet near enough draws the tornado off its route, straight to it, and holds it there.
    Vec3f magnet;
    if (IT_MAGNET::Attract(pos, magnet, dt)) {
        // The step is cut to the distance left, so the tornado stops on the magnet instead of
        // passing it.
        const float step = std::min(dt * kRouteSpeed, TornadoHorizontalDistance(pos, magnet));
        pos = pos + TornadoFlatDirection(magnet - pos) * step;
    } else {
        pos = MoveAlongRoute(pos, dt);
    }
    // The height has to be found after the horizontal move, since it belongs to the new x and z.
    // The ray still starts from the old height.
    pos.y = GetGroundHeight(pos);
    SetPositionRotation(pos, rotation);
    currentPosition = pos;
}

void TornadoManipulator_G::ActNearPlayer(const Vec3f& centre, float playerDistance, float dt)
{
    // Reset before the distance test, so both values read 0 whenever the player is out of reach.
    lastFieldStrength = 0.0f;
    lastFieldRadius = 0.0f;
    if (playerDistance >= kFieldReach)
        return;
    const float r = GetRadius();
    if (playerDistance < kBreakReach)
        BreakDecorItemsInSphere(centre, r);
    if (playerDistance < kDebrisReach) {
        // The timer runs only while the player is within debris reach and keeps its value in
        // between.
        debrisTimer -= dt;
        if (debrisTimer <= 0.0f)
            ThrowDebris(centre, debrisTimer, r);
    }
    lastFieldStrength = FieldStrength();
    lastFieldRadius = r;
    // The vortex is added again on every step in reach. Without a physics world only this is
    // skipped; the recorded strength and radius stay set.
    if (PhysicWorld_Z* physics = TornadoPhysicWorld())
        physics->AddVortex(centre, FieldStrength(), r);
}

void TornadoManipulator_G::Step(float dt)
{
    Node_Z* node = MovedNode();
    if (firstFrame != 0) {
        // Must be read before FollowRoute moves the node, or the home position would be one step
        // off.
        homePosition = node != nullptr ? node->GetWorldMatrix().Translation() : currentPosition;
        firstFrame = 0;
    }
    const uint64_t shared = TornadoSharedClock();
    SyncClock(shared);
    FollowRoute(dt, shared);
    if (node != nullptr) {
        node->extraScale = kNodeValue;
        node->drawValue = kNodeDrawValue;
    }
    Vec3f player;
    if (!GetLocalPlayerOrigin(player))
        player = Vec3f();
    const Vec3f t = currentPosition;
    if (effect != nullptr) {
        // The effect takes this frame's position and rotation before it updates, so that it does
        // not trail the node by a frame.
        effect->base = t;
        effect->instanceData = SpinAt(shared);
        effect->Update(dt);
    }
    ActNearPlayer(t, TornadoHorizontalDistance(player, t), dt);
    LightBySun();
}

void TornadoManipulator_G::LightBySun()
{
    Node_Z* node = MovedNode();
    if (node == nullptr || NodeWorld::Get(node->worldIndex) == nullptr)
        return;
    const GenWorldTerrain_Z* generated = GenWorldTerrain_Z::LastCreated();
    const auto* sun = generated != nullptr ? dynamic_cast<const Node_Z*>(generated->sunLightNode.Get()) : nullptr;
    if (sun != nullptr)
        node->lightData = sun->lightData;
}

void SmallTornadoManipulator_G::Init()
{
    TornadoManipulator_G::Init();
    // Has to follow the base Init: ResetPath does nothing unless firstFrame is set, and the base
    // Init sets it.
    ResetPath();
}

void SmallTornadoManipulator_G::Reinit()
{
    TornadoManipulator_G::Reinit();
    Finish();
}

void SmallTornadoManipulator_G::ResetPath()
{
    if (firstFrame == 0)
        return;
    pathIndex = 0;
    finished = 0;
}

void SmallTornadoManipulator_G::Finish()
{
    // While the effect is still fading, nothing is hidden and finished stays 0, so a later call
    // has to complete the job.
    if (!StopEffects())
        return;
    if (Node_Z* node = MovedNode(); node != nullptr && (node->flags & Node_Z::kHidden) == 0)
        node->Hide(false);
    finished = 1;
}

void SmallTornadoManipulator_G::Step(float dt)
{
    if (finished != 0)
        return;
    Node_Z* node = MovedNode();
    Vec3f pos = node != nullptr ? node->GetWorldMatrix().Translation() : currentPosition;
    if (firstFrame != 0) {
        homePosition = pos;
        firstFrame = 0;
    }
    if (GetNearestOtherTornadoDistance(pos) > kAloneDistance) {
        Finish();
        return;
    }
    constexpr uint32_t kModes[2] = {15, 15};
    KeepSoundsPlaying(kSounds, kModes);
    SyncClock(TornadoSharedClock());
    Vec3f player;
    if (!GetLocalPlayerOrigin(player))
        player = Vec3f();
    // The node keeps its own rotation here; unlike the routed tornado, this one takes no spin from
    // the clock.
    const Quat q = node != nullptr ? node->worldRotation : Quat();
    // With an empty path the tornado stays where it is, and the path does not end it.
    if (path.GetCount() > 0) {
        if (pathIndex < static_cast<int32_t>(path.GetCount())) {
            const PathPoint& point = path[static_cast<uint32_t>(pathIndex)];
            // A negative speed in a point means the default speed; 0 is taken literally and holds
            // the tornado in place.
            const float speed = point.speed < 0.0f ? defaultSpeed : point.speed;
            const Vec3f target(point.x, point.y, point.z);
            if (TornadoHorizontalDistance(pos, target) < kTurnDistance)
                ++pathIndex;
            pos = pos + TornadoFlatDirection(target - pos) * (speed * dt);
        }
        // Tested after the index may have advanced, so reaching the last point starts the ending
        // in the same frame. The code below still runs, which lets the effect update while it
        // fades.
        if (pathIndex >= static_cast<int32_t>(path.GetCount()))
            Finish();
    }
    pos.y = GetGroundHeight(pos);
    SetPositionRotation(pos, q);
    if (effect != nullptr) {
        effect->base = pos;
        effect->instanceData = q;
        effect->Update(dt);
    }
    const float playerDistance = TornadoHorizontalDistance(player, pos);
    ActNearPlayer(pos, playerDistance, dt);
    if (playerDistance < kFieldReach)
        TriggerItemsNear(pos, kTriggerReach);
    currentPosition = pos;
    LightBySun();
}

void MotherTornadoManipulator_G::Update(float dt)
{
    constexpr uint32_t kModes[2] = {15, 79};
    KeepSoundsPlaying(kSounds, kModes);
    TornadoManipulator_G::Update(dt);
}

void TornadoManipulator_G::KeepSoundsPlaying(const int32_t (&symbols)[2], const uint32_t (&modes)[2])
{
    auto* agent = dynamic_cast<Agent_Z*>(GetOwner().Get());
    if (agent == nullptr)
        return;
    for (int i = 0; i < 2; ++i) {
        // Called on every step, so only a sound that has stopped is started again; without this
        // test the sounds would pile up or restart each frame. Entry i of modes belongs to entry i
        // of symbols.
        if (agent->IsSoundPlaying(symbols[i]))
            continue;
        uint32_t track = 0;
        agent->PlaySound(track, symbols[i], modes[i], nullptr);
    }
}

void TornadoManipulator_G::StopOwnerSounds(const int32_t (&symbols)[2])
{
    auto* agent = dynamic_cast<Agent_Z*>(GetOwner().Get());
    if (agent == nullptr)
        return;
    for (int32_t symbol : symbols)
        agent->StopSound(symbol);
}

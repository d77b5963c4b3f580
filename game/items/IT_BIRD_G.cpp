/*
 * Steers birds around the local player by chasing a series of targets instead of following a fixed
 * path. The agent creates the mover, links it by handle and activates it in the world. Each Update
 * turns the bird slightly towards its target, moves it along its current facing and eases its
 * height over the terrain ahead. PickTarget supplies the next target when none is set or the bird
 * comes near, taking orbit angles from one value the birds share.
 */
#include "game/items/IT_BIRD_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/LocalPlayer.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kBirdAsleepFlag = 0x40000;
constexpr uint32_t kBirdAwakeFlag = 0x20000;
/// A target ahead by speed times this decides the height the bird climbs to.
constexpr float kBirdLookAheadTime = 1.5f;
/// The bird's height moves a 33rd of the way to its goal each update.
constexpr float kBirdHeightKeep = 32.0f;

} // namespace

void IT_BirdMove_G::Init()
{
    Manipulator_Z::Init();
    speed = 10.0f;
    circleRadius = 200.0f;
    target = Vec3f();
    targetCount = 0;
    bank = 0.0f;
    heightOffset = 100.0f;
    altitudeGoal = 50.0f;
}

Node_Z* IT_BirdMove_G::OwnerNode() const
{
    const auto* agent = dynamic_cast<const Agent_Z*>(owner.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

bool IT_BirdMove_G::Altitude(const Vec3f& point, float& out) const
{
    const Node_Z* node = OwnerNode();
    auto* world = node != nullptr && node->worldIndex >= 0 ? dynamic_cast<World_Z*>(NodeWorld::Get(node->worldIndex)) : nullptr;
    auto* terrain = world != nullptr ? dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world)) : nullptr;
    if (terrain == nullptr || terrain->Kind() != 1)
        return false;
    out = terrain->GetAltitude(point);
    return true;
}

bool IT_BirdMove_G::FindPlayer(Vec3f& origin) const
{
    return GetLocalPlayerOrigin(origin);
}

bool IT_BirdMove_G::PickTarget()
{
    Vec3f player;
    float ground = 0.0f;
    if (!FindPlayer(player) || !Altitude(player, ground))
        return false;
    // The count before the increment decides, so the 4th and 8th picks aim at the vehicle itself;
    // such a pick leaves sharedAngle and heightOffset alone.
    const int32_t before = targetCount++;
    if (before % 4 == 3) {
        target = player;
        return true;
    }
    const float a = sharedAngle;
    target.x = player.x + circleRadius * std::cos(a);
    target.z = player.z + circleRadius * std::sin(a);
    // Stays between 40 and 60: with steps of 5 pi / 4 from angle 0 the offsets run 60, 50, 40, 50.
    heightOffset = 10.0f * std::cos(10.0f * a) + 50.0f;
    Altitude(target, ground);
    // Update steers by x and z; the height flown follows altitudeGoal, which here still holds the
    // value from before this pick.
    target.y = ground + altitudeGoal;
    sharedAngle = a + kAngleStep;
    return true;
}

void IT_BirdMove_G::Update(float dt)
{
    Node_Z* node = OwnerNode();
    float ground = 0.0f;
    if (node == nullptr || !Altitude(node->GetWorldMatrix().Translation(), ground))
        return;
    node->flags &= ~Node_Z::kQueryable;
    // Without a target the bird has nothing to circle: it waits for the player's vehicle.
    if (target.LengthSq() == 0.0f && !PickTarget())
        return;

    Vec3f forward = Quat::RotateVector(node->worldRotation, Vec3f(0.0f, 0.0f, 1.0f));
    if (!forward.NormalizeXZ())
        forward = Vec3f(0.0f, 0.0f, 1.0f);
    Vec3f position = node->GetWorldMatrix().Translation();
    Vec3f toTarget(target.x - position.x, 0.0f, target.z - position.z);
    const float d = toTarget.LengthXZ();
    const float heading = std::atan2(toTarget.x, toTarget.z);
    // Facing +X (1.57) with the target towards +Z (0) gives an error of 1.57, clamped to 0.7, and
    // so a bank of 1.4.
    const float error = std::clamp(std::atan2(forward.x, forward.z) - heading, -kMaxHeadingError, kMaxHeadingError);
    bank = 2.0f * error;

    toTarget.NormalizeXZ();
    const Vec3f lookAhead = position + toTarget * (speed * kBirdLookAheadTime);
    // Looks 15 m ahead at speed 10. If this lookup fails, ground keeps the altitude under the bird
    // read at the top.
    Altitude(lookAhead, ground);
    altitudeGoal = ground + heightOffset;
    // Motion follows the facing, not the bearing to the target, so the gradual turn below bends
    // the path into a curve.
    position.x += dt * speed * forward.x;
    position.z += dt * speed * forward.z;
    // From height 100 with a goal of 133 this gives (133 + 3200) / 33 = 101; dt plays no part.
    position.y = (altitudeGoal + kBirdHeightKeep * position.y) / (kBirdHeightKeep + 1.0f);
    // The distance is from before the move. If no new target can be picked, the old one stays and
    // the bird keeps steering for it.
    if (d < kReached)
        PickTarget();

    const Quat yaw = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), heading);
    const Quat roll = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), bank);
    const Quat wanted = Quat::Mul(yaw, roll);
    node->SetRotation(position, Quat::Slerp(node->worldRotation, wanted, kTurnShare));
    node->Update();
}

void IT_BIRD_G::Init()
{
    Agent_Z::Init();
    ClassManager_Z* classes = gData.classManager;
    auto* move =
        classes != nullptr ? dynamic_cast<IT_BirdMove_G*>(classes->NewObjectAutoName("IT_BirdMove_G").Get()) : nullptr;
    if (move != nullptr) {
        move->owner = GetHandle();
        mover = move->GetHandle();
    }
    ClearFlags(kBirdAsleepFlag);
    SetFlags(kBirdAwakeFlag);
    WakeUp();
}

bool IT_BIRD_G::Mark()
{
    const bool marked = Agent_Z::Mark();
    if (BaseObject_Z* move = mover.Get())
        move->Mark();
    return marked;
}

void IT_BIRD_G::Reset()
{
    Agent_Z::Reset();
    ClearFlags(kBirdAsleepFlag);
    SetFlags(kBirdAwakeFlag);
    // Reinit is empty in IT_BirdMove_G, so this call keeps the current target and the pick count.
    if (auto* move = dynamic_cast<Manipulator_Z*>(mover.Get()))
        move->Reinit();
    WakeUp();
}

void IT_BIRD_G::AddToWorld(Handle_Z worldHandle)
{
    Agent_Z::AddToWorld(worldHandle);
    if (auto* move = dynamic_cast<Manipulator_Z*>(mover.Get()); move != nullptr && !move->IsActive())
        move->Activate();
}

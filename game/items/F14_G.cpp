/*
 * Flies a jet past the local player at intervals, split between an agent (F14_G) and a mover that
 * holds the flight state. The agent's Init creates the mover and ties the two by handles;
 * AddToWorld activates it. Update then works as two states told apart by waitTimer: zero or more
 * is parked, negative is flying. LaunchJet fixes a straight level line and starts the engine
 * sound, and Update follows that line, corrects the height and parks the jet past the end.
 */
#include "game/items/F14_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/maths/FastRandom.h"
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

constexpr float kJetTwoPi = 6.2831855f;
/// Agent flags: asleep (its manipulators off the manager), awake, and the sound bank.
constexpr uint32_t kJetAsleepFlag = 0x40000;
constexpr uint32_t kJetInitFlags = 0x24000;
constexpr uint32_t kJetAwakeFlag = 0x20000;

float JetTableEntry(int32_t entry)
{
    const ParameterStore* table = GetParameterStore();
    return table != nullptr ? table->Get(entry) : 0.0f;
}

/// The generated terrain of the world that holds the node, when that world is generated.
GenWorldTerrain_Z* JetTerrainOf(const Node_Z* node)
{
    auto* world = node != nullptr && node->worldIndex >= 0 ? dynamic_cast<World_Z*>(NodeWorld::Get(node->worldIndex)) : nullptr;
    auto* terrain = world != nullptr ? dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world)) : nullptr;
    return terrain != nullptr && terrain->Kind() == 1 ? terrain : nullptr;
}

} // namespace

// With an interval of 120 the timer starts at 75, so the first launch is due after 45 s; with 30
// it starts at 0 and the wait is the full 30 s.
void F14Move_G::Init()
{
    Manipulator_Z::Init();
    // An interval under 45 s (or none) would start the timer below 0, which reads as flying.
    waitTimer = std::max(JetTableEntry(kIntervalEntry) - kFirstPass, 0.0f);
    position = Vec3f();
    endPoint = Vec3f();
    velocity = Vec3f();
    voice = SoundVoiceRef();
}

Node_Z* F14Move_G::OwnerNode() const
{
    const auto* agent = dynamic_cast<const Agent_Z*>(owner.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

bool F14Move_G::BaseHeight(const Vec3f& point, float& out) const
{
    GenWorldTerrain_Z* terrain = JetTerrainOf(OwnerNode());
    if (terrain == nullptr)
        return false;
    out = terrain->GetBaseFractal(point);
    return true;
}

bool F14Move_G::FindPlayer(Vec3f& origin, Vec3f& forward) const
{
    return GetLocalPlayerOrigin(origin) && GetLocalPlayerForward(forward);
}

float F14Move_G::Random()
{
    return random.Next();
}

void F14Move_G::Update(float dt)
{
    float ground = 0.0f;
    // The height itself is not used: the call tests for a generated world, without which the wait
    // timer stands still too.
    if (!BaseHeight(position, ground))
        return;
    Node_Z* node = OwnerNode();
    if (waitTimer >= 0.0f) {
        waitTimer += dt;
        // A launch that fails for want of a player leaves the timer running past the interval, so
        // it is tried again on the next update.
        if (waitTimer >= JetTableEntry(kIntervalEntry) && LaunchJet()) {
            if (node != nullptr)
                node->LinkSeads(false);
            waitTimer = -1.0f;
        }
    }
    if (node != nullptr)
        node->flags &= ~Node_Z::kQueryable;
    if (waitTimer >= 0.0f)
        return;
    const Vec3f before = position;
    position += velocity * dt;
    float ahead = 0.0f;
    BaseHeight(position + velocity * 0.5f, ahead);
    // The velocity has no vertical part, so height changes in flight come from this damping.
    // Sampling half a second ahead starts the climb before the jet reaches rising ground.
    position.y = DampFloatTowards(position.y, JetTableEntry(kHeightEntry) + ahead, kHeightDamping, dt);
    // The product turns negative once the jet crosses the plane through the end point, so a long
    // step that overshoots still ends the pass. Restarting at 0 makes later waits the full
    // interval, unlike the first.
    if (Vec3f::Dot(endPoint - position, velocity) < 0.0f) {
        waitTimer = 0.0f;
        if (node != nullptr)
            node->Hide(false);
        StopSound();
        return;
    }
    if (node == nullptr)
        return;
    node->SetRotation(position, Quat::FromTwoVectors(Vec3f(0.0f, 0.0f, 1.0f), position - before));
    node->Update();
}

bool F14Move_G::LaunchJet()
{
    Vec3f origin;
    Vec3f forward;
    if (!FindPlayer(origin, forward))
        return false;
    forward.y = 0.0f;
    if (!forward.NormalizeXZ())
        forward = Vec3f(0.0f, 0.0f, 1.0f);
    const Vec3f centre = origin + forward * kAhead;
    const float a = Random() * kJetTwoPi;
    const Vec3f direction(std::sin(a), 0.0f, std::cos(a));
    velocity = direction * JetTableEntry(kSpeedEntry);
    // A player at the origin facing +Z gives the centre (0, 0, 300); a draw of 0.25 gives the
    // direction (1, 0, 0), so the pass runs from x = -1200 to x = 1200 at z = 300.
    position = centre - direction * kHalfPass;
    endPoint = centre + direction * kHalfPass;
    float ground = 0.0f;
    BaseHeight(position, ground);
    // Set outright, so the damping in Update starts at its goal and not at the player's height.
    position.y = ground + JetTableEntry(kHeightEntry);
    if (const Node_Z* node = OwnerNode())
        StartSound(*node);
    return true;
}

void F14Move_G::StartSound(const Node_Z& node)
{
    Game_SoundMgr* sounds = Game_SoundMgr::Current();
    if (sounds == nullptr)
        return;
    SoundRequest request;
    request.symbol = kEngineSound;
    request.kind = SoundRequest::kLoop;
    request.position = node.GetWorldMatrix().Translation();
    request.range = kSoundFar;
    sounds->PlayVoice(request, &voice);
}

void F14Move_G::StopSound()
{
    if (Game_SoundMgr* sounds = Game_SoundMgr::Current(); sounds != nullptr && sounds->IsVoicePlaying(voice))
        sounds->StopVoice(voice);
}

void F14_G::Init()
{
    Agent_Z::Init();
    ClassManager_Z* classes = gData.classManager;
    auto* move = classes != nullptr ? dynamic_cast<F14Move_G*>(classes->NewObjectAutoName("F14Move_G").Get()) : nullptr;
    if (move != nullptr) {
        move->owner = GetHandle();
        mover = move->GetHandle();
    }
    ClearFlags(kJetAsleepFlag);
    SetFlags(kJetInitFlags);
    WakeUp();
}

bool F14_G::Mark()
{
    const bool marked = Agent_Z::Mark();
    if (BaseObject_Z* move = mover.Get())
        move->Mark();
    return marked;
}

void F14_G::Reset()
{
    Agent_Z::Reset();
    ClearFlags(kJetAsleepFlag);
    SetFlags(kJetAwakeFlag);
    // Reinit is empty in F14Move_G, so this call leaves the timer and a pass under way as they
    // are.
    if (auto* move = dynamic_cast<Manipulator_Z*>(mover.Get()))
        move->Reinit();
    WakeUp();
}

void F14_G::AddToWorld(Handle_Z worldHandle)
{
    Agent_Z::AddToWorld(worldHandle);
    if (auto* move = dynamic_cast<Manipulator_Z*>(mover.Get()); move != nullptr && !move->IsActive())
        move->Activate();
    if (auto* node = dynamic_cast<Node_Z*>(GetNode().Get())) {
        node->userFloat0 = kSoundNear;
        // This is F14_G's own 1202; the mover's constant of the same name, used for the voice
        // request, is 1200.
        node->userFloat1 = kSoundFar;
        // A parked jet is out of sight until its first pass.
        const auto* move = dynamic_cast<const F14Move_G*>(mover.Get());
        if (move != nullptr && move->waitTimer >= 0.0f)
            node->Hide(false);
    }
}

/*
 * Runs two kinds of item: one that spins in place and draws a random stunt challenge when the
 * local player comes near, and a helicopter that keeps its engine sound playing. In both, the
 * agent creates its mover by class name and the mover's Update finds its way back through the
 * owner handle, doing nothing when the owner does not resolve. The drawn challenge is held by
 * StuntChallenge itself, not by the item that triggered it.
 */
#include "engine/agents/Agent_Z.h"
#include "engine/agents/ABC_ScriptManager.h"
#include "engine/maths/Mat4x4.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemCareer.h"
#include "game/items/ItemMovers.h"

#include <cstdlib>
#include <limits>

namespace {

Node_Z* ItemOwnerNode(Handle_Z owner)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(owner.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

} // namespace

// The drawn flag makes the first draw stick: later calls return false and leave kind alone,
// whichever item asks. The remainder keeps kind between 0 and kKinds - 1.
bool StuntChallenge::DrawOnce()
{
    if (drawn)
        return false;
    drawn = true;
    kind = std::rand() % kKinds;
    return true;
}

void IT_POWERJOB_G::Init()
{
    BaseAgent_G::Init();
    MakeMove("IT_POWERJOBManipulator_G");
    // Clearing comes before setting, so a bit present in both masks ends up set.
    flags &= ~kClearedFlags;
    flags |= kInitFlags;
    WakeUp();
}

void IT_POWERJOB_G::Reset()
{
    Throwable_Z::Reset();
    flags &= ~kClearedFlags;
    flags |= kResetFlags;
    WakeUp();
    if (ObjectMove_Z* mover = Move())
        mover->Reinit();
}

bool IT_POWERJOBManipulator_G::DrawAt(float distance)
{
    // The distance is tested first, so an item out of range does not use up the single draw.
    return distance < kDrawDistance && StuntChallenge::DrawOnce();
}

void IT_POWERJOBManipulator_G::Update(float)
{
    Node_Z* node = ItemOwnerNode(GetOwner());
    if (node == nullptr)
        return;
    node->flags &= ~kNodeMoveFlag;
    Vec3f player;
    // Without a local player the distance is the largest float, which fails the range test, so
    // nothing is drawn while the item goes on turning.
    const float distance = GetLocalPlayerPosition(player)
                               ? (node->GetWorldMatrix().Translation() - player).Length()
                               : std::numeric_limits<float>::max();
    DrawAt(distance);
    IT_SPINCOLLECTManipulator_G::TurnToClock(*node);
}

void IT_Helico::Init()
{
    Throwable_Z::Init();
    if (flags & kFlagMakesLodMove)
        MakeMove((flags & kFlagVehicleMove) ? "VehiculeMove_Z" : "LodMove_Z");
    MakeMove("IT_HelicoMove");
    flags |= kMoverFlag;
}

void IT_Helico::SetNode(Handle_Z nodeHandle)
{
    MovingAgent_Z::SetNode(nodeHandle);
    // The sound range is written on the node here and again in the mover's Init, so it is in place
    // whether the node arrives before or after the mover is set up.
    if (Node_Z* node = dynamic_cast<Node_Z*>(nodeHandle.Get())) {
        node->userFloat0 = kSoundNear;
        node->userFloat1 = kSoundFar;
    }
    WakeUp();
    // The active agents are run list 3 of the script manager; a running agent stays where it is.
    ABC_ScriptManager* scripts = ABC_ScriptManager::Instance();
    // Moving an agent that is already running would put it back to merely scheduled.
    if (GetRunList() != RunList::Running && scripts != nullptr)
        scripts->MoveAgentToList(RunList::Scheduled, *this);
}

void IT_HelicoMove::Init()
{
    LodMove_Z::Init();
    moveFlags &= ~kClearedMotion;
    if (Node_Z* node = ItemOwnerNode(GetOwner())) {
        node->userFloat0 = kSoundNear;
        node->userFloat1 = kSoundFar;
    }
}

void IT_HelicoMove::Reinit()
{
    LodMove_Z::Reinit();
    moveFlags &= ~kClearedMotion;
    if (auto* owner = dynamic_cast<Agent_Z*>(GetOwner().Get())) {
        uint32_t track = 0;
        owner->PlaySound(track, 0, 0, nullptr);
    }
}

void IT_HelicoMove::Update(float)
{
    auto* owner = dynamic_cast<Agent_Z*>(GetOwner().Get());
    if (owner == nullptr)
        return;
    // A voice already playing the engine is kept: asking again every frame starts no second one.
    if (!owner->IsSoundPlaying(kEngineSound)) {
        uint32_t track = 0;
        owner->PlaySound(track, kEngineSound, 0, nullptr);
    }
}

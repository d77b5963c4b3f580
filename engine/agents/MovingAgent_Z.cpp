/*
 * Couples an animated agent to a physics mover held in the move handle, so that node changes,
 * sleep, waking and world membership reach both. Init creates the mover when the flag set by the
 * constructor is present, and SetMove stores the handle and tells the mover its owner. Calls on
 * the mover resolve the handle again through Move(), so an empty handle or an object of another
 * type skips them while the base class's part still runs.
 */
#include "engine/agents/MovingAgent_Z.h"

#include "engine/agents/AgentGameLists.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/physics/ObjectMove_Z.h"

MovingAgent_Z::MovingAgent_Z()
{
    flags |= kFlagMakesObjectMove;
}

ObjectMove_Z* MovingAgent_Z::Move() const
{
    return dynamic_cast<ObjectMove_Z*>(move.Get());
}

void MovingAgent_Z::MakeMove(const char* className)
{
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return;
    const Handle_Z made = classes->NewObjectAutoName(className);
    if (made.Get())
        SetMove(made);
}

void MovingAgent_Z::Init()
{
    ApplyBehaviorSets(0);
    SetAnimLink(Handle_Z());
    if (flags & kFlagMakesObjectMove)
        MakeMove("ObjectMove_Z");
}

void MovingAgent_Z::SetMove(Handle_Z moveHandle)
{
    move = moveHandle;
    if (ObjectMove_Z* mover = Move())
        mover->SetOwnerAgent(GetHandle());
    flags |= kFlagHasMove;
}

bool MovingAgent_Z::Mark()
{
    if (!AnimatedAgent_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager)
        classes->MarkObjectOfHandle(move);
    return true;
}

void MovingAgent_Z::Sleep()
{
    // A thrown or keep-awake agent leaves its mover active, yet the base sleep below still runs.
    if (!(flags & (kFlagThrown | kFlagKeepAwake))) {
        if (ObjectMove_Z* mover = Move())
            mover->Deactivate();
    }
    AnimatedAgent_Z::Sleep();
}

void MovingAgent_Z::WakeUp()
{
    if (!(flags & AgentFlags::NoAutoWake)) {
        if (ObjectMove_Z* mover = Move())
            mover->Activate();
    }
    AnimatedAgent_Z::WakeUp();
}

void MovingAgent_Z::SetNode(Handle_Z nodeHandle)
{
    AnimatedAgent_Z::SetNode(nodeHandle);
    SyncMove();
}

void MovingAgent_Z::SyncMove()
{
    if (ObjectMove_Z* mover = Move())
        mover->SetNode(node);
}

void MovingAgent_Z::AddToWorld(Handle_Z worldHandle)
{
    AnimatedAgent_Z::AddToWorld(worldHandle);
    auto* entered = dynamic_cast<AgentGameLists*>(worldHandle.Get());
    if (entered == nullptr || Move() == nullptr)
        return;
    entered->AddAgentObject(move);
    // Reached only when a mover resolved, so an agent without one does not take its node off the
    // game's list.
    entered->RemoveGameObject(node);
}

void MovingAgent_Z::RemoveFromWorld()
{
    // Must come before the end of this method, where move is cleared: the lists need the handle to
    // find the entry.
    if (auto* left = dynamic_cast<AgentGameLists*>(world.Get()))
        left->RemoveAgentObject(move);
    AnimatedAgent_Z::RemoveFromWorld();
    move = Handle_Z();
}

void MovingAgent_Z::RemoveFromWorldKeepNode()
{
    const Handle_Z keptNode = node;
    const Handle_Z keptPlayer = player;
    const Handle_Z keptSequence = sequence;
    const Handle_Z keptMove = move;
    // This call empties move, so the handles are saved before it and restored after it.
    RemoveFromWorld();
    node = keptNode;
    player = keptPlayer;
    sequence = keptSequence;
    move = keptMove;
    ReleaseNodeParams();
}

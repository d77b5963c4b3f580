#include "engine/agents/LodAgent_Z.h"

#include "engine/agents/AgentGameLists.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/ObjectMove_Z.h"

namespace {

ObjectMove_Z* MoveOf(Handle_Z handle)
{
    return dynamic_cast<ObjectMove_Z*>(handle.Get());
}

} // namespace

void LodAgent_Z::Init()
{
    Agent_Z::Init();
    if (ClassManager_Z* classes = gData.classManager)
        move = classes->NewObjectAutoName("ObjectMove_Z");
}

bool LodAgent_Z::Mark()
{
    if (!Agent_Z::Mark())
        return false;
    if (BaseObject_Z* mover = move.Get())
        mover->Mark();
    return true;
}

void LodAgent_Z::SetNode(Handle_Z nodeHandle)
{
    Agent_Z::SetNode(nodeHandle);
    SyncMove();
}

void LodAgent_Z::SyncMove()
{
    if (ObjectMove_Z* mover = MoveOf(move))
        mover->SetNode(node);
}

void LodAgent_Z::AddToWorld(Handle_Z gameHandle)
{
    Agent_Z::AddToWorld(gameHandle);
    game = gameHandle;
    auto* entered = dynamic_cast<AgentGameLists*>(gameHandle.Get());
    if (entered == nullptr || MoveOf(move) == nullptr)
        return;
    entered->AddAgentObject(move);
    entered->RemoveGameObject(node);
}

void LodAgent_Z::RemoveFromWorld()
{
    if (auto* left = dynamic_cast<AgentGameLists*>(game.Get()))
        left->RemoveAgentObject(move);
    game = Handle_Z();
    Agent_Z::RemoveFromWorld();
}

void LodAgent_Z::SetPlayerIndex(int32_t index)
{
    playerIndex = index;
}

void LodAgent_Z::SetPlayerIndexB(int32_t index)
{
    playerIndexB = index;
}

void LodAgent_Z::SetPlayerOption(int32_t option)
{
    playerOption = option;
}

void LodAgent_Z::SetViewIndex(int32_t index)
{
    viewIndex = index;
    if (ObjectMove_Z* mover = MoveOf(move))
        mover->viewIndex = index;
}

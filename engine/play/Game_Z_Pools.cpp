#include "engine/play/Game_Z.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/PlayHandles.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/SystemDatas_Z.h"

namespace {

bool AsynchCheckRunning()
{
    return gData.classManager != nullptr && gData.classManager->IsAsynchCheckRunning();
}

// What the pool keeps of a mark pass: the mark that the system data's stages write.
constexpr uint8_t kLibraryMark = 2;

} // namespace

Handle_Z Game_Z::PoolTake(ObjectPool& pool, NameKey_Z libraryKey, bool variant)
{
    if (AsynchCheckRunning())
        return Handle_Z();
    return pool.Take(libraryKey, variant, [](Handle_Z handle) { return AgentOf(handle) != nullptr; });
}

// A copy is pooled under the key of the library object it was cloned from, which its node's
// name carries. The variant sets the particle copies apart, as the taking side asks for them.
void Game_Z::PoolPut(ObjectPool& pool, Handle_Z agentHandle)
{
    const Agent_Z* agent = AgentOf(agentHandle);
    const Node_Z* node = agent != nullptr ? NodeOf(agent->GetNode()) : nullptr;
    if (node == nullptr)
        return;
    const bool particles =
        node->object != nullptr && node->object->type == static_cast<uint16_t>(ObjectType::Particles);
    pool.Put(node->GetNameKey(), particles, agentHandle, gData.frameCounter);
}

void Game_Z::ReleaseObject(Handle_Z agentHandle, bool toPool)
{
    Agent_Z* agent = AgentOf(agentHandle);
    if (agent == nullptr)
        return;
    const Handle_Z nodeHandle = agent->GetNode();
    if (Node_Z* node = NodeOf(nodeHandle))
        node->Detach(true);
    RemoveAgentHandle(agentHandle, false);
    if (!toPool)
        return;
    // Leaving the game unbinds the agent's node; a pooled copy keeps it to be placed again.
    agent->SetNode(nodeHandle);
    PoolPut(FirstPool(), agentHandle);
}

void Game_Z::ReleaseToSecondPool(Handle_Z agentHandle, bool toPool)
{
    Agent_Z* agent = AgentOf(agentHandle);
    if (agent == nullptr)
        return;
    const Handle_Z nodeHandle = agent->GetNode();
    RemoveAgentHandle(agentHandle, false);
    if (!toPool)
        return;
    agent->SetNode(nodeHandle);
    PoolPut(SecondPool(), agentHandle);
}

// A copy idle for long goes: its node gives back the light and fog it took from its parent, the
// agent is put to sleep, and the copy (the agent, its node tree and what only they hold; what the
// libraries hold carries the pools' mark) is marked with the ordinary mark, which the deletion
// takes. An agent that waits on a node of a world's tree leaves that node to its world.
void Game_Z::ReleasePooledCopy(Handle_Z agentHandle)
{
    Agent_Z* agent = AgentOf(agentHandle);
    Node_Z* node = agent != nullptr ? NodeOf(agent->GetNode()) : nullptr;
    ClassManager_Z* classes = gData.classManager;
    if (node == nullptr || classes == nullptr)
        return;
    agent->Sleep();
    if (node->parent != nullptr) {
        classes->MarkHandle(agentHandle);
        return;
    }
    node->lightData = nullptr;
    node->fogData = nullptr;
    classes->MarkObjectOfHandle(agentHandle);
}

// One stage of the system data's marking with the pools' mark; true when the marking has ended.
bool Game_Z::MarkPoolStage()
{
    ClassManager_Z* classes = gData.classManager;
    if (gData.systemDatas == nullptr)
        return true;
    classes->SetMarkValue(kLibraryMark);
    poolStage = gData.systemDatas->MarkStage(poolStage);
    classes->SetMarkValue(1);
    return poolStage < 0;
}

void Game_Z::UpdatePools(float dt)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    if (poolStage == -1) {
        poolTimer += dt;
        if (poolTimer < kPoolPeriod)
            return;
        poolTimer = 0.0f;
        if ((FirstPool().IsEmpty() && SecondPool().IsEmpty()) || classes->IsAsynchCheckRunning())
            return;
        classes->ClearMarks();
        poolStage = 0;
        poolMarkFrame = static_cast<int32_t>(gData.frameCounter);
        poolCheckCount = classes->GetCheckCount();
    }
    // A handle check since the marks were cleared has written its own marks over the pass.
    if (classes->GetCheckCount() != poolCheckCount || classes->IsAsynchCheckRunning()) {
        poolStage = -1;
        return;
    }
    if (!MarkPoolStage())
        return;
    poolStage = -1;
    // What the running world's tree holds carries the pools' mark too: a copy shares objects with
    // the world nodes it was cloned from (their parameter texts), and those must outlive the copy.
    classes->SetMarkValue(kLibraryMark);
    classes->MarkObjectOfHandle(world);
    classes->SetMarkValue(1);
    int32_t released = 0;
    for (ObjectPool& pool : pools)
        released += pool.ReleaseOlderThan(gData.frameCounter, kPoolReleaseAge,
                                           [this](Handle_Z agent) { ReleasePooledCopy(agent); });
    if (released == 0)
        return;
    DynArray_Z<Handle_Z, 32> marked;
    classes->CollectMarked(marked);
    for (const Handle_Z& handle : marked)
        classes->Delete(handle, true);
}

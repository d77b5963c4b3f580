/*
 * Passes changes in a game's membership on to the ObjectsGame_Z lists, the managers and the game
 * world, and posts or withdraws messages across the agent lists. RemoveAgentHandle ties these
 * together: it finds the list that holds the agent, runs one shared leave sequence that includes
 * UnregisterAgent, and then drops the entry.
 */
#include "engine/play/Game_Z.h"

#include "engine/agents/Agent_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/play/PlayHandles.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"

namespace {

int32_t IndexIn(const DynArray_Z<Handle_Z, 32>& list, Handle_Z handle)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == handle)
            return static_cast<int32_t>(i);
    return -1;
}

void PostTo(const DynArray_Z<Handle_Z, 32>& list, int32_t key, Handle_Z sender, float value)
{
    for (const Handle_Z& handle : list)
        if (auto* agent = dynamic_cast<ABC_Agent*>(handle.Get()))
            agent->PostMsg(key, sender, value);
}

void RemoveFrom(const DynArray_Z<Handle_Z, 32>& list, int32_t key)
{
    for (const Handle_Z& handle : list)
        if (auto* agent = dynamic_cast<Agent_Z*>(handle.Get()))
            agent->RemoveMessage(key);
}

} // namespace

void Game_Z::AddAgentObject(Handle_Z object)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->AddObject(object);
    for (const Handle_Z& handle : managers)
        if (ObjectGame_Z* manager = ManagerOf(handle))
            manager->AddObject(object);
}

void Game_Z::RemoveAgentObject(Handle_Z object)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->RemoveObject(object);
    for (const Handle_Z& handle : managers)
        if (ObjectGame_Z* manager = ManagerOf(handle))
            manager->RemoveObject(object);
}

void Game_Z::AddDrawObject(Handle_Z agent)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->AddDrawObject(agent);
}

void Game_Z::RemoveDrawObject(Handle_Z agent)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->RemoveDrawObject(agent);
}

void Game_Z::RegisterAgent(Handle_Z agent)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->AddAgent(agent);
    // The world holds the agent as a manipulator besides its entry in the lists, so
    // UnregisterAgent has to undo both.
    GameWorld::AddManipulator(world, agent);
}

void Game_Z::UnregisterAgent(Handle_Z agent)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->RemoveAgent(agent);
    GameWorld::RemoveManipulator(world, agent);
}

void Game_Z::SetPlayerTarget(Handle_Z move, int32_t slot, Handle_Z agent)
{
    // A slot outside the range drops the whole call, so the agent is not registered either. The
    // check also keeps a negative slot from turning into a huge unsigned index.
    if (slot < 0 || slot >= playerCount)
        return;
    targets[static_cast<uint32_t>(slot)] = move;
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->AddPlayerObject(move);
    RegisterAgent(agent);
}

void Game_Z::RemoveGameObject(Handle_Z node)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->RemoveNode(node);
}

void Game_Z::AddGameNode(Handle_Z node)
{
    if (ObjectsGame_Z* lists = GetObjectsGame())
        lists->AddNode(node);
}

void Game_Z::BroadcastMessage(int32_t key, uint32_t lists, float value)
{
    const Handle_Z sender = GetHandle();
    if ((lists & kListPlayers) != 0)
        PostTo(players, key, sender, value);
    if ((lists & kListCameras) != 0)
        PostTo(cameraAgents, key, sender, value);
    if ((lists & kListAgentsB) != 0)
        PostTo(agentsB, key, sender, value);
    // This bit works the other way round from the rest: agentsA is included unless the caller opts
    // out. A mask of 0 therefore reaches agentsA alone, and players alone need kListPlayers
    // together with kNotAgentsA.
    if ((lists & kNotAgentsA) == 0)
        PostTo(agentsA, key, sender, value);
}

void Game_Z::RemoveMessageFromAll(int32_t key)
{
    // The loop goes over addresses, so the arrays themselves are not copied.
    for (const auto* list : {&players, &cameraAgents, &agentsB, &agentsA})
        RemoveFrom(*list, key);
}

// An agent leaves the game: its leave operation, then the managers are told, then the list.
bool Game_Z::RemoveAgentHandle(Handle_Z agentHandle, bool variant)
{
    auto* agent = dynamic_cast<Agent_Z*>(agentHandle.Get());
    // A handle that resolves to no agent counts as already gone, which lets Deactivate pass over
    // blanked player entries.
    if (agent == nullptr)
        return true;
    const auto leave = [&](bool second) {
        if (second)
            agent->RemoveFromWorldKeepNode();
        else
            agent->RemoveFromWorld();
        UnregisterAgent(agentHandle);
        if (ObjectsGame_Z* lists = GetObjectsGame())
            lists->AgentLeft(agentHandle);
        for (const Handle_Z& handle : managers)
            if (ObjectGame_Z* manager = ManagerOf(handle))
                manager->AgentLeft(agentHandle);
    };
    if (IndexIn(agentsA, agentHandle) >= 0) {
        leave(variant);
        // The index is looked up again because the agent and the managers ran code during the
        // leave sequence, and the list may have changed under an older index.
        const int32_t index = IndexIn(agentsA, agentHandle);
        if (index >= 0)
            agentsA.RemoveAt(static_cast<uint32_t>(index));
        return true;
    }
    if (const int32_t index = IndexIn(players, agentHandle); index >= 0) {
        leave(false);
        // The entry is blanked rather than taken out, so the players behind it keep their slot
        // numbers. The variant argument has no effect here, nor for agentsB.
        players[static_cast<uint32_t>(index)] = Handle_Z();
        return true;
    }
    if (IndexIn(agentsB, agentHandle) >= 0) {
        leave(false);
        const int32_t index = IndexIn(agentsB, agentHandle);
        if (index >= 0)
            agentsB.RemoveAt(static_cast<uint32_t>(index));
        return true;
    }
    // cameraAgents is not searched, so an agent held only there gets false and none of the leave
    // steps.
    return false;
}

// The sender is the caller's choice here, whereas BroadcastMessage signs with the game's own
// handle.
void Game_Z::PostToAll(int32_t key, Handle_Z sender, float value)
{
    for (const auto* list : {&players, &cameraAgents, &agentsB, &agentsA})
        PostTo(*list, key, sender, value);
}

/*
 * Makes library instances through the game's object pool and gives them back, hiding the node and
 * putting a game agent away on the way out. A release by key first looks for an in-use slot in the
 * manager's own pool and only marks that slot free; without a match the instance goes back to the
 * game. The frame counter, advanced by each update, dates the freed slots.
 */
#include "game/items/ItemMgr_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/BaseAgent_G.h"

// Starts at 1 because a freedFrame of 0 means in use: a slot freed before the first Update gets 1
// and reads as free.
int32_t ItemMgr_G::frameCounter = 1;

namespace {

Node_Z* NodeOfInstance(Handle_Z instance)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

/// The instance's agent when it is a game agent (which the item manager wakes and puts away).
BaseAgent_G* GameAgentOf(Handle_Z instance)
{
    auto* agent = dynamic_cast<BaseAgent_G*>(instance.Get());
    return agent != nullptr && (agent->kindFlags & BaseAgent_G::kGameAgentKind) != 0 ? agent : nullptr;
}

} // namespace

ItemMgr_G::~ItemMgr_G()
{
    // The records own their slot arrays through raw pointers, so the arrays are deleted before the
    // records go. Unlike Reinit, this hides and gives back no instance.
    for (PoolRecord& record : pool)
        delete record.slots;
    pool.Free();
}

void ItemMgr_G::HideNode(Handle_Z instance)
{
    if (Node_Z* node = NodeOfInstance(instance))
        node->Hide(false);
}

void ItemMgr_G::Reinit()
{
    frameCounter = 1;
    Game_Z* game = ResolveGame();
    for (PoolRecord& record : pool) {
        for (Slot& slot : *record.slots) {
            // Slots with a nonzero freedFrame were already hidden when ReleaseByKey freed them.
            if (slot.freedFrame == 0)
                HideNode(slot.instance);
            if (game != nullptr)
                game->ReleaseObject(slot.instance, false);
            slot = {1, Handle_Z()};
        }
        delete record.slots;
    }
    pool.Free();
}

void ItemMgr_G::Update(float)
{
    ++frameCounter;
}

Handle_Z ItemMgr_G::SpawnNodeUnderObject(NameKey_Z key)
{
    Game_Z* game = ResolveGame();
    if (game == nullptr)
        return Handle_Z();
    const Handle_Z instance = game->PlaceObject(key, 0, Handle_Z(), false, 0);
    if (instance.Get() == nullptr)
        return Handle_Z();
    if (Node_Z* node = NodeOfInstance(instance))
        node->LinkSeads(false);
    if (BaseAgent_G* agent = GameAgentOf(instance))
        agent->Reactivate();
    return instance;
}

void ItemMgr_G::RemoveNodeInstance(Handle_Z instance)
{
    Node_Z* node = NodeOfInstance(instance);
    // A second removal would put the same copy in the game's pool twice.
    if (node == nullptr || (node->flags & Node_Z::kHidden) != 0)
        return;
    HideNode(instance);
    if (BaseAgent_G* agent = GameAgentOf(instance))
        agent->Deactivate();
    if (Game_Z* game = ResolveGame())
        game->ReleaseObject(instance, true);
}

ItemMgr_G* ItemMgr_G::OfGame(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    if (game == nullptr)
        return nullptr;
    for (const Handle_Z manager : game->GetManagers())
        if (auto* items = dynamic_cast<ItemMgr_G*>(manager.Get()))
            return items;
    return nullptr;
}

void ItemMgr_G::ReleaseByKey(NameKey_Z key, Handle_Z instance)
{
    for (PoolRecord& record : pool) {
        if (record.key != key)
            continue;
        for (Slot& slot : *record.slots) {
            // A slot already freed does not match, so a repeated release cannot raise freeCount
            // twice; it falls through to RemoveNodeInstance.
            if (slot.instance != instance || slot.freedFrame != 0)
                continue;
            HideNode(instance);
            // The handle stays in the slot and the game does not get the instance back; freed at
            // frame 42, the slot holds 42.
            slot.freedFrame = frameCounter;
            ++record.freeCount;
            return;
        }
    }
    RemoveNodeInstance(instance);
}

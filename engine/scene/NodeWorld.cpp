/*
 * Keeps the table that maps small indices to live worlds and takes nodes out of a world's two
 * grids.
 */
#include "engine/scene/NodeWorld.h"

#include "engine/scene/Node_Z.h"

namespace {

// The world table by index; the world manager enters and removes its worlds.
NodeWorld* worldTable[NodeWorld::kMaxWorlds] = {};

} // namespace

NodeWorld::~NodeWorld()
{
    // Clears each slot holding this world, so Get cannot return a dangling pointer.
    for (NodeWorld*& entry : worldTable)
        if (entry == this)
            entry = nullptr;
}

void NodeWorld::RemoveNode(Node_Z& node)
{
    // An entry of -1 means the node is not linked in that grid.
    if (node.displaySeadEntry != -1)
        if (SeadHandle_Z* grid = GetDisplayGrid())
            grid->UnlinkNode(node.displaySeadRect, node.displaySeadEntry);
    if (node.collisionSeadEntry != -1)
        if (SeadHandle_Z* grid = GetCollisionGrid())
            grid->UnlinkNode(node.collisionSeadRect, node.collisionSeadEntry);
}

void NodeWorld::AddTrackedNode(Node_Z&) {}

NodeWorld* NodeWorld::Get(int16_t index)
{
    return index >= 0 && index < kMaxWorlds ? worldTable[index] : nullptr;
}

// Stores the pointer without deleting the one it replaces; passing null empties the slot.
bool NodeWorld::Set(int16_t index, NodeWorld* world)
{
    if (index < 0 || index >= kMaxWorlds)
        return false;
    worldTable[index] = world;
    return true;
}

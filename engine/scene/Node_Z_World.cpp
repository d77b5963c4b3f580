/*
 * Moves a node between worlds and keeps its entries in the world's display and collision grids in
 * step with its visibility. SetWorld and LinkSeads both register through UpdateNodeSeads, which
 * turns hidden nodes away, while Hide takes the entries out through UnlinkSeads. The worldIndex
 * field ties these together, since it names the world whose grids are used.
 */
#include "engine/scene/Node_Z.h"

#include "engine/scene/NodeWorld.h"
#include "engine/scene/Object_Z.h"

void Node_Z::SetWorld(int16_t index)
{
    if (index == worldIndex)
        return;
    if (index < 0)
        FreeMatrices(false);
    // The old world is told while worldIndex still names it; the new index is stored only
    // afterwards.
    if (worldIndex >= 0)
        if (NodeWorld* world = NodeWorld::Get(worldIndex))
            world->RemoveNode(*this);
    worldIndex = index;
    // With a negative index the node ends up in no world, so there is nothing to register.
    if (index < 0)
        return;
    if (NodeWorld* world = NodeWorld::Get(index)) {
        UpdateNodeSeads(*world, *this);
        if ((flags & kTracked) != 0)
            world->AddTrackedNode(*this);
    }
}

void Node_Z::SetWorldIndexTree(int16_t index, bool withSiblings)
{
    for (Node_Z* node = this; node != nullptr; node = withSiblings ? node->nextSibling : nullptr) {
        // Only the index is written: no grid entry, tracking or matrix changes here, unlike in
        // SetWorld.
        node->worldIndex = index;
        if (node->firstChild != nullptr)
            node->firstChild->SetWorldIndexTree(index, true);
    }
}

void Node_Z::UnlinkSeads()
{
    NodeWorld* world = worldIndex >= 0 ? NodeWorld::Get(worldIndex) : nullptr;
    if (world == nullptr)
        return;
    // Both grids whenever the node holds entries there, so that no entry outlives its node even
    // when the object was taken off after registration.
    if (displaySeadEntry != -1)
        if (SeadHandle_Z* grid = world->GetDisplayGrid())
            grid->UnlinkNode(displaySeadRect, displaySeadEntry);
    if (collisionSeadEntry != -1)
        if (SeadHandle_Z* grid = world->GetCollisionGrid())
            grid->UnlinkNode(collisionSeadRect, collisionSeadEntry);
}

void Node_Z::LinkSeads(bool recurse)
{
    if ((flags & kHidden) != 0) {
        // The flag has to go first, because UpdateNodeSeads returns at once for a hidden node.
        flags &= ~kHidden;
        if (worldIndex >= 0)
            if (NodeWorld* world = NodeWorld::Get(worldIndex))
                UpdateNodeSeads(*world, *this);
    }
    // The children are visited even when this node was already shown, as each node carries its own
    // hidden flag.
    if (recurse)
        ShowChildren();
}

void Node_Z::ShowChildren()
{
    for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling)
        child->LinkSeads(true);
}

void Node_Z::Hide(bool recurse)
{
    // A node already hidden is not unlinked a second time, but its children are still hidden when
    // recurse is set.
    if ((flags & kHidden) == 0) {
        flags |= kHidden;
        UnlinkSeads();
    }
    if (recurse)
        HideChildren();
}

void Node_Z::HideChildren()
{
    for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling)
        child->Hide(true);
}

void UpdateNodeSeads(NodeWorld& world, Node_Z& node)
{
    // A hidden node stays out of the grids until LinkSeads shows it again.
    if (node.object == nullptr || (node.flags & Node_Z::kHidden) != 0)
        return;
    // Node and object can each keep the node out of a grid, and the two grids are decided
    // separately: a node with kNoDisplayGrid can still enter the collision grid.
    const uint32_t objectFlags = node.object->flags;
    if ((node.flags & Node_Z::kNoDisplayGrid) == 0 && (objectFlags & Object_Z::kFlagNoDisplayGrid) == 0)
        if (SeadHandle_Z* grid = world.GetDisplayGrid())
            grid->LinkNode(node.displaySeadEntry, node, node.displaySeadRect);
    if ((node.flags & Node_Z::kNoCollisionGrid) == 0 && (objectFlags & Object_Z::kFlagNoCollisionGrid) == 0)
        if (SeadHandle_Z* grid = world.GetCollisionGrid())
            grid->LinkNode(node.collisionSeadEntry, node, node.collisionSeadRect);
}

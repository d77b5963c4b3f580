/*
 * Changes the shape of the node tree and copies parts of it. Children form a doubly linked list
 * that starts at the parent's firstChild, and new ones go in at the head. AttachTo and Detach
 * convert between world and relative values so that a node can stay in place, then move the whole
 * subtree into or out of a world. Clone first copies nodes one by one without links, then rebuilds
 * the links among the copies.
 */
#include "engine/scene/Node_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/NodeWorld.h"

#include <unordered_map>
#include <vector>

namespace {

// Null for an empty handle as well as for an object of another class.
Node_Z* NodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

} // namespace

// Only the links change: local values, world index and grid entries are left to the caller. The
// neighbours are joined before this node's own pointers are cleared, as those are needed to find
// them.
void Node_Z::UnlinkFromParent()
{
    if (prevSibling != nullptr)
        prevSibling->nextSibling = nextSibling;
    else if (parent != nullptr && parent->firstChild == this)
        parent->firstChild = nextSibling;
    if (nextSibling != nullptr)
        nextSibling->prevSibling = prevSibling;
    parent = nullptr;
    prevSibling = nullptr;
    nextSibling = nullptr;
}

void Node_Z::AttachTo(Handle_Z nodeHandle, Node_Z& newParent, bool keepWorld)
{
    Node_Z* node = NodeOf(nodeHandle);
    // A node under itself would make the tree a loop that every walk follows forever.
    if (node == nullptr || node == &newParent || newParent.HasAncestor(nodeHandle))
        return;
    // The subtree is gathered as handles, not pointers, and each is resolved again before use, so
    // a member that has gone by then is skipped.
    DynArray_Z<Handle_Z, 32> subtree;
    subtree.Add(nodeHandle);
    if (node->firstChild != nullptr)
        node->firstChild->CollectHandles(subtree, true);

    if (node->parent != nullptr || node->prevSibling != nullptr || node->nextSibling != nullptr)
        node->UnlinkFromParent();
    node->parent = &newParent;
    node->nextSibling = newParent.firstChild;
    if (newParent.firstChild != nullptr)
        newParent.firstChild->prevSibling = node;
    newParent.firstChild = node;

    // Without keepWorld the local values stay as they are, and the node moves to wherever they put
    // it under the new parent.
    if (keepWorld) {
        // Under a root the local values are world values (a root passes no transform on).
        if (newParent.parent == nullptr) {
            node->localRotation = node->worldRotation;
            node->localPosition = node->worldMatrix->Translation();
            node->localScale = node->worldMatrix->Row(0).Length();
        } else {
            // World times the parent's inverse gives the relative matrix. With a world scale of 6
            // under a parent of scale 2, localScale becomes 3, and worldScale is 3 * 2 = 6 again.
            const Mat4x4 local = Mat4x4::Mul(*node->worldMatrix, *newParent.GetInverseWorldMatrix());
            node->localRotation = Quat::Mul(newParent.worldRotation.Conjugate(), node->worldRotation);
            node->localPosition = local.Translation();
            node->localScale = local.Row(0).Length();
        }
        node->worldScale = newParent.parent == nullptr ? node->localScale : node->localScale * newParent.worldScale;
        node->invWorldScale = 1.0f / node->worldScale;
    }

    node->flags |= kTransformDirty;
    if ((newParent.flags & kImmediateChildren) == 0 && (newParent.flags & kDescendantDirty) == 0)
        newParent.MarkAncestors(0, 1);
    // Rebuilt at once, so the matrices are current before the members enter the new parent's
    // world.
    node->Update();

    for (uint32_t i = subtree.GetCount(); i-- > 0;)
        if (Node_Z* member = NodeOf(subtree[i]))
            member->SetWorld(newParent.worldIndex);
}

// Puts the other node under this node's parent, at the head of the list and not next to this node.
// A node without a parent has no such place, so nothing happens.
void Node_Z::AttachBeside(Handle_Z otherHandle)
{
    if (parent != nullptr)
        AttachTo(otherHandle, *parent, true);
}

// The grid entries and the world's lists are found through worldIndex, so it is reset only at the
// end. Negative values such as kNewNode name no world, and then only the matrices are given back.
void Node_Z::LeaveWorld()
{
    if (worldIndex != kNoWorld)
        FreeMatrices(false);
    if (worldIndex >= 0) {
        UnlinkSeads();
        if (NodeWorld* world = NodeWorld::Get(worldIndex))
            world->RemoveNode(*this);
    }
    worldIndex = kNoWorld;
}

// With childrenFollow the subtree leaves the world as one piece. Otherwise the node leaves alone,
// and its children are handed to its former parent, keeping their place in the world.
void Node_Z::Detach(bool childrenFollow)
{
    if (parent == nullptr)
        return;
    Handle_Z remembered[kMaxRememberedChildren];
    int rememberedCount = 0;
    if (!childrenFollow) {
        // Detaching a child takes it off the head of the list, which is what moves this loop on.
        // It also turns the child's values into world values, which the AttachTo below converts
        // back.
        while (firstChild != nullptr) {
            Node_Z* child = firstChild;
            if (rememberedCount < kMaxRememberedChildren)
                remembered[rememberedCount++] = child->GetHandle();
            child->Detach(true);
        }
    }

    // A node without a parent reads its local values as world values, so they are taken over from
    // the matrix and worldRotation.
    localPosition = worldMatrix->Translation();
    localScale = worldMatrix->Row(0).Length();
    worldScale = localScale;
    invWorldScale = 1.0f / worldScale;
    localRotation = worldRotation;

    Node_Z* formerParent = parent;
    UnlinkFromParent();
    flags |= kTransformDirty;

    if (!childrenFollow) {
        LeaveWorld();
        // Attaching puts a node at the head, so going backwards keeps the order: A, B, C are
        // attached as C, B, A and end up as A, B, C.
        for (int i = rememberedCount; i-- > 0;)
            AttachTo(remembered[i], *formerParent, true);
        return;
    }
    DynArray_Z<Handle_Z, 32> subtree;
    subtree.Add(GetHandle());
    if (firstChild != nullptr)
        firstChild->CollectHandles(subtree, true);
    for (uint32_t i = subtree.GetCount(); i-- > 0;)
        if (Node_Z* member = NodeOf(subtree[i]))
            member->LeaveWorld();
}

// Copies one node without its parent, children or siblings. The object itself is shared with the
// source, and the copy carries the same name key.
void Node_Z::CloneShallow(Handle_Z& out, bool instanceDatas)
{
    out = Handle_Z();
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    out = classes->NewObject(NameKeyOf("Node_Z"), GetNameKey());
    Node_Z* clone = NodeOf(out);
    if (clone == nullptr) {
        out = Handle_Z();
        return;
    }
    clone->lightData = lightData;
    clone->fogData = fogData;
    clone->localPosition = localPosition;
    clone->localRotation = localRotation;
    clone->localScale = localScale;
    // InstanceDatas passes over nodes with kSharedData, so the bit must go for the copy to get
    // data of its own.
    clone->flags = flags & ~kSharedData;
    clone->SetWorldRotationRaw(worldRotation);
    *clone->worldMatrix = *worldMatrix;
    clone->flags |= kInverseStale;
    for (int i = 0; i < 4; ++i)
        clone->extraFactors[i] = extraFactors[i];
    clone->flags |= kTransformDirty | kInverseStale;
    clone->Invalidate();
    clone->userFloat0 = userFloat0;
    clone->userFloat1 = userFloat1;
    clone->linkedObject = linkedObject;
    clone->SetObject(object);
    // The new node has no data yet, so InstanceDatas copies the data of its object; otherwise both
    // nodes point at the same data.
    if (instanceDatas)
        clone->InstanceDatas(false, false);
    else
        clone->datas = datas;
}

void Node_Z::Clone(Handle_Z& out, bool deep, bool instanceDatas)
{
    if (!deep || firstChild == nullptr) {
        CloneShallow(out, instanceDatas);
        return;
    }
    DynArray_Z<Handle_Z, 32> sources;
    CollectHandles(sources, false);
    const uint32_t count = sources.GetCount();
    std::vector<Node_Z*> sourceNodes(count, nullptr);
    std::vector<Node_Z*> clones(count, nullptr);
    std::unordered_map<const Node_Z*, uint32_t> indexOf;
    for (uint32_t i = 0; i < count; ++i) {
        sourceNodes[i] = NodeOf(sources[i]);
        indexOf.emplace(sourceNodes[i], i);
        Handle_Z cloneHandle;
        sourceNodes[i]->CloneShallow(cloneHandle, instanceDatas);
        clones[i] = NodeOf(cloneHandle);
    }
    // Entry 0 is taken as the copied root, so the collected list has to start with this node.
    out = clones[0] != nullptr ? clones[0]->GetHandle() : Handle_Z();
    if (clones[0] == nullptr)
        return;
    // Links among the sources become the same links among the clones; a source's links to
    // nodes outside the subtree (the copied root's parent and siblings) are not copied.
    for (uint32_t i = 0; i < count; ++i) {
        if (clones[i] == nullptr)
            continue;
        auto child = indexOf.find(sourceNodes[i]->firstChild);
        // Accepting only links to a later entry means that every chain of copied links ends, even
        // if the source's links ran in a circle.
        if (child != indexOf.end() && child->second > i)
            clones[i]->firstChild = clones[child->second];
        auto sibling = indexOf.find(sourceNodes[i]->nextSibling);
        if (i != 0 && sibling != indexOf.end() && sibling->second > i)
            clones[i]->nextSibling = clones[sibling->second];
    }
    // The first pass set only the downward and forward links; parent and prevSibling are derived
    // from them here.
    for (uint32_t i = 0; i < count; ++i) {
        Node_Z* node = clones[i];
        if (node == nullptr)
            continue;
        Node_Z* previous = nullptr;
        for (Node_Z* child = node->firstChild; child != nullptr; child = child->nextSibling) {
            child->parent = node;
            child->prevSibling = previous;
            previous = child;
        }
    }
}

/*
 * Walks a node's subtree depth first, each node before its children and the children before the
 * next sibling, to gather handles, find a node or count nodes. Where a method takes withSiblings,
 * the flag applies to the starting node alone: the recursion into firstChild passes true, as a
 * child list is complete only with its siblings. BindSkeletons builds on CollectHandles and passes
 * each skin node to its data record.
 */
#include "engine/scene/Node_Z.h"

#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"

namespace {

bool ObjectMatches(const Object_Z* object, NameKey_Z key, uint16_t type)
{
    // Type 0 accepts an object of whatever type; otherwise both key and type must agree. A node
    // without an object never matches, not even for key 0.
    return object != nullptr && object->GetNameKey() == key && (type == 0 || object->type == type);
}

} // namespace

void Node_Z::CollectHandles(DynArray_Z<Handle_Z, 32>& out, bool withSiblings)
{
    for (Node_Z* node = this; node != nullptr; node = withSiblings ? node->nextSibling : nullptr) {
        out.Add(node->GetHandle());
        if (node->firstChild != nullptr)
            node->firstChild->CollectHandles(out, true);
    }
}

int32_t Node_Z::BindSkeletons()
{
    // The handles are gathered before the first BindSkin call, so the tree walk is over by the
    // time the records run. Passing false keeps the siblings of this node out.
    DynArray_Z<Handle_Z, 32> skins;
    CollectHandles(skins, false);
    int32_t bound = 0;
    for (const Handle_Z handle : skins) {
        auto* skin = dynamic_cast<Node_Z*>(handle.Get());
        if (!skin || !skin->object || skin->object->type != static_cast<uint16_t>(ObjectType::Skin))
            continue;
        // The count is of skin nodes found, raised before the data lookup, so a skin node without
        // data is counted too.
        ++bound;
        // The node's own data wins; the data its object holds is used only when the node has none.
        ObjectDatas_Z* data = skin->datas ? skin->datas : dynamic_cast<ObjectDatas_Z*>(skin->object->datas.Get());
        if (data)
            data->BindSkin(*skin);
    }
    return bound;
}

void Node_Z::CollectByType(DynArray_Z<Handle_Z, 32>& out, uint16_t type, bool withSiblings)
{
    for (Node_Z* node = this; node != nullptr; node = withSiblings ? node->nextSibling : nullptr) {
        if (node->object != nullptr && node->object->type == type)
            out.Add(node->GetHandle());
        if (node->firstChild != nullptr)
            node->firstChild->CollectByType(out, type, true);
    }
}

void Node_Z::CollectByFlags(DynArray_Z<Handle_Z, 32>& out, uint32_t required, uint32_t excluded, bool withSiblings)
{
    for (Node_Z* node = this; node != nullptr; node = withSiblings ? node->nextSibling : nullptr) {
        // One required bit is enough, while a single excluded bit rejects. With required 0x6 and
        // excluded 0x1, flags 0x2 pass and 0x3 fail; required 0 collects nothing.
        if ((node->flags & required) != 0 && (node->flags & excluded) == 0)
            out.Add(node->GetHandle());
        if (node->firstChild != nullptr)
            node->firstChild->CollectByFlags(out, required, excluded, true);
    }
}

bool Node_Z::FindByKey(NameKey_Z key, Handle_Z& out, bool withSiblings)
{
    for (Node_Z* node = this; node != nullptr; node = withSiblings ? node->nextSibling : nullptr) {
        if (node->GetNameKey() == key) {
            // The first match in walk order ends the search. When nothing matches, out keeps what
            // it held.
            out = node->GetHandle();
            return true;
        }
        if (node->firstChild != nullptr && node->firstChild->FindByKey(key, out, true))
            return true;
    }
    return false;
}

bool Node_Z::FindByName(const char* name, Handle_Z& out, bool withSiblings)
{
    // A null name searches for key 0.
    return FindByKey(name != nullptr ? NameKeyOf(name) : 0, out, withSiblings);
}

bool Node_Z::FindByObjectKey(NameKey_Z key, Handle_Z& out, uint16_t type, bool withSiblings)
{
    for (Node_Z* node = this; node != nullptr; node = withSiblings ? node->nextSibling : nullptr) {
        if (ObjectMatches(node->object, key, type)) {
            out = node->GetHandle();
            return true;
        }
        if (node->firstChild != nullptr && node->firstChild->FindByObjectKey(key, out, type, true))
            return true;
    }
    return false;
}

bool Node_Z::FindByObjectKeyShallow(NameKey_Z key, Handle_Z& out, uint16_t type, bool withSiblings)
{
    for (Node_Z* node = this; node != nullptr; node = withSiblings ? node->nextSibling : nullptr) {
        if (ObjectMatches(node->object, key, type)) {
            out = node->GetHandle();
            return true;
        }
        // The search goes down only through nodes without an object. A node whose object does not
        // match closes off its subtree, which FindByObjectKey would still enter.
        if (node->object == nullptr && node->firstChild != nullptr &&
            node->firstChild->FindByObjectKeyShallow(key, out, type, true))
            return true;
    }
    return false;
}

// Adds to the counter without resetting it, so the caller sets the start value. Siblings of the
// starting node count as well: called on the first of two childless siblings, it adds 2.
void Node_Z::CountNodes(int32_t& counter)
{
    for (Node_Z* node = this; node != nullptr; node = node->nextSibling) {
        ++counter;
        if (node->firstChild != nullptr)
            node->firstChild->CountNodes(counter);
    }
}

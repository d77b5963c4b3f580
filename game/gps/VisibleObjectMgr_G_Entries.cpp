/*
 * Holds the visible entries and their world instances. The list keeps nodes in one vector and
 * links them by number, with used nodes in a doubly linked chain and freed ones in a single chain
 * through next. BeginFrame marks every node stale, FindOrAdd clears the mark for reported keys,
 * and EndFrame releases and removes what is still marked.
 */
#include "game/gps/VisibleObjectMgr_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>

namespace {

// Null unless the handle leads to an agent that has a Node_Z; callers then leave the instance
// untouched.
Node_Z* InstanceNode(Handle_Z instance)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(instance.Get());
    return agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

} // namespace

void VisibleObjectMgr_G::VisibleEntry::SpawnInstance(Game_Z& game, NameKey_Z key, bool collision, bool, bool pool)
{
    spawned = 1;
    const Handle_Z made = game.PlaceObject(key, 0, Handle_Z(), false, pool ? 1 : 0);
    if (made.Get() == nullptr)
        return;
    instance = made;
    if (Node_Z* node = InstanceNode(instance))
        node->flags = collision ? node->flags | Node_Z::kQueryable : node->flags & ~Node_Z::kQueryable;
}

void VisibleObjectMgr_G::VisibleEntry::DespawnInstance(Game_Z* game)
{
    if (spawned != 0 && instance.Get() != nullptr && game != nullptr)
        game->ReleaseObject(instance, true);
    instance = Handle_Z();
    spawned = 0;
}

void VisibleObjectMgr_G::VisibleEntry::MoveInstance(const Vec3f& at, const Quat& turn) const
{
    if (Node_Z* node = InstanceNode(instance)) {
        node->SetRotation(at, turn);
        node->Update();
    }
}

bool VisibleObjectMgr_G::VisibleEntry::IsInstanceLive() const
{
    return spawned != 0 && instance.Get() != nullptr;
}

VisibleObjectMgr_G::VisibleEntryList::~VisibleEntryList()
{
    Clear();
}

void VisibleObjectMgr_G::VisibleEntryList::Clear()
{
    for (Node& node : nodes) {
        delete node.entry;
        node = Node();
    }
    nodes.clear();
    freeHead = usedHead = usedTail = usedCount = capacity = 0;
    nextUnused = 1;
}

bool VisibleObjectMgr_G::VisibleEntryList::Grow()
{
    if (capacity >= kMaxCapacity)
        return false;
    const int32_t grown = std::max(2, capacity * 5 / 4 + 1);
    // Capacity is one more than the number of nodes, because number 0 means none. It grows 0, 2,
    // 3, 4, 6, 8, which gives 1, 2, 3, 5 and 7 nodes.
    capacity = static_cast<uint16_t>(std::min<int32_t>(grown, kMaxCapacity));
    nodes.resize(capacity - 1u);
    return true;
}

uint16_t VisibleObjectMgr_G::VisibleEntryList::AllocNode()
{
    uint16_t index = freeHead;
    if (index != 0) {
        freeHead = At(index).next;
    } else {
        if (nextUnused >= capacity && !Grow())
            return 0;
        index = nextUnused++;
    }
    ++usedCount;
    Node& node = At(index);
    node = Node();
    node.inUse = 1;
    // Entries are allocated one by one, so their addresses survive a resize of the vector;
    // references to nodes do not.
    node.entry = new VisibleEntry();
    return index;
}

uint16_t VisibleObjectMgr_G::VisibleEntryList::FindOrAdd(uint32_t key, VisibleObjectContainer* container)
{
    for (uint16_t i = usedHead; i != 0; i = At(i).next) {
        if (At(i).key == key) {
            At(i).stale = 0;
            return i;
        }
    }
    // 0 means the list is full, and it must not be passed to At. The node reference is taken only
    // after this call, which may resize the vector.
    const uint16_t index = AllocNode();
    if (index == 0)
        return 0;
    Node& node = At(index);
    node.next = usedHead;
    node.previous = 0;
    if (usedHead != 0)
        At(usedHead).previous = index;
    else
        usedTail = index;
    usedHead = index;
    node.stale = 0;
    node.key = key;
    node.container = container;
    return index;
}

void VisibleObjectMgr_G::VisibleEntryList::BeginFrame()
{
    for (uint16_t i = usedHead; i != 0; i = At(i).next)
        At(i).stale = 1;
}

void VisibleObjectMgr_G::VisibleEntryList::EndFrame(Game_Z* game)
{
    for (uint16_t i = usedHead; i != 0;) {
        Node& node = At(i);
        if (node.stale == 0) {
            i = node.next;
            continue;
        }
        // The instance has to go back first, since Remove deletes the entry that holds its handle.
        if (node.entry->spawned != 0)
            node.entry->DespawnInstance(game);
        i = Remove(i);
    }
}

uint16_t VisibleObjectMgr_G::VisibleEntryList::Remove(uint16_t index)
{
    Node& node = At(index);
    const uint16_t next = node.next;
    if (node.previous != 0)
        At(node.previous).next = next;
    else
        usedHead = next;
    if (next != 0)
        At(next).previous = node.previous;
    else
        usedTail = node.previous;
    delete node.entry;
    node.entry = nullptr;
    node.inUse = 0;
    // From here next belongs to the free chain, so a loop that removes nodes must continue from
    // the returned number.
    node.next = freeHead;
    node.previous = 0;
    freeHead = index;
    --usedCount;
    return next;
}

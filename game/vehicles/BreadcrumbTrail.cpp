/*
 * Keeps the trail as a doubly linked list inside one array. Push takes a freed slot before it
 * grows the array, and Unlink returns slots for reuse, so indices of the remaining nodes stay
 * valid.
 */
#include "game/vehicles/BreadcrumbTrail.h"

void BreadcrumbTrail::Push(const Vec3f& position, const Quat& rotation, bool onRoad)
{
    // At capacity the oldest node's slot is freed first and reused at once.
    if (count >= capacity)
        Unlink(tail);
    uint16_t index;
    if (freeSlots.GetFirst() != nullptr) {
        index = freeSlots.GetFirst()->value;
        freeSlots.RemoveAfter(nullptr);
    } else {
        index = static_cast<uint16_t>(nodes.size());
        nodes.emplace_back();
    }
    Node& node = nodes[index];
    node = Node{position, rotation, static_cast<uint8_t>(onRoad ? 1 : 0), head, kNone};
    if (head != kNone)
        nodes[head].newer = index;
    head = index;
    if (tail == kNone)
        tail = index;
    ++count;
}

void BreadcrumbTrail::Unlink(uint16_t index)
{
    Node& node = nodes[index];
    if (node.newer != kNone)
        nodes[node.newer].older = node.older;
    else
        head = node.older;
    if (node.older != kNone)
        nodes[node.older].newer = node.newer;
    else
        tail = node.newer;
    node.older = node.newer = kNone;
    freeSlots.PushFront(index);
    --count;
}

// The index must be in the trail; otherwise the loop empties it.
void BreadcrumbTrail::DropNewerThan(uint16_t index)
{
    while (head != kNone && head != index)
        Unlink(head);
}

void BreadcrumbTrail::Clear()
{
    // Swapping releases the storage, which clear() would keep.
    std::vector<Node>().swap(nodes);
    freeSlots.FreeAll();
    head = tail = kNone;
    count = 0;
}

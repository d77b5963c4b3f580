/*
 * Keeps places in a doubly linked list whose links are node numbers, not pointers, so they stay
 * valid when the storage moves as it grows.
 */
#include "game/ai/RaceCandidateList.h"

#include <algorithm>

int32_t RaceCandidateList::Append(const Vec3f& position)
{
    int32_t number = freeHead;
    if (number != 0) {
        freeHead = At(number).prev;
    } else {
        if (nextUnused >= capacity) {
            // Number 0 has no node, so the vector holds capacity - 1: the first growth gives
            // capacity 2 and one node, the next 3 and two.
            capacity = std::max(2, capacity * 5 / 4 + 1);
            nodes.resize(static_cast<size_t>(capacity - 1));
        }
        number = nextUnused++;
    }
    Node& node = At(number);
    node.position = position;
    node.prev = last;
    node.next = 0;
    if (last != 0)
        At(last).next = number;
    else
        first = number;
    last = number;
    ++count;
    return number;
}

void RaceCandidateList::Unlink(int32_t number)
{
    Node& node = At(number);
    if (node.prev != 0)
        At(node.prev).next = node.next;
    else
        first = node.next;
    if (node.next != 0)
        At(node.next).prev = node.prev;
    else
        last = node.prev;
    node.next = 0;
    // The free chain runs through prev, so a backward walk must read prev before unlinking the
    // node it stands on.
    node.prev = freeHead;
    freeHead = number;
    --count;
}

void RaceCandidateList::Clear()
{
    freeHead = 0;
    nextUnused = 1;
    last = 0;
    first = 0;
    count = 0;
}

void RaceCandidateList::Free()
{
    Clear();
    nodes = {};
    // Must fall together with the nodes, or Append would hand out numbers that have no node.
    capacity = 0;
}

/*
 * Keeps obstacles sorted by path point in a doubly linked list that lives inside one vector. Add
 * takes nodes from the free list, so EnsureCapacity must have run first; when it grows the pool it
 * also empties it.
 */
#include "game/ai/AIObstaclePool.h"

#include <algorithm>

void AIObstaclePool::Clear()
{
    head = tail = 0;
    count = 0;
    freeList = 0;
    // The free list runs through the nodes in index order.
    for (auto i = static_cast<int32_t>(nodes.size()) - 1; i >= 1; --i) {
        nodes[size_t(i)].next = freeList;
        freeList = static_cast<uint16_t>(i);
    }
}

void AIObstaclePool::EnsureCapacity()
{
    if (Capacity() >= kLeastCapacity)
        return;
    // 16-bit indices: the pool never holds more than 65535 nodes.
    const int32_t wanted = std::min(count + kGrowth, 65535);
    // The extra node is the unused index 0.
    nodes.resize(size_t(wanted) + 1);
    ++growths;
    Clear();
}

uint16_t AIObstaclePool::Add(const AIObstacle& obstacle)
{
    if (freeList == 0)
        return 0;
    const uint16_t index = freeList;
    Node& node = nodes[index];
    // Must be read before the links are overwritten below.
    freeList = node.next;
    node.low = obstacle.low;
    node.high = obstacle.high;
    node.start = obstacle.start;
    node.end = obstacle.end;
    node.type = obstacle.type;
    node.point = static_cast<uint16_t>(std::clamp(obstacle.point, 0, 65535));
    node.spare = 0;
    // Searching from the tail puts equal points in order of arrival and is short when obstacles
    // come in path order.
    uint16_t after = tail;
    while (after != 0 && nodes[after].point > node.point)
        after = nodes[after].previous;
    node.previous = after;
    node.next = after != 0 ? nodes[after].next : head;
    if (node.next != 0)
        nodes[node.next].previous = index;
    else
        tail = index;
    if (after != 0)
        nodes[after].next = index;
    else
        head = index;
    ++count;
    return index;
}

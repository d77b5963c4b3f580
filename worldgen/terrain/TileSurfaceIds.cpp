/*
 * Keeps ids in a doubly linked list of numbered nodes, where 0 means none. Add prefers a node from
 * the free chain that Remove feeds over a fresh one, and Clear resets both sources without wiping
 * old nodes.
 */
#include "worldgen/terrain/TileSurfaceIds.h"

bool TileSurfaceIds::Add(uint16_t id)
{
    uint16_t node = freeHead;
    if (node != 0) {
        freeHead = At(node).next;
    } else {
        if (nextUnused == 0xFFFF)
            return false;
        node = nextUnused++;
        // Node 9 is overflow[0] and needs size 1. After Clear(false) the block is still there, so
        // nothing is resized until it is outgrown.
        if (node > kInlineNodes && overflow.size() < static_cast<size_t>(node - kInlineNodes))
            overflow.resize(node - kInlineNodes);
    }
    At(node) = Node{id, head, 0};
    if (head != 0)
        At(head).previous = node;
    head = node;
    ++count;
    return true;
}

bool TileSurfaceIds::Remove(uint16_t id)
{
    uint16_t node = head;
    while (node != 0 && At(node).id != id)
        node = At(node).next;
    if (node == 0)
        return false;
    const Node removed = At(node);
    if (removed.previous != 0)
        At(removed.previous).next = removed.next;
    else
        head = removed.next;
    if (removed.next != 0)
        At(removed.next).previous = removed.previous;
    At(node) = Node{0, freeHead, 0};
    freeHead = node;
    --count;
    return true;
}

void TileSurfaceIds::Clear(bool releaseOverflow)
{
    freeHead = 0;
    nextUnused = 1;
    head = 0;
    count = 0;
    if (releaseOverflow)
        std::vector<Node>().swap(overflow);
}

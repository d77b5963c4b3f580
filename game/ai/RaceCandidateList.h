#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

/// The start or end places that the race generator pairs: a pool of nodes numbered from 1 (0 is
/// none) chained in order, whose unlinked nodes go to a free chain that new nodes take first. The
/// pool grows to max(2, capacity x 5 / 4 + 1) when its numbers run out; clearing keeps the storage.
class RaceCandidateList {
public:
    struct Node {
        Vec3f position;
        int32_t prev = 0;
        int32_t next = 0;
    };

    /// Appends a node at the end; its number.
    int32_t Append(const Vec3f& position);
    /// Joins the node's neighbours and puts it on the free chain.
    void Unlink(int32_t number);
    void Clear();
    /// Releases the storage too.
    void Free();

    int32_t First() const { return first; }
    int32_t Last() const { return last; }
    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }
    Node& At(int32_t number) { return nodes[static_cast<size_t>(number - 1)]; }
    const Node& At(int32_t number) const { return nodes[static_cast<size_t>(number - 1)]; }

private:
    std::vector<Node> nodes;
    int32_t freeHead = 0;
    int32_t nextUnused = 1;
    int32_t last = 0;
    int32_t first = 0;
    int32_t count = 0;
    int32_t capacity = 0;
};

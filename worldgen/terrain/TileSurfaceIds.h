#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/// The ids of the surfaces a form built for one tile: a small pooled list with 16-bit links whose
/// first 8 nodes live inside the tile record and the rest in an overflow block. New ids are linked
/// at the head; walking from the head gives the list order.
class TileSurfaceIds {
public:
    static constexpr uint16_t kInlineNodes = 8;

    /// Links id at the head; false when 65535 nodes are in use.
    bool Add(uint16_t id);
    /// Unlinks the first node carrying id; false when none does.
    bool Remove(uint16_t id);
    /// Empties the list; releaseOverflow frees the overflow block too.
    void Clear(bool releaseOverflow);
    uint16_t Count() const { return count; }
    size_t OverflowCapacity() const { return overflow.capacity(); }

    /// Calls visit(id) for every id, from the head.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (uint16_t node = head; node != 0; node = At(node).next)
            visit(At(node).id);
    }

private:
    struct Node {
        uint16_t id = 0;
        uint16_t next = 0;
        uint16_t previous = 0;
    };

    Node& At(uint16_t node) { return node <= kInlineNodes ? inlineNodes[node - 1] : overflow[node - kInlineNodes - 1]; }
    const Node& At(uint16_t node) const
    {
        return node <= kInlineNodes ? inlineNodes[node - 1] : overflow[node - kInlineNodes - 1];
    }

    std::array<Node, kInlineNodes> inlineNodes{};
    std::vector<Node> overflow;
    uint16_t freeHead = 0;
    uint16_t nextUnused = 1;
    uint16_t head = 0;
    uint16_t count = 0;
};

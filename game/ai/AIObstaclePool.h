#pragma once

#include "game/ai/AIDriver.h"

#include <cstdint>
#include <vector>

/// The obstacle list that every AI driver's planning fills in turn: pooled nodes addressed by
/// 16-bit indices from 1 (0 = none), kept sorted by path point, freed nodes on a free list. Shared
/// by all drivers of the AI manager and emptied before each use; once grown it never allocates
/// again. Main thread.
class AIObstaclePool {
public:
    struct Node {
        float low = 0.0f;
        float high = 0.0f;
        float start = 0.0f;
        float end = 0.0f;
        int32_t type = 0;
        uint16_t point = 0;
        uint16_t spare = 0;
        uint16_t next = 0;
        uint16_t previous = 0;
    };
    static constexpr int32_t kLeastCapacity = 1024;
    static constexpr int32_t kGrowth = 1025;

    /// Every node back on the free list.
    void Clear();
    /// While the capacity is below 1024, grows it to the count plus 1025 nodes.
    void EnsureCapacity();
    /// Inserts after the last node of the same or an earlier point; 0 when the pool is full.
    uint16_t Add(const AIObstacle& obstacle);
    uint16_t First() const { return head; }
    const Node& At(uint16_t index) const { return nodes[index]; }
    int32_t Count() const { return count; }
    int32_t Capacity() const { return static_cast<int32_t>(nodes.size()) - 1; }
    /// How many times the pool allocated.
    int32_t Growths() const { return growths; }

private:
    std::vector<Node> nodes{1};
    uint16_t head = 0;
    uint16_t tail = 0;
    uint16_t freeList = 0;
    int32_t count = 0;
    int32_t growths = 0;
};

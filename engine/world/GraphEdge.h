#pragma once

#include <cstdint>

struct GraphVertex_Z;

/// One edge of a graph level, joining two vertices of the same level. Owned by its level's edge
/// array; main thread.
struct GraphEdge {
    static constexpr uint32_t kTwoWay = 1u;   ///< flag bit: the edge can be travelled both ways

    GraphVertex_Z* first = nullptr;
    GraphVertex_Z* second = nullptr;
    uint32_t value = 0;   ///< held as stored
    uint32_t flags = 0;
};

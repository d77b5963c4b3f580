#pragma once

#include <cstdint>

struct GraphEdge;
struct GraphVertex_Z;

/// What a shortest-distance search over a graph level starts from and may use.
struct GraphSearchRequest {
    GraphVertex_Z* start = nullptr;
    bool reverse = false;     ///< use the links' reverse weights
    bool recompute = false;   ///< search even when start and direction are those of the last search
    uint32_t excludeMask = 0; ///< a vertex whose flags share a bit with it is never used
    bool (*vertexFilter)(const GraphVertex_Z&) = nullptr;   ///< false: the vertex is not used
    bool (*linkFilter)(const GraphEdge&) = nullptr;         ///< false: the link is not used
};

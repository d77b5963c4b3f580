#pragma once

#include "engine/io/KeywordText.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

struct GraphEdge;

/// One vertex of a graph level: flags, its parameter text, the edges that leave it with the
/// neighbour each one leads to (same order), the link weights and the last search's results.
/// Owned by its level's vertex array; main thread.
struct GraphVertex_Z {
    static constexpr uint32_t kMaxLinks = 255;   ///< the stored link count is 8 bits
    static constexpr float kFar = 1e10f;         ///< search distance of a vertex not reached

    uint32_t flags = 0;          ///< tested by the searches' exclusion mask
    uint32_t initialFlags = 0;   ///< what flags returns to when the world resets
    uint16_t number = 0xFFFF;
    KeywordText text;            ///< separators already converted; empty when none
    std::vector<GraphEdge*> edges;
    std::vector<GraphVertex_Z*> neighbours;
    /// Forward weight of each link, then the reverse weight of each link; empty when none.
    std::vector<float> weights;
    Vec3f position;
    float searchDistance = kFar;
    int32_t searchSlot = -1;

    uint32_t LinkCount() const { return static_cast<uint32_t>(edges.size()); }
};

/// Registers edge with vertex: the edge joins its links and the edge's other end its neighbours.
/// An edge that is none or already linked is ignored (true); a vertex already holding 255 links
/// refuses it (false) and stays unchanged.
bool GraphVertex_AddLink(GraphEdge* edge, GraphVertex_Z& vertex);

/// Copies flags, number, links and position: the copy lists the same edges and neighbours in
/// arrays of its own, has no weights and keeps its own text. Returns destination.
GraphVertex_Z& GraphVertex_Copy(GraphVertex_Z& destination, const GraphVertex_Z& source);

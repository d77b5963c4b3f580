/*
 * Computes the shortest distance from one start vertex to the others with Dijkstra's algorithm and
 * leaves the results in the vertices themselves. A search for the same start and direction as the
 * last one returns at once and keeps those results.
 */
#include "engine/world/GraphLevel_Z.h"

#include <vector>

namespace {

constexpr float kExcluded = -1.0f;   // below every path length: never improved, so never passed through

bool IsExcluded(const GraphVertex_Z& v, const GraphSearchRequest& r)
{
    return (v.flags & r.excludeMask) != 0 || (r.vertexFilter != nullptr && !r.vertexFilter(v));
}

// The open entry with the smallest distance below kFar, the first on ties; -1 when none.
int32_t NextOpen(const std::vector<GraphVertex_Z*>& open)
{
    int32_t best = -1;
    float bestDistance = GraphVertex_Z::kFar;
    for (size_t i = 0; i < open.size(); ++i) {
        if (open[i]->searchDistance < bestDistance) {
            bestDistance = open[i]->searchDistance;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

} // namespace

void GraphLevel_Z::FindShortestDistances(const GraphSearchRequest& r)
{
    // The mask, the filters and the weights are not compared, so a caller that changed any of them
    // must set recompute.
    if (r.start == lastSearchStart && r.reverse == lastSearchReverse && !r.recompute)
        return;
    lastSearchStart = r.start;
    lastSearchReverse = r.reverse;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        vertices[i].searchSlot = -1;
        vertices[i].searchDistance = IsExcluded(vertices[i], r) ? kExcluded : GraphVertex_Z::kFar;
    }
    if (r.start == nullptr)
        return;
    // The open list grows as needed: a fixed list would drop vertices of a wide front.
    std::vector<GraphVertex_Z*> open;
    open.reserve(64);
    // Set after the reset, so the search leaves from the start even when the request excludes it.
    r.start->searchDistance = 0.0f;
    r.start->searchSlot = 0;
    open.push_back(r.start);
    int32_t at = 0;
    while (at >= 0) {
        GraphVertex_Z& c = *open[static_cast<size_t>(at)];
        // The last entry fills the gap, which is cheap and harmless because NextOpen scans the
        // whole list.
        open[static_cast<size_t>(at)] = open.back();
        open.pop_back();
        const uint32_t links = c.LinkCount();
        // Without a full set of weights each link costs 1. With 3 links, the reverse weight of
        // link 1 is weights[4].
        const bool weighted = c.weights.size() >= 2 * static_cast<size_t>(links);
        for (uint32_t k = 0; k < links; ++k) {
            if (r.linkFilter != nullptr && !r.linkFilter(*c.edges[k]))
                continue;
            GraphVertex_Z* n = c.neighbours[k];
            if (n == nullptr)
                continue;
            const float weight = weighted ? c.weights[r.reverse ? links + k : k] : 1.0f;
            const float d = c.searchDistance + weight;
            if (d < n->searchDistance) {
                n->searchDistance = d;
                // Only the sign matters: a slot stays set after its vertex leaves the list, so no
                // vertex is opened twice. This requires weights that are not negative.
                if (n->searchSlot < 0) {
                    n->searchSlot = static_cast<int32_t>(open.size());
                    open.push_back(n);
                }
            }
        }
        at = NextOpen(open);
    }
    // Callers then see an excluded vertex as one not reached.
    for (uint32_t i = 0; i < vertexCount; ++i)
        if (vertices[i].searchDistance == kExcluded)
            vertices[i].searchDistance = GraphVertex_Z::kFar;
}

float GraphLevel_Z::GetSearchDistance(const GraphSearchRequest& r)
{
    if (r.start == nullptr)
        return GraphVertex_Z::kFar;
    FindShortestDistances(r);
    return r.start->searchDistance;
}

#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>
#include <vector>

/// A route over the road graph, owned by its user and filled by RoadGraph. The listed roads lie
/// between the start road and the destination road in travel order; neither end road is listed.
struct RoadRoute {
    uint8_t valid = 0;                 ///< 1 while the route holds a result
    std::vector<int32_t> roads;
    int32_t costFunction = -1;
    Vec2f startPosition;
    Vec2f destinationPosition;
    int32_t startRoad = -1;
    int32_t startSegment = -1;
    Vec2f startPoint;
    uint8_t startDirection = 0;        ///< 1: the route leaves the start road through its end
    int32_t destinationRoad = -1;
    int32_t destinationSegment = -1;
    Vec2f destinationPoint;
    uint8_t destinationDirection = 0;  ///< 1: the route enters the destination road through its end
    float cost = 0.0f;

    /// Takes every field of from, the road list included.
    void Copy(const RoadRoute& from) { *this = from; }

    /// No result any more; the list keeps its storage for the next search.
    void Clear()
    {
        valid = 0;
        roads.clear();
    }
};

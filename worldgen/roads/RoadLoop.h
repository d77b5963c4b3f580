#pragma once

#include "engine/maths/Vec2f.h"

#include <array>
#include <cstdint>

/// A closed chain of roads found by RoadGraph::FindLoop (or the VAV roads of an area): the road
/// indices in travel order and their total length (the default cost, the sum of road lengths).
struct RoadLoop {
    static constexpr int32_t kMaxRoads = 256;

    uint16_t count = 0;
    std::array<int32_t, kMaxRoads> roads{};
    float length = 0.0f;
};

/// A place on a RoadLoop given by a distance along it, placed by RoadGraph::SetLoopCursor: the
/// current road of the loop, the distances at which the current segment starts and ends, its unit
/// direction (along the loop's order) and its start point. direction 1 moves along the loop's
/// order, -1 against it. Owned by its user (traffic, race generation).
struct LoopCursor {
    const RoadLoop* loop = nullptr;
    int32_t direction = 1;
    float distance = 0.0f;
    int32_t roadIndex = 0;
    float segmentStart = 0.0f;
    float segmentEnd = 0.0f;
    Vec2f segmentDirection;
    Vec2f segmentPoint;

    /// The point at the cursor's distance.
    Vec2f Position() const { return segmentPoint + segmentDirection * (distance - segmentStart); }
    /// The unit direction of travel: the segment's, reversed when the cursor runs against the loop.
    Vec2f Heading() const { return direction >= 0 ? segmentDirection : -segmentDirection; }
};

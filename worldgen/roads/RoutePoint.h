#pragma once

#include <cstdint>

/// One point of a route as RoadGraph::GetRoutePoints lists it: the road's type, the road index in
/// bits 0-19 with the point index in bits 20-31, and the point in world units.
struct RoutePoint {
    static constexpr uint32_t kRoadMask = 0xFFFFFu;
    static constexpr uint32_t kPointShift = 20;

    int32_t type = 0;
    int32_t roadAndPoint = 0;
    float x = 0.0f;
    float z = 0.0f;

    int32_t Road() const { return static_cast<int32_t>(static_cast<uint32_t>(roadAndPoint) & kRoadMask); }
    int32_t Point() const { return static_cast<int32_t>(static_cast<uint32_t>(roadAndPoint) >> kPointShift); }
};

#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>

struct RoadRoute;

/// A place on a route, moved by RoadGraph as its owner (an AI driver, traffic) follows the route.
/// routeIndex counts the route's roads: 0 on the start road, k on the k-th listed road, and the
/// list's length n also on the destination road once the cursor has stepped onto it. pointIndex
/// is a point of the current road; the cursor lies on the segment that starts there (the last
/// segment when it names the road's last point). direction is the travel direction on the road
/// (1 = in point order). Owned by its user; stale once the store's roads change.
struct RouteCursor {
    const RoadRoute* route = nullptr;
    int32_t routeIndex = 0;
    int32_t road = -1;
    int32_t pointIndex = 0;
    Vec2f position;
    int32_t direction = 1;
};

#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>

struct RoadRoute;

/// One route request of the GPS: the points to join, the cost profile to search with and the
/// route found. Owned by GPSMgr_G's request list (a free slot has no route); main thread.
struct RouteRequest {
    static constexpr int32_t kMaxPoints = 128;
    /// Where a new request's points wait until their owner sets them.
    static constexpr float kUnset = 10000000000.0f;

    /// Bits of the state word.
    static constexpr uint16_t kFound = 1;      ///< the last search found a route
    static constexpr uint16_t kActive = 2;     ///< the manager advances the request
    static constexpr uint16_t kFresh = 4;      ///< a result the owner has not taken yet
    static constexpr uint16_t kMoved = 8;      ///< re-anchor the route at the new start
    static constexpr uint16_t kChanged = 16;   ///< search again from scratch

    uint16_t pointCount = 0;
    uint16_t state = 0;
    RoadRoute* route = nullptr;
    int32_t profile = -1;
    int32_t variant = -1;
    /// Point 0 the start, point 1 the destination; a multi-point request's points in travel order.
    Vec2f points[kMaxPoints];
};

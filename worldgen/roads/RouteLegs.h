#pragma once

#include "worldgen/roads/RoadRoute.h"
#include "worldgen/roads/RouteCursor.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cstdint>

/// The roads of a route in travel order, numbered as legs: leg 0 the start road, legs 1 to n the
/// listed roads, leg n + 1 the destination road. A route whose start and destination lie on one
/// road has leg 0 only, which is then also its destination leg. The helper of the route-following
/// operations of RoadGraph; it only reads the route and the store.
class RouteLegs {
public:
    RouteLegs(const StockRoads& store, const RoadRoute& route) : store(store), route(route) {}

    int32_t Listed() const { return static_cast<int32_t>(route.roads.size()); }
    bool OneRoad() const { return route.roads.empty() && route.startRoad == route.destinationRoad; }
    int32_t Count() const { return OneRoad() ? 1 : Listed() + 2; }
    bool IsLast(int32_t leg) const { return leg == Count() - 1; }

    int32_t Road(int32_t leg) const
    {
        if (leg == 0)
            return route.startRoad;
        if (leg <= Listed())
            return route.roads[static_cast<size_t>(leg - 1)];
        return route.destinationRoad;
    }

    /// 1 when the leg is travelled in point order. A listed road runs toward the road after it.
    int32_t Direction(int32_t leg) const
    {
        if (leg == 0)
            return route.startDirection;
        if (IsLast(leg))
            return 1 - route.destinationDirection;
        return store.IsJoinedAtEnd(Road(leg + 1), Road(leg)) ? 1 : 0;
    }

    /// The cursor's number of a leg: the destination leg shares n with the last listed road.
    int32_t RouteIndex(int32_t leg) const { return std::min(leg, Listed()); }

    /// The leg a cursor stands on, told apart from the last listed road by its road.
    int32_t LegOf(const RouteCursor& cursor) const
    {
        if (!OneRoad() && cursor.routeIndex == Listed() && cursor.road == route.destinationRoad
            && (Listed() > 0 || cursor.road != route.startRoad))
            return Listed() + 1;
        return cursor.routeIndex;
    }

    /// The first point of the segment that holds a point index, for roads of two points or more.
    int32_t SegmentOf(int32_t leg, int32_t pointIndex) const
    {
        return std::clamp(pointIndex, 0, std::max(store.Road(Road(leg)).Count() - 2, 0));
    }

private:
    const StockRoads& store;
    const RoadRoute& route;
};

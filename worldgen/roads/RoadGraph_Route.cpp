/*
 * Starts a route between two positions and keeps it current as the traveller moves. FindRoute
 * snaps the destination to a road and hands over to UpdateRoute, which snaps the start, searches
 * if needed and clears the route on failure. Unforced updates go through MoveAlongRoute, which
 * tries the current road, then the next road of the route, then the nearest road overall; only
 * that last snap, landing on another road, asks for a new search. The roads list holds just the
 * roads between the start road and the destination road.
 */
#include "worldgen/roads/RoadGraph.h"

#include "worldgen/roads/StockRoads.h"

namespace {

// Squared distance within which a moving start stays on its road.
constexpr float kStayOnRoad = 25.0f;

/// Squared distance from point to road within maxDistance, or -1 when nothing is that near.
float DistanceWithin(const StockRoads& roads, int32_t road, const Vec2f& point, RoadPosition& out, float maxDistance)
{
    int32_t segment = -1;
    Vec2f nearest;
    const float d = roads.DistanceToRoad(road, point, segment, nearest, maxDistance);
    // The limit is squared because d is a squared distance; out keeps its old values on this exit.
    if (d < 0.0f || segment < 0 || d >= maxDistance * maxDistance)
        return -1.0f;
    out.road = road;
    out.segment = segment;
    out.point = nearest;
    return d;
}

} // namespace

void RoadGraph::DirectionsOnOneRoad(RoadRoute& route) const
{
    bool ahead = route.destinationSegment > route.startSegment;
    const bool hasSegment = route.startSegment >= 0 && route.startSegment + 1 < store->Road(route.startRoad).Count();
    // Within one segment the indices cannot order the two points, so the sign of their offset
    // along the segment decides.
    if (route.destinationSegment == route.startSegment && hasSegment) {
        const Vec2f along = store->GetPointDelta(route.startRoad, route.startSegment, route.startSegment + 1);
        ahead = Vec2f::Dot(route.destinationPoint - route.startPoint, along) > 0.0f;
    }
    // The values are opposites: startDirection 1 travels toward the last point,
    // destinationDirection 1 enters by the last point. Going from segment 2 to segment 5 gives 1
    // and 0.
    route.startDirection = ahead ? 1 : 0;
    route.destinationDirection = ahead ? 0 : 1;
}

bool RoadGraph::FindRoute(RoadRoute& route, int32_t function, const Vec2f& start, const Vec2f& destination)
{
    route.costFunction = function;
    route.startPosition = start;
    route.destinationPosition = destination;
    route.roads.clear();
    // Must be set before UpdateRoute runs, which refuses a route that is not valid.
    route.valid = 1;
    RoadPosition at;
    if (store == nullptr || store->FindNearestRoad(destination, at, kSnapDistance) < 0.0f) {
        route.Clear();
        return false;
    }
    route.destinationRoad = at.road;
    route.destinationSegment = at.segment;
    route.destinationPoint = at.point;
    return UpdateRoute(route, start, true);
}

bool RoadGraph::MoveAlongRoute(RoadRoute& route, const Vec2f& position, bool& changed)
{
    RoadPosition here;
    here.road = route.startRoad;
    here.segment = route.startSegment;
    float d = store->ProjectNearSegment(route.startRoad, here.segment, position, here.point);
    if (d < 0.0f) {
        here.segment = route.startSegment;
        d = DistanceWithin(*store, route.startRoad, position, here, kSnapDistance);
    }
    if (d >= 0.0f && d < kStayOnRoad)
        return true;
    if (d != kStayOnRoad) {
        const int32_t next = route.roads.empty() ? route.destinationRoad : route.roads.front();
        RoadPosition there;
        const float dn = DistanceWithin(*store, next, position, there, kSnapDistance);
        // The next road wins only when the current one is out of reach or farther away.
        if (dn >= 0.0f && (d < 0.0f || dn < d)) {
            route.startRoad = there.road;
            route.startSegment = there.segment;
            route.startPoint = there.point;
            if (route.roads.empty()) {
                DirectionsOnOneRoad(route);
            } else {
                // The road just reached becomes the start road, so it leaves the list, and the new
                // front tells which end to head for.
                route.roads.erase(route.roads.begin());
                const int32_t first = route.roads.empty() ? route.destinationRoad : route.roads.front();
                route.startDirection = store->IsJoinedAtEnd(first, route.startRoad) ? 1 : 0;
            }
            d = dn;
        }
    }
    if (d >= 0.0f && d < kStayOnRoad)
        return true;
    RoadPosition snapped;
    if (store->FindNearestRoad(position, snapped, kSnapDistance) < 0.0f)
        return false;
    // Compared with the start road as possibly advanced above, so stepping onto the next road
    // alone does not trigger a search.
    if (snapped.road != route.startRoad)
        changed = true;
    route.startRoad = snapped.road;
    route.startSegment = snapped.segment;
    route.startPoint = snapped.point;
    return true;
}

bool RoadGraph::UpdateRoute(RoadRoute& route, const Vec2f& position, bool forced)
{
    if (route.valid == 0 || store == nullptr)
        return false;
    route.startPosition = position;
    bool changed = forced;
    if (forced) {
        RoadPosition at;
        if (store->FindNearestRoad(position, at, kSnapDistance) < 0.0f) {
            route.Clear();
            return false;
        }
        route.startRoad = at.road;
        route.startSegment = at.segment;
        route.startPoint = at.point;
    } else if (!MoveAlongRoute(route, position, changed)) {
        route.Clear();
        return false;
    }
    if (route.startRoad == route.destinationRoad) {
        route.roads.clear();
        DirectionsOnOneRoad(route);
        return true;
    }
    if (changed && !SearchRoute(route)) {
        route.Clear();
        return false;
    }
    return true;
}

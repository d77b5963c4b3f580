/*
 * Prices routes and builds them from waypoints or from a given list of roads. RouteCostMeter
 * splits a route into the rest of the start road, the listed roads in full and the first part of
 * the destination road, and asks a cost callback for each run of points. Both GetRouteCost
 * overloads check the route first and then use the meter, with a registered function or a bare
 * callback. FindRouteThroughPoints searches one leg per pair of neighbouring points and has
 * AppendRouteLeg join them into a single route.
 */
#include "worldgen/roads/RoadGraph.h"

#include "worldgen/roads/RouteLegs.h"
#include "worldgen/roads/StockRoads.h"

#include <cmath>

namespace {

// A waypoint closer than this to the end of its road adds that road to nothing.
constexpr float kThroughPointSlack = 2.0f;

/// Where p projects on the segment a-b, 0 at a and 1 at b (not clamped); 0 on a segment of no length.
float SegmentFraction(const Vec2f& a, const Vec2f& b, const Vec2f& p)
{
    const Vec2f ab = b - a;
    const float lengthSq = ab.LengthSq();
    // With a at (0,0), b at (10,0) and p at (4,3) this is 40 / 100 = 0.4. The length test avoids
    // dividing by zero when both points coincide.
    return lengthSq > 0.0f ? Vec2f::Dot(ab, p - a) / lengthSq : 0.0f;
}

/// A cost function bound to a store: whole polylines, and parts of one segment.
struct RouteCostMeter {
    const StockRoads& store;
    RoadCostCallback callback;
    uint32_t userKey;

    // Cost of the run of count points that begins at index first; the indices ascend whichever way
    // the run is travelled, and direction alone tells the callback which way that is. A run of a
    // single point costs nothing, which lets callers pass an empty remainder.
    float Points(int32_t road, int32_t first, int32_t count, int32_t direction) const
    {
        if (count < 2)
            return 0.0f;
        return callback(store, road, first, count, store.Road(road).Type(), direction, userKey);
    }
    float Whole(int32_t road, int32_t direction) const { return Points(road, 0, store.Road(road).Count(), direction); }
    /// The fraction of segment s at which p projects.
    float Fraction(int32_t road, int32_t s, const Vec2f& p) const
    {
        return SegmentFraction(store.GetPoint(road, s), store.GetPoint(road, s + 1), p);
    }

    /// From the point p on segment s to the road's end in the travel direction.
    float ToExit(int32_t road, int32_t s, const Vec2f& p, int32_t direction) const
    {
        const int32_t count = store.Road(road).Count();
        if (s < 0 || s + 1 >= count)
            return 0.0f;
        // The callback prices the whole segment and the result is scaled by the part travelled. On
        // a road of 4 points with s = 1 and t = 0.25, direction 1 pays 0.75 of segment 1 plus
        // points 2 to 3, and direction 0 pays 0.25 of it plus points 0 to 1.
        const float segment = Points(road, s, 2, direction);
        const float t = Fraction(road, s, p);
        if (direction == 1)
            return segment * (1.0f - t) + Points(road, s + 1, count - (s + 1), 1);
        return segment * t + Points(road, 0, s + 1, 0);
    }

    /// From the road's entry end in the travel direction to the point p on segment s.
    float FromEntry(int32_t road, int32_t s, const Vec2f& p, int32_t direction) const
    {
        const int32_t count = store.Road(road).Count();
        if (s < 0 || s + 1 >= count)
            return 0.0f;
        // Mirror of ToExit: for the same point and direction the two parts of the segment add up
        // to the whole segment.
        const float segment = Points(road, s, 2, direction);
        const float t = Fraction(road, s, p);
        if (direction == 1)
            return Points(road, 0, s + 1, 1) + segment * t;
        return Points(road, s + 1, count - (s + 1), 0) + segment * (1.0f - t);
    }

    // Cost between two positions on the same road. With different segments their order sets the
    // direction; startDirection counts only when both positions share a segment.
    float OnOneRoad(const RoadRoute& route) const
    {
        const int32_t road = route.startRoad;
        const int32_t s = route.startSegment;
        const int32_t d = route.destinationSegment;
        if (s < 0 || d < 0 || s + 1 >= store.Road(road).Count() || d + 1 >= store.Road(road).Count())
            return 0.0f;
        if (s == d) {
            const float span = Fraction(road, d, route.destinationPoint) - Fraction(road, s, route.startPoint);
            return Points(road, s, 2, route.startDirection) * std::fabs(span);
        }
        // From segment 1 to segment 4 this pays the rest of segment 1, points 2 to 4 in full, and
        // the first part of segment 4. For neighbouring segments the middle run has one point and
        // costs 0.
        if (s < d) {
            return Points(road, s, 2, 1) * (1.0f - Fraction(road, s, route.startPoint)) + Points(road, s + 1, d - s, 1)
                   + Points(road, d, 2, 1) * Fraction(road, d, route.destinationPoint);
        }
        // The same split travelled backwards: from segment 4 to segment 1 the middle run is again
        // points 2 to 4, priced with direction 0.
        return Points(road, s, 2, 0) * Fraction(road, s, route.startPoint) + Points(road, d + 1, s - d, 0)
               + Points(road, d, 2, 0) * (1.0f - Fraction(road, d, route.destinationPoint));
    }

    float Route(const StockRoads& roads, const RoadRoute& route) const
    {
        const RouteLegs legs(roads, route);
        if (legs.OneRoad())
            return OnOneRoad(route);
        float cost = ToExit(route.startRoad, route.startSegment, route.startPoint, route.startDirection);
        // Leg 0 is the start road and the last leg the destination road; both are priced in part,
        // so only the listed roads between them count in full.
        for (int32_t leg = 1; leg <= legs.Listed(); ++leg)
            cost += Whole(legs.Road(leg), legs.Direction(leg));
        const int32_t last = legs.Count() - 1;
        return cost + FromEntry(route.destinationRoad, route.destinationSegment, route.destinationPoint,
                                legs.Direction(last));
    }
};

// Checks every road number the meter will look up. Segments are not checked here, because the
// meter gives a part with a segment out of range a cost of 0.
bool RouteIsUsable(const StockRoads* store, const RoadRoute& route)
{
    if (store == nullptr || route.valid == 0)
        return false;
    const int32_t n = store->GetNbItems();
    const auto inStore = [n](int32_t road) { return road >= 0 && road < n; };
    if (!inStore(route.startRoad) || !inStore(route.destinationRoad))
        return false;
    for (int32_t road : route.roads) {
        if (!inStore(road))
            return false;
    }
    return true;
}

/// The road the list ends with, the start road while it is empty.
int32_t LastRouteRoad(const RoadRoute& route)
{
    return route.roads.empty() ? route.startRoad : route.roads.back();
}

/// Appends leg to route, as the next part of a route through points.
void AppendRouteLeg(const StockRoads& store, RoadRoute& route, const RoadRoute& leg)
{
    // The destination road joins the list unless the destination sits at the end by which the route
    // enters it; the next leg's start road likewise unless its start sits at the end it leaves by.
    const int32_t destinationEntry = route.destinationDirection == 1 ? 1 : 0;
    // For a route 1, [2], 3 joined to a leg 3, [4], 5 at a waypoint in the middle of road 3, this
    // adds 3, the start road test then skips it as already last, and the loop adds 4: the list
    // becomes [2, 3, 4] with destination 5.
    if (route.destinationRoad != LastRouteRoad(route)
        && (route.destinationPoint - store.GetEndPoint(route.destinationRoad, destinationEntry)).Length()
               > kThroughPointSlack)
        route.roads.push_back(route.destinationRoad);
    const int32_t startExit = leg.startDirection == 1 ? 1 : 0;
    if (leg.startRoad != LastRouteRoad(route)
        && (leg.startPoint - store.GetEndPoint(leg.startRoad, startExit)).Length() > kThroughPointSlack)
        route.roads.push_back(leg.startRoad);
    for (int32_t road : leg.roads) {
        if (road != LastRouteRoad(route))
            route.roads.push_back(road);
    }
    // Overwritten only after the list has grown, since the tests above need the old destination.
    // The start fields stay those of the first leg.
    route.destinationPosition = leg.destinationPosition;
    route.destinationRoad = leg.destinationRoad;
    route.destinationSegment = leg.destinationSegment;
    route.destinationPoint = leg.destinationPoint;
    route.destinationDirection = leg.destinationDirection;
    route.cost += leg.cost;
}

} // namespace

bool RoadGraph::FindRouteThroughPoints(const Vec2f* points, int32_t n, int32_t function, RoadRoute& route)
{
    if (n < 2 || points == nullptr)
        return false;
    if (!FindRoute(route, function, points[0], points[1]))
        return false;
    RoadRoute leg;
    for (int32_t i = 2; i < n; ++i) {
        // Each leg begins at the waypoint where the previous one ended. If a later leg fails,
        // route still holds the legs joined so far, so callers must heed the return value.
        if (!FindRoute(leg, function, points[i - 1], points[i]))
            return false;
        AppendRouteLeg(*store, route, leg);
    }
    return true;
}

// Builds a route along roads given in travel order, without a search. Everything is checked before
// the first write, so a false return leaves route untouched.
bool RoadGraph::MakeRouteFromRoads(RoadRoute& route, const int32_t* roads, int32_t n, const Vec2f& start,
                                   const Vec2f& end) const
{
    if (store == nullptr || roads == nullptr || n < 1)
        return false;
    for (int32_t i = 0; i < n; ++i) {
        if (roads[i] < 0 || roads[i] >= store->GetNbItems())
            return false;
    }
    RoadPosition from{roads[0], -1, {}};
    RoadPosition to{roads[n - 1], -1, {}};
    if (store->DistanceToRoad(from.road, start, from.segment, from.point, kSnapDistance) < 0.0f || from.segment < 0
        || store->DistanceToRoad(to.road, end, to.segment, to.point, kSnapDistance) < 0.0f || to.segment < 0)
        return false;
    route.valid = 1;
    route.costFunction = defaultFunction;
    route.startPosition = start;
    route.destinationPosition = end;
    route.startRoad = from.road;
    route.startSegment = from.segment;
    route.startPoint = from.point;
    route.destinationRoad = to.road;
    route.destinationSegment = to.segment;
    route.destinationPoint = to.point;
    // Only the inner roads are listed: {7, 8, 9} gives [8], and one or two roads give an empty
    // list.
    route.roads.assign(roads + (n > 1 ? 1 : 0), roads + (n > 1 ? n - 1 : 0));
    // The cost is not worked out here; GetRouteCost can price the finished route.
    route.cost = 0.0f;
    if (n == 1) {
        DirectionsOnOneRoad(route);
    } else {
        // Each direction comes from the neighbouring road: 1 when that neighbour is joined at the
        // last point of the start or destination road.
        route.startDirection = store->IsJoinedAtEnd(roads[1], roads[0]) ? 1 : 0;
        route.destinationDirection = store->IsJoinedAtEnd(roads[n - 2], roads[n - 1]) ? 1 : 0;
    }
    return true;
}

// Returns -1 for a route that cannot be priced, and also for a function slot without references.
float RoadGraph::GetRouteCost(const RoadRoute& route, int32_t function) const
{
    if (function < 0 || function >= static_cast<int32_t>(functions.size())
        || functions[static_cast<size_t>(function)].references <= 0)
        return -1.0f;
    const CostFunction& f = functions[static_cast<size_t>(function)];
    if (!RouteIsUsable(store, route))
        return -1.0f;
    return RouteCostMeter{*store, f.callback, f.userKey}.Route(*store, route);
}

float RoadGraph::GetRouteCost(const RoadRoute& route, RoadCostCallback callback) const
{
    if (callback == nullptr || !RouteIsUsable(store, route))
        return -1.0f;
    // A bare callback has no registered key, so it is handed 0.
    return RouteCostMeter{*store, callback, 0}.Route(*store, route);
}

/*
 * Places a cursor on a route, moves it, clamps it and cuts the route at it. Apart from
 * BeginRouteCursor, the public methods first check the cursor with CursorIsUsable, then view the
 * route through RouteLegs, where start road, listed roads and destination road are legs numbered
 * in travel order. A result goes back into the cursor as route index, road, point index, position
 * and direction, which must change together. The cursor points at its route rather than owning it,
 * so the route must outlive it. None of this touches the graph's search arrays.
 */
#include "worldgen/roads/RoadGraph.h"

#include "worldgen/roads/RouteLegs.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>

namespace {

/// The two ends of segment s of road (one point twice on a road of one point).
void CursorSegmentEnds(const StockRoads& store, int32_t road, int32_t s, Vec2f& a, Vec2f& b)
{
    a = store.GetPoint(road, s);
    // The fallback also covers the last point of a longer road: with 5 points, s = 4 gives b = a,
    // a segment of no length.
    b = store.Road(road).Count() > s + 1 ? store.GetPoint(road, s + 1) : a;
}

/// Squared distance from p to the segment a-b, with the nearest point.
float CursorPointToSegment(const Vec2f& p, const Vec2f& a, const Vec2f& b, Vec2f& nearest)
{
    const Vec2f ab = b - a;
    const float lengthSq = ab.LengthSq();
    // Clamping keeps the nearest point between the ends, and the length test avoids dividing by
    // zero when a equals b. For a = (0, 0), b = (10, 0), p = (14, 3), 140 / 100 = 1.4 becomes 1,
    // so b is nearest at a squared distance of 25.
    const float t = lengthSq > 0.0f ? std::clamp(Vec2f::Dot(ab, p - a) / lengthSq, 0.0f, 1.0f) : 0.0f;
    nearest = a + ab * t;
    return (p - nearest).LengthSq();
}

/// Moves (leg, segment) one segment along the route, ahead in travel order or back; false at the
/// route's first or last segment.
bool StepRouteSegment(const StockRoads& store, const RouteLegs& legs, int32_t& leg, int32_t& segment, bool ahead)
{
    // True when the point index grows with this step: ahead on a road travelled in point order, or
    // back on one travelled against it.
    const bool up = (legs.Direction(leg) == 1) == ahead;
    // A road of n points has segments 0 to n - 2; a road of one point still counts as segment 0.
    const int32_t last = std::max(store.Road(legs.Road(leg)).Count() - 2, 0);
    if (up && segment < last) {
        ++segment;
        return true;
    }
    if (!up && segment > 0) {
        --segment;
        return true;
    }
    // The road is used up, so the walk crosses to the neighbouring leg. At either end of the route
    // leg and segment stay as they were, so the caller can still use them.
    const int32_t next = leg + (ahead ? 1 : -1);
    if (next < 0 || next >= legs.Count())
        return false;
    leg = next;
    // The next road may run the other way, so the side it is entered from is worked out afresh:
    // with 5 points it starts at segment 0 when the index grows, at segment 3 when it falls.
    const bool nextUp = (legs.Direction(leg) == 1) == ahead;
    segment = nextUp ? 0 : std::max(store.Road(legs.Road(leg)).Count() - 2, 0);
    return true;
}

// Checks the road numbers against the bound store before they are used as indices. The route index
// may equal the size of the road list, one past the last listed road.
bool CursorIsUsable(const StockRoads* store, const RouteCursor& cursor)
{
    if (store == nullptr || cursor.route == nullptr || cursor.route->valid == 0)
        return false;
    const RoadRoute& route = *cursor.route;
    const int32_t n = store->GetNbItems();
    if (route.startRoad < 0 || route.startRoad >= n || route.destinationRoad < 0 || route.destinationRoad >= n)
        return false;
    return std::all_of(route.roads.begin(), route.roads.end(), [n](int32_t road) { return road >= 0 && road < n; })
           && cursor.road >= 0 && cursor.road < n && cursor.routeIndex >= 0
           && cursor.routeIndex <= static_cast<int32_t>(route.roads.size());
}

} // namespace

RouteCursor RoadGraph::BeginRouteCursor(const RoadRoute& route) const
{
    RouteCursor cursor;
    cursor.route = &route;
    cursor.routeIndex = 0;
    cursor.road = route.startRoad;
    // A negative start segment is taken as 0, as ClampCursorToRoute does.
    cursor.pointIndex = std::max(route.startSegment, 0);
    cursor.position = route.startPoint;
    cursor.direction = route.startDirection;
    return cursor;
}

bool RoadGraph::StepCursorRoad(RouteCursor& cursor, bool forward) const
{
    if (!CursorIsUsable(store, cursor))
        return false;
    const RouteLegs legs(*store, *cursor.route);
    const int32_t leg = legs.LegOf(cursor) + (forward ? 1 : -1);
    if (leg < 0 || leg >= legs.Count())
        return false;
    const int32_t road = legs.Road(leg);
    // Stepping back onto a road travelled in point order lands on the point where the route leaves
    // it: with 5 points, index 4.
    const int32_t direction = legs.Direction(leg);
    // The road is entered at point 0 when the step runs in its point order, else at its last point.
    const int32_t entry = forward == (direction == 1) ? 0 : store->Road(road).Count() - 1;
    cursor.routeIndex = legs.RouteIndex(leg);
    cursor.road = road;
    cursor.pointIndex = entry;
    cursor.position = store->GetPoint(road, entry);
    cursor.direction = direction;
    return true;
}

void RoadGraph::ProjectOnRouteNear(RouteCursor& cursor, const Vec2f& point, int32_t pointsBack,
                                   int32_t pointsAhead) const
{
    if (!CursorIsUsable(store, cursor))
        return;
    const RouteLegs legs(*store, *cursor.route);
    const int32_t startLeg = legs.LegOf(cursor);
    if (startLeg >= legs.Count())
        return;
    // The window starts up to pointsBack segments behind the cursor and is then scanned ahead. If
    // the route's start cuts the walk back short, the scan keeps its full count and reaches
    // farther ahead: 4 back and 6 ahead are 11 segments even when just 1 lies behind.
    int32_t leg = startLeg;
    int32_t segment = legs.SegmentOf(leg, cursor.pointIndex);
    for (int32_t k = 0; k < pointsBack && StepRouteSegment(*store, legs, leg, segment, false); ++k) {
    }
    float best = -1.0f;
    int32_t bestLeg = -1;
    int32_t bestSegment = 0;
    Vec2f bestPoint;
    for (int32_t k = 0; k <= pointsBack + pointsAhead; ++k) {
        Vec2f a;
        Vec2f b;
        Vec2f nearest;
        CursorSegmentEnds(*store, legs.Road(leg), segment, a, b);
        const float d = CursorPointToSegment(point, a, b, nearest);
        // The first segment is taken unconditionally; after that a tie keeps the one earlier in
        // travel order, as at a point shared by two segments.
        if (bestLeg < 0 || d < best) {
            best = d;
            bestLeg = leg;
            bestSegment = segment;
            bestPoint = nearest;
        }
        if (!StepRouteSegment(*store, legs, leg, segment, true))
            break;
    }
    // Whole segments were searched, so on the start or destination road the result can lie outside
    // the route's exact end points; ClampCursorToRoute pulls it back.
    cursor.routeIndex = legs.RouteIndex(bestLeg);
    cursor.road = legs.Road(bestLeg);
    cursor.pointIndex = bestSegment;
    cursor.position = bestPoint;
    cursor.direction = legs.Direction(bestLeg);
}

bool RoadGraph::ResnapCursor(RouteCursor& cursor, const Vec2f& point, float distance) const
{
    if (!CursorIsUsable(store, cursor))
        return false;
    const RoadRoute& route = *cursor.route;
    const RouteLegs legs(*store, route);
    // The start road, the destination road, then the listed roads; a nearer find shrinks the reach.
    std::vector<int32_t> order{0};
    if (legs.Count() > 1)
        order.push_back(legs.Count() - 1);
    for (int32_t leg = 1; leg <= legs.Listed(); ++leg)
        order.push_back(leg);
    int32_t foundLeg = -1;
    int32_t foundPoint = -1;
    float best = 0.0f;
    for (int32_t leg : order) {
        int32_t index = -1;
        const float d = store->NearestPointIndex(legs.Road(leg), point, index, distance);
        // A negative result counts as no find. On a tie the earlier leg in the order wins, so the
        // start road comes before the others.
        if (d < 0.0f || (foundLeg >= 0 && d >= best))
            continue;
        best = d;
        foundLeg = leg;
        foundPoint = index;
        // The find is a squared distance while the reach is a plain one: 2500 shrinks the reach to
        // 50.
        distance = SqrtF(d);
    }
    if (foundLeg < 0)
        return false;
    cursor.routeIndex = legs.RouteIndex(foundLeg);
    cursor.road = legs.Road(foundLeg);
    cursor.pointIndex = foundPoint;
    cursor.position = store->GetPoint(cursor.road, foundPoint);
    cursor.direction = legs.Direction(foundLeg);
    return true;
}

int32_t RoadGraph::ClampCursorToRoute(RouteCursor& cursor) const
{
    if (!CursorIsUsable(store, cursor))
        return 0;
    const RoadRoute& route = *cursor.route;
    const RouteLegs legs(*store, route);
    const int32_t leg = legs.LegOf(cursor);
    if (leg >= legs.Count())
        return 0;
    const int32_t segment = legs.SegmentOf(leg, cursor.pointIndex);
    const int32_t direction = legs.Direction(leg);
    const int32_t road = legs.Road(leg);
    // The cursor's and mark's squared distances from the travel-first point of the segment.
    const auto fromSegmentStart = [&](const Vec2f& target, float& cursorDistance, float& markDistance) {
        Vec2f a;
        Vec2f b;
        CursorSegmentEnds(*store, road, segment, a, b);
        // Travel against point order enters the segment at b, so distances are measured from
        // there. Comparing squares gives the same order as comparing distances.
        const Vec2f first = direction == 1 ? a : b;
        cursorDistance = (cursor.position - first).LengthSq();
        markDistance = (target - first).LengthSq();
    };
    float here = 0.0f;
    float mark = 0.0f;
    if (leg == 0 && road == route.startRoad) {
        const int32_t s = std::max(route.startSegment, 0);
        fromSegmentStart(route.startPoint, here, mark);
        // On the start segment distance decides, on another segment the index does. Against point
        // order indices fall along the way, so with a start on segment 5 a cursor on segment 7 is
        // behind.
        const bool behind = segment == s ? here < mark : (direction == 1 ? segment < s : segment > s);
        if (behind) {
            cursor.pointIndex = s;
            cursor.position = route.startPoint;
            return -1;
        }
    }
    // On a route of a single leg this test follows the start test, so a cursor behind the start
    // has already returned -1.
    if (legs.IsLast(leg) && road == route.destinationRoad) {
        const int32_t d = std::max(route.destinationSegment, 0);
        fromSegmentStart(route.destinationPoint, here, mark);
        const bool beyond = segment == d ? here > mark : (direction == 1 ? segment > d : segment < d);
        if (beyond) {
            cursor.pointIndex = d;
            cursor.position = route.destinationPoint;
            return 1;
        }
    }
    return 0;
}

bool RoadGraph::CutRouteAt(RoadRoute& out, const RouteCursor& cursor) const
{
    if (!CursorIsUsable(store, cursor))
        return false;
    const RoadRoute& route = *cursor.route;
    const RouteLegs legs(*store, route);
    const int32_t leg = legs.LegOf(cursor);
    if (leg >= legs.Count())
        return false;
    // The cut is built aside and moved into out at the end, so out may be the cursor's own route;
    // the cursor's route index then still refers to the old list.
    RoadRoute cut;
    cut.Copy(route);
    cut.startRoad = legs.Road(leg);
    cut.startSegment = legs.SegmentOf(leg, cursor.pointIndex);
    cut.startPoint = cursor.position;
    cut.startPosition = cursor.position;
    cut.startDirection = static_cast<uint8_t>(legs.Direction(leg));
    // The listed roads up to the cursor's road (that one included) are behind it now.
    const size_t behind = std::min(static_cast<size_t>(leg), cut.roads.size());
    // With listed roads 4, 7, 9, a cursor on leg 2 drops 4 and 7. The destination leg can exceed
    // the list size, hence the min above, which then drops them all.
    cut.roads.erase(cut.roads.begin(), cut.roads.begin() + static_cast<std::ptrdiff_t>(behind));
    out = std::move(cut);
    return true;
}

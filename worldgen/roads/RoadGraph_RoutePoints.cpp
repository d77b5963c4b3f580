/*
 * Turns a route into a list of points and measures its length and the distance to its next turn.
 * GetRoutePoints writes whole polyline points, from the one behind the start to the one beyond the
 * destination, and stops when the output is full. GetNextTurn walks the route from the start point
 * and, at each junction, compares the road it takes with the other roads surveyed there.
 * MeasureRoute combines that result with the cost under the default function.
 */
#include "worldgen/roads/RoadGraph.h"

#include "worldgen/roads/RouteLegs.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>

namespace {

// How far ahead a turn is looked for.
constexpr float kTurnHorizon = 400.0f;
// A continuation straighter than every other road by this much (in dot product) is no turn.
constexpr float kPlainContinuation = 0.5f;

/// Writes the route's points into a bounded output.
struct RoutePointWriter {
    const StockRoads& store;
    RoutePoint* out;
    int32_t max;
    int32_t written = 0;

    /// Points from first to last of road, stepping toward last (inclusive).
    void Run(int32_t road, int32_t first, int32_t last)
    {
        const int32_t step = last >= first ? 1 : -1;
        const int32_t type = store.Road(road).Type();
        for (int32_t i = first; written < max; i += step) {
            const Vec2f p = store.GetPoint(road, i);
            // Road and point index share one integer: the road in the bits of kRoadMask, the index
            // shifted above them.
            out[written++] = {type, static_cast<int32_t>((static_cast<uint32_t>(road) & RoutePoint::kRoadMask)
                                                         | (static_cast<uint32_t>(i) << RoutePoint::kPointShift)),
                              p.x, p.y};
            // Tested after writing, so last is included and a run with first equal to last writes
            // one point.
            if (i == last)
                return;
        }
    }
};

/// The dot product of the straightest other road of a junction with the arrival, and its type.
struct OtherRoads {
    int32_t count = 0;
    // Below the dot product of any two unit directions, so the first other road found replaces it.
    float bestDot = -2.0f;
    int32_t bestType = 0;
    Vec2f bestLeaving;
};

OtherRoads SurveyJunction(const StockRoads& store, int32_t road, int32_t exitEnd, int32_t next, const Vec2f& arrival)
{
    int32_t ringRoads[StockRoads::kMaxRingEnds];
    int32_t ringEnds[StockRoads::kMaxRingEnds];
    const int32_t n = store.ListRingEnds(road, exitEnd, ringRoads, ringEnds);
    OtherRoads others;
    for (int32_t k = 0; k < n; ++k) {
        // The road arrived on and the road taken are left out by number, so neither end of them
        // counts as an alternative.
        if (ringRoads[k] == road || ringRoads[k] == next)
            continue;
        ++others.count;
        const Vec2f leaving = store.GetEndDirection(ringRoads[k], ringEnds[k]);
        const float dot = Vec2f::Dot(arrival, leaving);
        if (dot > others.bestDot) {
            others.bestDot = dot;
            others.bestType = store.Road(ringRoads[k]).Type();
            others.bestLeaving = leaving;
        }
    }
    return others;
}

} // namespace

int32_t RoadGraph::GetRoutePoints(const RoadRoute& route, RoutePoint* out, int32_t max) const
{
    if (store == nullptr || route.valid == 0 || out == nullptr || max <= 0 || route.startRoad < 0
        || route.destinationRoad < 0 || route.startSegment < 0 || route.destinationSegment < 0)
        return 0;
    const RouteLegs legs(*store, route);
    RoutePointWriter writer{*store, out, max};
    const int32_t startLast = store->Road(route.startRoad).Count() - 1;
    const int32_t s = route.startSegment;
    const int32_t d = route.destinationSegment;
    // With start segment 1 and destination segment 3, direction 1 writes points 1, 2, 3; the
    // reverse trip writes 4, 3, 2.
    if (legs.OneRoad()) {
        // Only the points between the two segments, each counted from behind its position.
        if (route.startDirection == 1 && s <= d)
            writer.Run(route.startRoad, s, d);
        else if (route.startDirection == 0 && s >= d)
            writer.Run(route.startRoad, std::min(s + 1, startLast), std::min(d + 1, startLast));
        return writer.written;
    }
    // The first point written lies behind the start. On a road of 5 points with s = 2, direction 1
    // writes 2, 3, 4 and direction 0 writes 3, 2, 1, 0.
    if (route.startDirection == 1)
        writer.Run(route.startRoad, s, startLast);
    else
        writer.Run(route.startRoad, std::min(s + 1, startLast), 0);
    for (int32_t leg = 1; leg <= legs.Listed(); ++leg) {
        const int32_t road = legs.Road(leg);
        const int32_t last = store->Road(road).Count() - 1;
        if (last < 1)
            continue;
        // Starts one point in, because the junction point was already written as the end of the
        // previous road.
        if (legs.Direction(leg) == 1)
            writer.Run(road, 1, last);
        else
            writer.Run(road, last - 1, 0);
    }
    const int32_t destinationLast = store->Road(route.destinationRoad).Count() - 1;
    if (destinationLast < 1)
        return writer.written;
    // Here 0 means entering by the first point. With 5 points and d = 2 this writes 1, 2, 3, and
    // entering by the last point writes 3, 2: both end just beyond the destination.
    if (route.destinationDirection == 0)
        writer.Run(route.destinationRoad, 1, std::min(d + 1, destinationLast));
    else
        writer.Run(route.destinationRoad, destinationLast - 1, d);
    return writer.written;
}

// Fills three floats: the cost, the distance to the next turn (-1 when there is none) and the turn
// value. Nothing is written when kNoMeasure is returned.
float RoadGraph::MeasureRoute(const RoadRoute& route, float* out) const
{
    if (store == nullptr || route.valid == 0 || out == nullptr || defaultFunction < 0)
        return kNoMeasure;
    const float length = GetRouteCost(route, defaultFunction);
    if (length < 0.0f)
        return kNoMeasure;
    float turn = 0.0f;
    const float next = GetNextTurn(route, turn);
    out[0] = length;
    out[1] = next;
    // GetNextTurn also sets turn at junctions it then passes over, so the value means something
    // only when a distance came back.
    out[2] = next < 0.0f ? 0.0f : turn;
    return length;
}

// Returns the distance from the start point to the junction of the next turn, or -1 when the route
// has none within the horizon. The destination road is not walked, as no junction follows it.
float RoadGraph::GetNextTurn(const RoadRoute& route, float& turn) const
{
    if (store == nullptr || route.valid == 0 || route.startRoad < 0 || route.startSegment < 0)
        return -1.0f;
    const RouteLegs legs(*store, route);
    if (legs.OneRoad())
        return -1.0f;
    float walked = 0.0f;
    Vec2f at = route.startPoint;
    for (int32_t leg = 0; leg + 1 < legs.Count(); ++leg) {
        const int32_t road = legs.Road(leg);
        const int32_t direction = legs.Direction(leg);
        const int32_t last = store->Road(road).Count() - 1;
        // Walk this road's points up to its exit end.
        int32_t i = leg == 0 ? (direction == 1 ? route.startSegment + 1 : route.startSegment)
                             : (direction == 1 ? 1 : last - 1);
        // On the start road this begins with the first point ahead of the start; on later roads it
        // skips the junction point, which is already in at.
        for (; direction == 1 ? i <= last : i >= 0; i += direction == 1 ? 1 : -1) {
            const Vec2f p = store->GetPoint(road, i);
            walked += (p - at).Length();
            at = p;
            if (walked >= kTurnHorizon)
                return -1.0f;
        }
        const int32_t next = legs.Road(leg + 1);
        // Travelling with direction 1 leaves a road by end 1 and enters the next by end 0.
        const int32_t exitEnd = direction;
        const int32_t entryEnd = legs.Direction(leg + 1) == 1 ? 0 : 1;
        // End directions point from the junction into their road, so the one of the road arrived
        // on is negated to give the direction of travel.
        const Vec2f arrival = -store->GetEndDirection(road, exitEnd);
        const Vec2f leaving = store->GetEndDirection(next, entryEnd);
        const OtherRoads others = SurveyJunction(*store, road, exitEnd, next, arrival);
        const int32_t type = store->Road(road).Type();
        const int32_t nextType = store->Road(next).Type();
        const int32_t typeGap = others.bestType - type;
        // Without an alternative there is nothing to decide. Staying on type 3 while the
        // straightest other road is of type 5 is passed over as well; with type 4 the tests below
        // still run.
        if (others.count == 0 || (nextType == type && (typeGap <= -2 || typeGap >= 2)))
            continue;
        const float j = Vec2f::Dot(arrival, leaving);
        const float side = Vec2f::Cross(arrival, leaving);
        // The sign gives the side and the size the straightness: about 2 for straight on, 1 for a
        // right angle, near 0 for doubling back.
        turn = side > 0.0f ? 1.0f + j : -(1.0f + j);
        const bool otherStraighter = j < others.bestDot;
        const bool typeChangeOffTheMain = others.bestType == type && nextType != type;
        const bool sidesDiffer = (side > 0.0f) != (Vec2f::Cross(arrival, others.bestLeaving) > 0.0f);
        // A road taken with j = 0.95 against a best other of 0.3 leads by 0.65 and is no turn
        // unless another test says so; against 0.6 it leads by only 0.35 and counts as one.
        if (otherStraighter || typeChangeOffTheMain || sidesDiffer || j - others.bestDot < kPlainContinuation)
            return walked;
    }
    return -1.0f;
}

#include "worldgen/roads/RoadGraph.h"

#include "worldgen/roads/RouteLegs.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>

namespace {

// The spacing of the points that SampleRouteAhead writes.
constexpr float kAheadSpacing = 10.0f;
// A first step shorter than this stands for the cursor's own position.
constexpr float kNoStep = 0.0001f;

/// The corners of the route's polyline ahead of a cursor, in travel order, ending at the
/// destination point.
class RouteCorners {
public:
    RouteCorners(const StockRoads& store, const RoadRoute& route, const RouteLegs& legs, int32_t leg, int32_t segment)
        : store(store), route(route), legs(legs), leg(leg), segment(segment)
    {
    }

    /// The next corner; false once the destination point was given.
    bool Next(Vec2f& out)
    {
        if (done)
            return false;
        const int32_t direction = legs.Direction(leg);
        const int32_t road = legs.Road(leg);
        if (legs.IsLast(leg)) {
            const int32_t d = std::max(route.destinationSegment, 0);
            // At or past the destination segment the polyline ends on the destination point.
            if (direction == 1 ? segment >= d : segment <= d) {
                done = true;
                out = route.destinationPoint;
                return true;
            }
        }
        const int32_t count = store.Road(road).Count();
        const int32_t far = direction == 1 ? std::min(segment + 1, count - 1) : segment;
        out = store.GetPoint(road, far);
        if (!Step())
            done = true;
        return true;
    }

private:
    bool Step()
    {
        const int32_t direction = legs.Direction(leg);
        const int32_t last = std::max(store.Road(legs.Road(leg)).Count() - 2, 0);
        if (direction == 1 && segment < last) {
            ++segment;
            return true;
        }
        if (direction == 0 && segment > 0) {
            --segment;
            return true;
        }
        if (leg + 1 >= legs.Count())
            return false;
        ++leg;
        segment = legs.Direction(leg) == 1 ? 0 : std::max(store.Road(legs.Road(leg)).Count() - 2, 0);
        return true;
    }

    const StockRoads& store;
    const RoadRoute& route;
    const RouteLegs& legs;
    int32_t leg;
    int32_t segment;
    bool done = false;
};

} // namespace

int32_t RoadGraph::SampleRoute(const RouteCursor& cursor, const float* steps, Vec2f* out, int32_t n) const
{
    if (store == nullptr || cursor.route == nullptr || cursor.route->valid == 0 || steps == nullptr
        || out == nullptr || n <= 0)
        return 0;
    const RoadRoute& route = *cursor.route;
    const RouteLegs legs(*store, route);
    if (cursor.routeIndex < 0 || cursor.routeIndex > legs.Listed())
        return 0;
    const int32_t leg = legs.LegOf(cursor);
    RouteCorners corners(*store, route, legs, leg, legs.SegmentOf(leg, cursor.pointIndex));
    int32_t written = 0;
    if (steps[0] < kNoStep)
        out[written++] = cursor.position;
    Vec2f from = cursor.position;
    Vec2f to = from;
    float travelled = 0.0f;     // distance along the polyline at from
    float segment = 0.0f;       // length from from to to
    float target = written > 0 ? 0.0f : steps[0];
    bool more = true;
    for (int32_t k = written; k < n; ++k) {
        if (k > 0)
            target += steps[k];
        while (travelled + segment < target && more) {
            travelled += segment;
            from = to;
            more = corners.Next(to);
            segment = more ? (to - from).Length() : 0.0f;
        }
        if (travelled + segment < target) {
            // The route ends first: its destination point is the last sample.
            if (k == 0 || (out[k - 1].x != to.x || out[k - 1].y != to.y))
                out[written++] = to;
            break;
        }
        const float t = segment > 0.0f ? (target - travelled) / segment : 0.0f;
        out[written++] = from + (to - from) * t;
    }
    return written;
}

int32_t RoadGraph::SampleRouteAhead(const RoadRoute& route, Vec2f* out) const
{
    float steps[kAheadSamples];
    std::fill(std::begin(steps), std::end(steps), kAheadSpacing);
    return SampleRoute(BeginRouteCursor(route), steps, out, kAheadSamples);
}

/*
 * Follows a road route between the block's two ends and answers tracking, sampling and distance
 * queries along it. BuildPath has the GPS find the route and keeps its own copy, which ReleasePath
 * frees. The other methods place a route cursor at the start when the position has none, and then
 * let the road graph move it. Without a route or graph, tracking and sampling fall back to the
 * plain block behaviour.
 */
#include "game/ai/IAPathBlock.h"

#include "game/ai/IAPathBlockManager.h"
#include "game/gps/GPSMgr_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>

namespace {

// The route places searched either way of the place before it is sought over the whole route.
constexpr int32_t kTrackPoints = 10;
constexpr float kLostSq = 2500.0f;
// Reaches far enough to find any point of a route.
constexpr float kWholeRoute = 1e7f;
// Most samples one Advance asks the route for.
constexpr int32_t kMostSamples = 256;

} // namespace

void IAPathBlockRoad::ReleasePath()
{
    delete route;
    route = nullptr;
}

bool IAPathBlockRoad::BuildPath(PathChain& chain)
{
    // The old route goes first, so a build that fails below leaves the block without one and the
    // fallbacks apply.
    ReleasePath();
    services = chain.services;
    GPSMgr_G* gps = services.Gps();
    if (gps == nullptr || services.graph == nullptr || chain.routeRequest < 0
        || chain.routeRequest >= gps->RequestCount())
        return false;
    const int32_t request = chain.routeRequest;
    gps->SetRequestStart(request, start.x, start.y);
    gps->SetRequestDestination(request, end.x, end.y);
    gps->ActivateRequest(request);
    gps->AdvanceRequest(*services.graph, request);
    if (!gps->HasRoute(request))
        return false;
    // The block owns this copy, so it does not depend on what later happens to the GPS request.
    route = new RoadRoute();
    route->Copy(*gps->GetRequestRoute(request));
    routeLength = services.graph->GetRouteCost(*route, services.graph->DefaultCostFunction());
    return true;
}

float IAPathBlockRoad::HalfWidthOf(int32_t road) const
{
    if (services.roads == nullptr || road < 0 || road >= services.roads->GetNbItems())
        return width;
    const RoadTypeParams* type = GetRoadType(services.roads->Road(road).Type());
    return type != nullptr ? type->halfWidth : width;
}

void IAPathBlockRoad::PlaceAtStart(PathBlockPosition& at) const
{
    at.road = services.graph->BeginRouteCursor(*route);
}

int32_t IAPathBlockRoad::Track(PathCursor&, PathBlockPosition& at, const Vec2f& point, float& travel)
{
    if (route == nullptr || services.graph == nullptr)
        return TrackSegment(at, point, travel);
    const RoadGraph& graph = *services.graph;
    if (at.road.route == nullptr)
        PlaceAtStart(at);
    // The search near the last place is tried first; only a result more than 50 units from the
    // point (2500 squared) leads to a search of the whole route.
    graph.ProjectOnRouteNear(at.road, point, kTrackPoints, kTrackPoints);
    if ((at.road.position - point).LengthSq() > kLostSq)
        graph.ResnapCursor(at.road, point, kWholeRoute);
    const int32_t result = graph.ClampCursorToRoute(at.road);
    // Off either end the position and widths stay untouched, and the caller moves on to a
    // neighbouring block.
    if (result != 0) {
        travel = std::max(travel, 0.0f);
        return result;
    }
    travel = 0.0f;
    at.position = at.road.position;
    at.widths[0] = at.widths[1] = HalfWidthOf(at.road.road);
    return 0;
}

int32_t IAPathBlockRoad::Advance(PathCursor& cursor, PathBlockPosition& at, float& budget, float spacing,
                                 Vec2f* points, float (*widths)[2], int32_t room)
{
    if (route == nullptr || services.graph == nullptr || spacing <= 0.0f)
        return IAPathBlock::Advance(cursor, at, budget, spacing, points, widths, room);
    if (at.road.route == nullptr) {
        PlaceAtStart(at);
        at.widths[0] = at.widths[1] = HalfWidthOf(route->startRoad);
    }
    if (room <= 0)
        return 0;
    // Rounds the budget to a number of samples: with a spacing of 5, a budget of 20 gives 23 / 5
    // and so 4, while 22 gives 5. At least one is asked for.
    int32_t count = static_cast<int32_t>(std::trunc((budget + (spacing + 1.0f) * 0.5f) / spacing));
    count = std::clamp(count, 1, std::min(room, kMostSamples));
    float steps[kMostSamples];
    steps[0] = 0.0f;
    std::fill(steps + 1, steps + count, spacing);
    const int32_t n = services.graph->SampleRoute(at.road, steps, points, count);
    if (n <= 0)
        return 0;
    // The gap left to the destination is charged too, so a route cut short uses up the budget.
    // With 100 to spend, 4 samples 10 apart that end 3 from the destination leave 57 for the next
    // block.
    budget -= static_cast<float>(n) * spacing;
    budget -= (route->destinationPoint - points[n - 1]).Length();
    for (int32_t i = 0; i < n; ++i) {
        widths[i][0] = at.widths[0];
        widths[i][1] = at.widths[1];
    }
    return n;
}

float IAPathBlockRoad::DistanceToEnd(const PathBlockPosition& at) const
{
    // A place not yet on the route, or within 1 unit of the start, gets the length stored by
    // BuildPath, which saves cutting the route.
    if (route == nullptr || services.graph == nullptr || at.road.route == nullptr
        || (at.position - start).LengthSq() < 1.0f)
        return route != nullptr ? routeLength : IAPathBlock::DistanceToEnd(at);
    RoadRoute rest;
    if (!services.graph->CutRouteAt(rest, at.road))
        return routeLength;
    return services.graph->GetRouteCost(rest, services.graph->DefaultCostFunction());
}

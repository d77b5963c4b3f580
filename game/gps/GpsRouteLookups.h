#pragma once

#include <cstdint>

class GPSMgr_G;
struct RoutePoint;

// The two route lookups of the turn-signalling HUD and the route arrows' map page: each takes the
// route planner that holds the routes and the index of a request, reaches the generated world's
// road graph through the planner's world and forwards to it. Main thread.

/// RoadGraph::GetRoutePoints for the request's route, at most count records; 0 without a road
/// graph or a route.
int32_t GetGpsRoutePoints(GPSMgr_G& holder, int32_t index, RoutePoint* out, int32_t count);
/// RoadGraph::MeasureRoute for the request's route, its answer unchanged; RoadGraph::kNoMeasure,
/// out untouched, without a road graph or a route.
float MeasureGpsRoute(GPSMgr_G& holder, int32_t index, float* out);

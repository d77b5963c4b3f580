/*
 * Both lookups prepare the graph first and ask for the route only when there is one. A missing
 * graph therefore ends as a null route, which picks the fallback: 0 points or kNoMeasure.
 */
#include "game/gps/GpsRouteLookups.h"

#include "game/gps/GPSMgr_G.h"
#include "worldgen/roads/RoadGraph.h"

int32_t GetGpsRoutePoints(GPSMgr_G& holder, int32_t index, RoutePoint* out, int32_t count)
{
    const RoadGraph* graph = holder.PrepareGraph();
    const RoadRoute* route = graph != nullptr ? holder.GetRequestRoute(index) : nullptr;
    return route != nullptr ? graph->GetRoutePoints(*route, out, count) : 0;
}

float MeasureGpsRoute(GPSMgr_G& holder, int32_t index, float* out)
{
    const RoadGraph* graph = holder.PrepareGraph();
    const RoadRoute* route = graph != nullptr ? holder.GetRequestRoute(index) : nullptr;
    return route != nullptr ? graph->MeasureRoute(*route, out) : RoadGraph::kNoMeasure;
}

/*
 * Turns one planned route into text, one fact per line, appended in a fixed order to a single
 * string. The request must have a route before its data is read, so a request without one yields
 * just the "found 0" line.
 */
#include "game/gps/GpsRouteReport.h"

#include "engine/kernel/AppendFormat.h"
#include "game/gps/GPSMgr_G.h"
#include "worldgen/roads/RoadGraph.h"

#include <vector>

std::string RouteRoadList(const RoadRoute& route)
{
    std::string text;
    AppendFormat(text, "%d", route.startRoad);
    for (int32_t road : route.roads)
        AppendFormat(text, " %d", road);
    // A route that stays on one road names it once: start 4 and destination 4 with nothing between
    // give "4", while start 4, roads 7 and 9 and destination 12 give "4 7 9 12".
    if (route.destinationRoad != route.startRoad)
        AppendFormat(text, " %d", route.destinationRoad);
    return text;
}

std::string GpsRouteReport(const GPSMgr_G& gps, const RoadGraph& graph, int32_t index)
{
    std::string text;
    const bool found = gps.HasRoute(index);
    AppendFormat(text, "found %d\n", found ? 1 : 0);
    if (!found)
        return text;
    const RouteRequest& request = gps.Request(index);
    const RoadRoute& route = *request.route;
    text += "roads " + RouteRoadList(route);
    // The leading line break ends the roads line. Length is the same sum as cost, taken with the
    // graph's default cost function instead of the request's own.
    AppendFormat(text, "\ncost %.3f\nlength %.3f\n",
                 static_cast<double>(graph.GetRouteCost(route, gps.CostFunction(request.profile, request.variant))),
                 static_cast<double>(graph.GetRouteCost(route, graph.DefaultCostFunction())));
    // The buffer's size is the limit handed to the graph, so a report lists at most 4096 points.
    std::vector<RoutePoint> points(4096);
    const int32_t count = graph.GetRoutePoints(route, points.data(), static_cast<int32_t>(points.size()));
    AppendFormat(text, "points %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        const RoutePoint& p = points[static_cast<size_t>(i)];
        AppendFormat(text, "point road %d index %d type %d at %.2f %.2f\n", p.Road(), p.Point(), p.type,
                     static_cast<double>(p.x), static_cast<double>(p.z));
    }
    float turn = 0.0f;
    // A negative distance means that no turn lies ahead; turn is printed only otherwise.
    const float distance = graph.GetNextTurn(route, turn);
    if (distance < 0.0f)
        text += "next turn none\n";
    else
        AppendFormat(text, "next turn in %.2f sharpness %.3f\n", static_cast<double>(distance), static_cast<double>(turn));
    return text;
}

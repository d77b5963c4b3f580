#pragma once

#include <cstdint>
#include <string>

class GPSMgr_G;
class RoadGraph;
struct RoadRoute;

/// The lines that tell a request's route, as the race tool and the "GpsRoute" command print
/// them: found, the roads in travel order, cost under the request's profile, length, the route
/// points and the next turn.
std::string GpsRouteReport(const GPSMgr_G& gps, const RoadGraph& graph, int32_t request);
/// The route's roads in travel order, separated by blanks: its start road, the roads between and
/// its destination road.
std::string RouteRoadList(const RoadRoute& route);

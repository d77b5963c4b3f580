/*
 * Finds the cheapest route between two points on the roads of a road text, and tells whether a
 * point lies in one of the text's lakes. Route finding sits in a helper that loads the store,
 * binds a graph to it and passes the result to a callback, so a command supplies just the part
 * that uses the route. The lake command needs no road store and builds its lakes straight from the
 * parsed text.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"

#include <memory>

namespace {

/// The numbers of args from index first on; false when one is not a number or the count differs.
bool ReadRouteNumbers(const std::vector<std::string>& args, size_t first, size_t count, std::vector<float>& out)
{
    // Demands the exact count, so surplus words fail too: a route needs 2 + 4 = 6 arguments.
    if (args.size() != first + count)
        return false;
    for (size_t i = first; i < args.size(); ++i) {
        float v = 0.0f;
        if (!WorldToolArgs::ReadFloat(args[i], v))
            return false;
        out.push_back(v);
    }
    return true;
}

void PrintRoute(const RoadRoute& route, std::FILE* out)
{
    std::fputs("roads", out);
    // A route can be found and still list no roads; its cost and both end points are printed all
    // the same.
    if (route.roads.empty())
        std::fputs(" none", out);
    for (int32_t road : route.roads)
        std::fprintf(out, " %d", road);
    std::fprintf(out, "\ncost %g\n", double(route.cost));
    std::fprintf(out, "start road %d segment %d point %g %g direction %d\n", route.startRoad, route.startSegment,
                 double(route.startPoint.x), double(route.startPoint.y), route.startDirection);
    std::fprintf(out, "destination road %d segment %d point %g %g direction %d\n", route.destinationRoad,
                 route.destinationSegment, double(route.destinationPoint.x), double(route.destinationPoint.y),
                 route.destinationDirection);
}

} // namespace

// n must point to four numbers, the start x and z and then the destination x and z. The callback
// runs when a route exists, and its return value becomes the exit code.
int WorldTool::WithRoute(const std::string& path, const float* n,
                         const std::function<int(RoadGraph&, RoadRoute&)>& use)
{
    const std::unique_ptr<StockRoads> store = LoadRoadStore(path);
    if (!store)
        return 1;
    // The graph gets a plain pointer to the store, which is declared earlier and so outlives it.
    // The callback must not keep its references, as graph and route end with this function.
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    RoadRoute route;
    // Finding no route counts as an answer, not an error, hence exit code 0.
    if (!graph->FindRoute(route, graph->DefaultCostFunction(), {n[0], n[1]}, {n[2], n[3]})) {
        std::fputs("no route\n", out);
        return 0;
    }
    return use(*graph, route);
}

int WorldTool::Route(const std::vector<std::string>& args)
{
    // route <text> x0 z0 x1 z1
    std::vector<float> n;
    if (args.size() < 2 || !ReadRouteNumbers(args, 2, 4, n))
        return Usage();
    // The callback finishes before WithRoute returns, so the captured this and the data of n stay
    // valid throughout.
    return WithRoute(args[1], n.data(), [this](RoadGraph&, RoadRoute& route) {
        PrintRoute(route, out);
        return 0;
    });
}

int WorldTool::Lake(const std::vector<std::string>& args)
{
    // lake <text> x y z
    std::vector<float> n;
    if (args.size() < 2 || !ReadRouteNumbers(args, 2, 3, n))
        return Usage();
    RoadText text;
    if (!LoadRoadText(args[1], text))
        return 1;
    auto lakes = std::make_unique<StockLakes>();
    text.BuildLakes(*lakes);
    // The first test takes all three coordinates, the second leaves out the height y.
    std::fprintf(out, "in lake %s\nin lake shape %s\n", lakes->IsPointInLake(n[0], n[1], n[2]) ? "yes" : "no",
                 lakes->IsPointInLakeShape(n[0], n[2]) ? "yes" : "no");
    return 0;
}

/*
 * Answers questions about routes and loops on the roads of a road text, and passes the baja
 * command on to its own method. Three of the commands take the same six words, read by one helper.
 * The two route commands hand WithRoute a function that prints from the graph and route it
 * receives, while the loop command loads the store and binds the graph itself.
 */
#include "tools/worldtool/WorldTool.h"

#include "tools/worldtool/WorldToolArgs.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The most route points the tool lists.
constexpr int32_t kFollowMaxPoints = 65536;

/// The four numbers after the road text; false when the count differs or one is not a number.
bool ReadFollowRect(const std::vector<std::string>& args, float n[4])
{
    // The count is checked before any word is read, so args[1] to args[5] exist once this returns
    // true; the callers rely on that for the road text's path.
    if (args.size() != 6)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        if (!WorldToolArgs::ReadFloat(args[i + 2], n[i]))
            return false;
    }
    return true;
}

} // namespace

const char* const WorldTool::kFollowUsage =
    "       worldtool routepoints <road text> <x0> <z0> <x1> <z1>   the points of the route between two places\n"
    "       worldtool nextturn <road text> <x0> <z0> <x1> <z1>      the route's next turn: distance, sharpness, side\n"
    "       worldtool loop <road text> <x0> <z0> <x1> <z1>          the loop of roads found inside a rectangle\n"
    "       worldtool baja <world text> [seed]                      the baja races of a world (seed 1 by default)\n";

// A false result leaves code unset, so the caller may read code only after true. args must not be
// empty.
bool WorldTool::RunFollowCommand(const std::vector<std::string>& args, int& code)
{
    const std::string& command = args[0];
    if (command == "routepoints")
        code = RoutePoints(args);
    else if (command == "nextturn")
        code = NextTurn(args);
    else if (command == "loop")
        code = Loop(args);
    else if (command == "baja")
        code = Baja(args);
    else
        return false;
    return true;
}

int WorldTool::RoutePoints(const std::vector<std::string>& args)
{
    float n[4];
    if (!ReadFollowRect(args, n))
        return Usage();
    return WithRoute(args[1], n, [this](RoadGraph& graph, RoadRoute& route) {
        // The buffer has exactly the size passed as the limit below. It is a vector because 65536
        // points would be a heavy load for the stack.
        std::vector<RoutePoint> points(static_cast<size_t>(kFollowMaxPoints));
        const int32_t count = graph.GetRoutePoints(route, points.data(), kFollowMaxPoints);
        std::fprintf(out, "points %d cost %g\n", count, double(graph.GetRouteCost(route, graph.DefaultCostFunction())));
        for (int32_t i = 0; i < count; ++i) {
            const RoutePoint& p = points[static_cast<size_t>(i)];
            std::fprintf(out, "road %d point %d type %d at %g %g\n", p.Road(), p.Point(), p.type, double(p.x),
                         double(p.z));
        }
        return 0;
    });
}

int WorldTool::NextTurn(const std::vector<std::string>& args)
{
    float n[4];
    if (!ReadFollowRect(args, n))
        return Usage();
    return WithRoute(args[1], n, [this](RoadGraph& graph, RoadRoute& route) {
        float turn = 0.0f;
        const float distance = graph.GetNextTurn(route, turn);
        // A negative distance stands for no turn, and turn is then not looked at.
        if (distance < 0.0f) {
            std::fputs("no turn within 400\n", out);
            return 0;
        }
        // The sign of turn gives the side and its size the sharpness: -0.5 prints as sharpness 0.5
        // to the right.
        std::fprintf(out, "turn in %g sharpness %g to the %s\n", double(distance), double(std::fabs(turn)),
                     turn > 0.0f ? "left" : "right");
        return 0;
    });
}

int WorldTool::Loop(const std::vector<std::string>& args)
{
    float n[4];
    if (!ReadFollowRect(args, n))
        return Usage();
    const std::unique_ptr<StockRoads> store = LoadRoadStore(args[1]);
    if (!store)
        return 1;
    auto graph = std::make_unique<RoadGraph>();
    // The graph gets a plain pointer to the store, which is declared earlier and so outlives it.
    graph->Bind(store.get());
    auto loop = std::make_unique<RoadLoop>();
    // The four numbers are two x, z corners here, not the two ends of a route.
    const int32_t count = graph->FindLoop({n[0], n[1]}, {n[2], n[3]}, *loop);
    if (count == 0) {
        std::fputs("no loop\n", out);
        return 0;
    }
    std::fputs("loop roads", out);
    // Only the first count entries of roads belong to the loop that was found.
    for (int32_t i = 0; i < count; ++i)
        std::fprintf(out, " %d", loop->roads[static_cast<size_t>(i)]);
    std::fprintf(out, "\nlength %g\n", double(loop->length));
    return 0;
}

// Route search across a grid of 5000 junctions (50 x 100, 20 units apart) from one corner to the
// opposite one: SearchRoute with a cold cost cache (reset before each search, inside the timing) and
// a warm one, beside Boost.Graph's A* search on the same junctions, roads and lengths with the same
// estimate.

#include "bench/engine/io/BesidePeer.h"
#include "tests/support/JunctionGrid.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using junction_grid::kFrom;
using junction_grid::kTo;

using BoostRoadGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                             boost::property<boost::edge_weight_t, float>>;
using BoostVertex = boost::graph_traits<BoostRoadGraph>::vertex_descriptor;

struct BoostFound {};

class BoostGoalVisitor : public boost::default_astar_visitor {
public:
    explicit BoostGoalVisitor(BoostVertex goal) : goal(goal) {}
    void examine_vertex(BoostVertex u, const BoostRoadGraph&)
    {
        if (u == goal)
            throw BoostFound{};
    }

private:
    BoostVertex goal;
};

class BoostStraightEstimate : public boost::astar_heuristic<BoostRoadGraph, float> {
public:
    BoostStraightEstimate(const std::vector<Vec2f>* points, BoostVertex goal) : points(points), goal(goal) {}
    float operator()(BoostVertex u) const { return ((*points)[u] - (*points)[goal]).Length(); }

private:
    const std::vector<Vec2f>* points;
    BoostVertex goal;
};

// The Boost graph of the same junctions and roads, with the start and goal of the trip.
struct BoostGrid {
    BoostRoadGraph g;
    std::vector<Vec2f> points;
    BoostVertex start = 0;
    BoostVertex goal = 0;
    std::vector<BoostVertex> predecessors;
    std::vector<float> distances;

    explicit BoostGrid(const StockRoads& store)
    {
        std::map<std::pair<int32_t, int32_t>, BoostVertex> vertexOf;
        const auto vertexAt = [&](int32_t road, int32_t end) {
            const QuarterPoint q = store.GetQuarterPoint(road, end == 0 ? 0 : store.Road(road).Count() - 1);
            const auto [it, added] = vertexOf.try_emplace({q.x, q.z}, static_cast<BoostVertex>(points.size()));
            if (added) {
                points.push_back(store.GetEndPoint(road, end));
                boost::add_vertex(g);
            }
            return it->second;
        };
        for (int32_t r = 0; r < store.GetNbItems(); ++r)
            boost::add_edge(vertexAt(r, 0), vertexAt(r, 1), store.GetPolylineLength(r, store.Road(r).Count(), 0), g);
        start = vertexOf.at({0, 0});
        goal = vertexOf.at({static_cast<int32_t>(4 * kTo.x), static_cast<int32_t>(4 * (kTo.y + 5.0f))});
        predecessors.resize(boost::num_vertices(g));
        distances.resize(boost::num_vertices(g));
    }

    void Search()
    {
        try {
            boost::astar_search(g, start, BoostStraightEstimate(&points, goal),
                                boost::predecessor_map(predecessors.data())
                                    .distance_map(distances.data())
                                    .visitor(BoostGoalVisitor(goal)));
        } catch (const BoostFound&) {
        }
        benchmark::DoNotOptimize(distances[goal]);
    }
};

// Our search beside Boost's in the same loop; argument 1 resets our cost cache before each search
// (cold), 0 keeps it (warm).
void BM_RouteSearchBesideBoost(benchmark::State& state)
{
    auto store = junction_grid::MakeJunctionGrid();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    RoadRoute route;
    graph->FindRoute(route, graph->DefaultCostFunction(), kFrom, kTo);
    BoostGrid boostGrid(*store);
    const bool cold = state.range(0) != 0;
    const BesideSeconds seconds = RunBesidePeer(
        state,
        [&] {
            if (cold)
                graph->ResetCostCache();
            benchmark::DoNotOptimize(graph->SearchRoute(route));
        },
        [&] { boostGrid.Search(); });
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ms"] = 1e3 * seconds.ours / iterations;
    state.counters["Boost ms"] = 1e3 * seconds.peer / iterations;
    state.counters["nodes"] = static_cast<double>(graph->NodeCount());
    state.SetLabel(cold ? "cold cache" : "warm cache");
}
BENCHMARK(BM_RouteSearchBesideBoost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

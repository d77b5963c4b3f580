// Route search across a grid of 5000 junctions (50 x 100, 20 units apart) from one corner to the
// opposite one: SearchRoute with a cold cost cache (reset before each search) and a warm one,
// beside Boost.Graph's A* search on the same junctions, roads and lengths with the same estimate.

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

constexpr int32_t kColumns = 50;
constexpr int32_t kRows = 100;
constexpr float kGap = 20.0f;

std::unique_ptr<StockRoads> MakeJunctionGrid()
{
    auto store = std::make_unique<StockRoads>();
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            const Vec2f a(kGap * static_cast<float>(c), kGap * static_cast<float>(r));
            if (c + 1 < kColumns) {
                Vec2f points[2] = {a, a + Vec2f(kGap, 0.0f)};
                int32_t count = 2;
                store->AddRoad(points, count, 5);
            }
            if (r + 1 < kRows) {
                Vec2f points[2] = {a, a + Vec2f(0.0f, kGap)};
                int32_t count = 2;
                store->AddRoad(points, count, 5);
            }
        }
    }
    store->BuildGrid(true);
    store->LinkJunctions();
    return store;
}

constexpr Vec2f kFrom(5.0f, 0.0f);
constexpr Vec2f kTo(kGap * (kColumns - 1), kGap * (kRows - 1) - 5.0f);

void BM_SearchRouteColdCache(benchmark::State& state)
{
    auto store = MakeJunctionGrid();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    RoadRoute route;
    graph->FindRoute(route, graph->DefaultCostFunction(), kFrom, kTo);
    for (auto _ : state) {
        state.PauseTiming();
        graph->ResetCostCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(graph->SearchRoute(route));
    }
    state.counters["nodes"] = static_cast<double>(graph->NodeCount());
}
BENCHMARK(BM_SearchRouteColdCache)->Unit(benchmark::kMillisecond);

void BM_SearchRouteWarmCache(benchmark::State& state)
{
    auto store = MakeJunctionGrid();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    RoadRoute route;
    graph->FindRoute(route, graph->DefaultCostFunction(), kFrom, kTo);
    for (auto _ : state)
        benchmark::DoNotOptimize(graph->SearchRoute(route));
    state.counters["nodes"] = static_cast<double>(graph->NodeCount());
}
BENCHMARK(BM_SearchRouteWarmCache)->Unit(benchmark::kMillisecond);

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

void BM_BoostAStarSameGrid(benchmark::State& state)
{
    auto store = MakeJunctionGrid();
    std::map<std::pair<int32_t, int32_t>, BoostVertex> vertexOf;
    std::vector<Vec2f> points;
    BoostRoadGraph g;
    const auto vertexAt = [&](int32_t road, int32_t end) {
        const QuarterPoint q = store->GetQuarterPoint(road, end == 0 ? 0 : store->Road(road).Count() - 1);
        const auto [it, added] = vertexOf.try_emplace({q.x, q.z}, static_cast<BoostVertex>(points.size()));
        if (added) {
            points.push_back(store->GetEndPoint(road, end));
            boost::add_vertex(g);
        }
        return it->second;
    };
    for (int32_t r = 0; r < store->GetNbItems(); ++r)
        boost::add_edge(vertexAt(r, 0), vertexAt(r, 1), store->GetPolylineLength(r, store->Road(r).Count(), 0), g);
    const BoostVertex start = vertexOf.at({0, 0});
    const BoostVertex goal = vertexOf.at({static_cast<int32_t>(4 * kTo.x), static_cast<int32_t>(4 * (kTo.y + 5.0f))});
    std::vector<BoostVertex> predecessors(boost::num_vertices(g));
    std::vector<float> distances(boost::num_vertices(g));
    for (auto _ : state) {
        try {
            boost::astar_search(g, start, BoostStraightEstimate(&points, goal),
                                boost::predecessor_map(predecessors.data())
                                    .distance_map(distances.data())
                                    .visitor(BoostGoalVisitor(goal)));
        } catch (const BoostFound&) {
        }
        benchmark::DoNotOptimize(distances[goal]);
    }
}
BENCHMARK(BM_BoostAStarSameGrid)->Unit(benchmark::kMillisecond);

} // namespace

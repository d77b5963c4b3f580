// GPS searches across a grid of 5000 junctions (50 x 100, 20 units apart, roads of mixed types)
// under profile 6 with a cold cost cache (reset before each search) and a warm one, GPSRouteCost
// over whole roads, and Boost.Graph's A* search on the same junctions with the same costs.

#include "game/gps/GPSMgr_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kColumns = 50;
constexpr int32_t kRows = 100;
constexpr float kGap = 20.0f;
constexpr uint8_t kTypes[] = {11, 8, 6, 5};

// Each junction lays a road to its right and lower neighbour where there is one: 49 * 100 across
// and 50 * 99 down, 9,850 roads in all. Roads that share an end point meet in one junction once
// LinkJunctions has run.
std::unique_ptr<StockRoads> MakeJunctionGrid()
{
    auto store = std::make_unique<StockRoads>();
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            const Vec2f a(kGap * static_cast<float>(c), kGap * static_cast<float>(r));
            // Both roads laid from a junction share its type, which changes along the diagonals:
            // (0, 0) gives 11, (0, 1) and (1, 0) give 8, and the fifth diagonal starts again at
            // 11.
            const uint8_t type = kTypes[(r + c) % 4];
            if (c + 1 < kColumns) {
                // The middle point lies 1 unit off the straight line, so a gap of 20 becomes a
                // road of 2 * sqrt(101), about 20.1 units.
                Vec2f points[3] = {a, a + Vec2f(kGap * 0.5f, 1.0f), a + Vec2f(kGap, 0.0f)};
                int32_t count = 3;
                store->AddRoad(points, count, type);
            }
            if (r + 1 < kRows) {
                Vec2f points[3] = {a, a + Vec2f(1.0f, kGap * 0.5f), a + Vec2f(0.0f, kGap)};
                int32_t count = 3;
                store->AddRoad(points, count, type);
            }
        }
    }
    store->BuildGrid(true);
    store->LinkJunctions();
    return store;
}

// Both ends lie between junctions: 5 units along the first road across, and at (980, 1975), 5
// short of the last junction.
constexpr Vec2f kFrom(5.0f, 0.0f);
constexpr Vec2f kTo(kGap * (kColumns - 1), kGap * (kRows - 1) - 5.0f);

// Members are built in this order and destroyed in reverse, so the graph goes before the store
// whose raw pointer it was bound to.
struct GpsScene {
    std::unique_ptr<StockRoads> store = MakeJunctionGrid();
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();
    GPSMgr_G gps;
    int32_t request = -1;

    GpsScene()
    {
        graph->Bind(store.get());
        gps.RegisterCosts(*graph, nullptr);
        request = gps.NewRequest();
        gps.SetRequestProfile(request, 6);
        gps.SetRequestVariant(request, 0);
        gps.SetRequestStart(request, kFrom.x, kFrom.y);
        gps.SetRequestDestination(request, kTo.x, kTo.y);
        gps.ActivateRequest(request);
    }
    // The request stays set up and active between calls; dropping its route first makes the next
    // advance search again instead of meeting the previous result.
    void Search()
    {
        gps.ResetRequestRoute(request);
        gps.AdvanceRequest(*graph, request);
    }
};

void BM_GpsSearchColdCache(benchmark::State& state)
{
    GpsScene scene;
    for (auto _ : state) {
        // The reset happens with the clock stopped, so its own cost stays out of the search time.
        state.PauseTiming();
        scene.graph->ResetCostCache();
        state.ResumeTiming();
        scene.Search();
        benchmark::DoNotOptimize(scene.gps.HasRoute(scene.request));
    }
    state.counters["nodes"] = static_cast<double>(scene.graph->NodeCount());
}
BENCHMARK(BM_GpsSearchColdCache)->Unit(benchmark::kMillisecond);

void BM_GpsSearchWarmCache(benchmark::State& state)
{
    GpsScene scene;
    // One untimed search fills the cost cache, so even the first timed pass finds it warm.
    scene.Search();
    for (auto _ : state) {
        scene.Search();
        benchmark::DoNotOptimize(scene.gps.HasRoute(scene.request));
    }
}
BENCHMARK(BM_GpsSearchWarmCache)->Unit(benchmark::kMillisecond);

void BM_GpsRouteCostWholeRoads(benchmark::State& state)
{
    GpsScene scene;
    const uint32_t key = gpscost::UserKey(6, 0);
    const int32_t roads = scene.store->GetNbItems();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int32_t road = 0; road < roads; ++road) {
            const RoadRecord& r = scene.store->Road(road);
            // Odd roads pass 1 and even roads 0 for the sixth argument, so both cases are timed.
            // The sum keeps the calls from being optimised away.
            sum += GPSRouteCost(*scene.store, road, 0, r.Count(), r.Type(), road & 1, key);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * roads);
}
BENCHMARK(BM_GpsRouteCostWholeRoads)->Unit(benchmark::kMicrosecond);

using BoostRoadGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                             boost::property<boost::edge_weight_t, float>>;
using BoostVertex = boost::graph_traits<BoostRoadGraph>::vertex_descriptor;

// Thrown to leave astar_search at the goal; without it Boost would go on until its queue is empty.
struct BoostFound {};

class BoostGoalVisitor : public boost::default_astar_visitor {
public:
    explicit BoostGoalVisitor(BoostVertex goal) : goal(goal) {}
    // Boost calls this as a vertex leaves the queue, when the goal's distance is already final
    // under an estimate that is a consistent lower bound.
    void examine_vertex(BoostVertex u, const BoostRoadGraph&)
    {
        if (u == goal)
            throw BoostFound{};
    }

private:
    BoostVertex goal;
};

/// The straight distance over the fastest factor of profile 6 (paved roads, 1 / 1.5): a lower bound.
class BoostProfileEstimate : public boost::astar_heuristic<BoostRoadGraph, float> {
public:
    BoostProfileEstimate(const std::vector<Vec2f>* points, BoostVertex goal) : points(points), goal(goal) {}
    // From junction (0, 0) to the goal at (980, 1980) this gives about 2209.3 / 1.5 = 1472.8.
    float operator()(BoostVertex u) const { return ((*points)[u] - (*points)[goal]).Length() / 1.5f; }

private:
    // Boost takes the estimate by value, so a pointer spares copying the points; they must outlive
    // the search.
    const std::vector<Vec2f>* points;
    BoostVertex goal;
};

void BM_BoostAStarSameCosts(benchmark::State& state)
{
    auto store = MakeJunctionGrid();
    std::map<std::pair<int32_t, int32_t>, BoostVertex> vertexOf;
    std::vector<Vec2f> points;
    BoostRoadGraph g;
    const auto vertexAt = [&](int32_t road, int32_t end) {
        const QuarterPoint q = store->GetQuarterPoint(road, end == 0 ? 0 : store->Road(road).Count() - 1);
        // Road ends with equal quarter-unit coordinates share one vertex. A new vertex takes the
        // current size of points as its number, so points and g must grow together for that number
        // to index both.
        const auto [it, added] = vertexOf.try_emplace({q.x, q.z}, static_cast<BoostVertex>(points.size()));
        if (added) {
            points.push_back(store->GetEndPoint(road, end));
            boost::add_vertex(g);
        }
        return it->second;
    };
    const uint32_t key = gpscost::UserKey(6, 0);
    for (int32_t r = 0; r < store->GetNbItems(); ++r) {
        const RoadRecord& record = store->Road(r);
        // The two vertexAt calls may run in either order, which can change the numbering but not
        // the graph. The edge is undirected, so one cost serves both ways.
        boost::add_edge(vertexAt(r, 0), vertexAt(r, 1),
                        GPSRouteCost(*store, r, 0, record.Count(), record.Type(), 1, key), g);
    }
    const BoostVertex start = vertexOf.at({0, 0});
    // Vertices exist at junctions alone, so the search runs to the junction 5 units past kTo:
    // (980, 1980) has the key (3920, 7920).
    const BoostVertex goal = vertexOf.at({static_cast<int32_t>(4 * kTo.x), static_cast<int32_t>(4 * (kTo.y + 5.0f))});
    // Sized after the last vertex is added. Each astar_search call initialises both arrays again,
    // so the passes can share them.
    std::vector<BoostVertex> predecessors(boost::num_vertices(g));
    std::vector<float> distances(boost::num_vertices(g));
    for (auto _ : state) {
        try {
            boost::astar_search(g, start, BoostProfileEstimate(&points, goal),
                                boost::predecessor_map(predecessors.data())
                                    .distance_map(distances.data())
                                    .visitor(BoostGoalVisitor(goal)));
        } catch (const BoostFound&) {
        }
        benchmark::DoNotOptimize(distances[goal]);
    }
}
BENCHMARK(BM_BoostAStarSameCosts)->Unit(benchmark::kMillisecond);

} // namespace

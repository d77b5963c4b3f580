/*
 * Compares path search and nearest-vertex lookup on one random level that is built on first use
 * and then shared by the three benchmarks. The level is filled first and its links and weights are
 * then copied into the Boost graph, so both searches solve the same problem. Searches leave their
 * distances in the level's own vertices, while Boost writes to a separate array. The cell grid is
 * the part of the shared level that a benchmark switches on or off, before its timed loop.
 */
#include "engine/maths/CRandom.h"
#include "engine/world/GraphLevel_Z.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <vector>

// A 1,000-vertex level over a 1,000-unit square, each vertex joined both ways to about four
// random others, with random link weights; the same graph in a Boost adjacency list. Shortest
// distances from vertex 0 by the level's search and by Boost's Dijkstra; the nearest vertex of
// random points with and without the cell grid.
namespace {

constexpr uint32_t kGraphVertices = 1000;
// Each edge is added with links both ways, so 2,000 edges give 4,000 directed links, four per
// vertex on average.
constexpr uint32_t kGraphEdges = 2000;

struct GraphBenchScene {
    GraphLevel_Z level;
    using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                             boost::property<boost::edge_weight_t, float>>;
    BoostGraph boostGraph{kGraphVertices};

    GraphBenchScene()
    {
        CRandom random;
        level.AllocateArrays(kGraphVertices, kGraphEdges);
        for (uint32_t i = 0; i < kGraphVertices; ++i)
            level.AddVertex({static_cast<float>(random.Next() % 1000), 0.0f, static_cast<float>(random.Next() % 1000)});
        for (uint32_t i = 0; i < kGraphEdges; ++i)
            level.AddEdgeByIndex(static_cast<uint32_t>(random.Next()) % kGraphVertices,
                                 static_cast<uint32_t>(random.Next()) % kGraphVertices, true);
        level.ResetLinkWeights();
        // Walks the links as the level stores them, so each directed link gets its own weight and
        // the two directions of one edge can differ.
        for (uint32_t i = 0; i < kGraphVertices; ++i) {
            GraphVertex_Z& v = *level.GetVertex(i);
            for (uint32_t k = 0; k < v.LinkCount(); ++k) {
                // A remainder of 0 becomes weight 1 and 99 becomes 100; Dijkstra's algorithm needs
                // weights that are not negative.
                v.weights[k] = 1.0f + static_cast<float>(random.Next() % 100);
                boost::add_edge(i, static_cast<uint32_t>(level.GetVertexIndex(v.neighbours[k])), v.weights[k],
                                boostGraph);
            }
        }
        level.boxMin = {0.0f, 0.0f, 0.0f};
        level.boxMax = {1000.0f, 0.0f, 1000.0f};
    }
};

GraphBenchScene& Scene()
{
    // Built by the first caller. Every benchmark calls this ahead of its loop, so the building is
    // not timed.
    static GraphBenchScene scene;
    return scene;
}

void BM_GraphShortestDistances(benchmark::State& state)
{
    GraphLevel_Z& level = Scene().level;
    const GraphSearchRequest request{level.GetVertex(0), false, true};
    for (auto _ : state) {
        level.FindShortestDistances(request);
        benchmark::DoNotOptimize(level.GetVertex(kGraphVertices - 1)->searchDistance);
    }
}
BENCHMARK(BM_GraphShortestDistances);

void BM_GraphBoostDijkstra(benchmark::State& state)
{
    GraphBenchScene::BoostGraph& g = Scene().boostGraph;
    // With vecS storage a Boost vertex descriptor is a plain index, so a raw float array can serve
    // as the distance map.
    std::vector<float> distances(kGraphVertices);
    for (auto _ : state) {
        boost::dijkstra_shortest_paths(g, boost::vertex(0, g), boost::distance_map(distances.data()));
        benchmark::DoNotOptimize(distances.back());
    }
}
BENCHMARK(BM_GraphBoostDijkstra);

void BM_GraphFindNearestVertex(benchmark::State& state)
{
    GraphLevel_Z& level = Scene().level;
    // Both cases set the grid explicitly because the level is shared and an earlier run may have
    // left it in the other state.
    if (state.range(0) != 0)
        level.BuildCellGrid();
    else
        level.ReleaseCellGrid();
    CRandom random;
    for (auto _ : state) {
        const Vec3f point{static_cast<float>(random.Next() % 1000), 0.0f, static_cast<float>(random.Next() % 1000)};
        benchmark::DoNotOptimize(level.FindNearestVertex(point, 0));
    }
}
BENCHMARK(BM_GraphFindNearestVertex)->Arg(0)->Arg(1)->ArgName("grid");

} // namespace

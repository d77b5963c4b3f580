// A grid search expanded to the end of its open list over its whole 128 x 128 window of the
// sample generated world, its cells already cached (as once the first search of a place has
// run), beside Boost.Graph's A* search over the same cells with the same step costs and estimate.

#include "bench/worldgen/terrain/SampleGenWorldBench.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/ai/PATH_ATV_MANAGER.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const Vec3f kStart{-200.0f, 0.0f, 30.0f};
const Vec3f kGoal{200.0f, 0.0f, -30.0f};

/// The live sample world, its ground and a grid manager whose caches hold the window's cells.
struct GridScene {
    Mat4x4Buffer_Z nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    GenWorldPathGround ground;
    PATH_ATV_MANAGER grid;

    // The pool must be in gData before the world loads, because the world's nodes take their
    // matrices from it. One complete search then fills the cell caches, so the timed searches do
    // not pay for that. If loading fails, world stays null and the grid gets no ground, which is
    // why each benchmark tests world first.
    GridScene()
    {
        gData.matrixBuffer1 = &nodePool;
        world = LoadSampleGenWorld(images);
        if (!world)
            return;
        world->MakeLiveForTesting({0.0f, 0.0f, 0.0f});
        ground.world = world.get();
        grid.SetGround(&ground);
        const int32_t id = StartSearch();
        RunToEnd(*grid.Search(id));
        grid.ReleaseSearch(id);
    }
    // Takes things down in reverse: the grid lets go of the ground, the world stops and is
    // destroyed, and only then does the pool leave gData. It also runs after a failed load, hence
    // the test on world.
    ~GridScene()
    {
        grid.SetGround(nullptr);
        if (world)
            world->Stop();
        world.reset();
        gData.matrixBuffer1 = nullptr;
    }
    // The caller owns the returned id and hands it back through ReleaseSearch.
    int32_t StartSearch()
    {
        const int32_t id = grid.NewSearch();
        grid.Search(id)->SetStart(kStart);
        grid.Search(id)->SetGoal(kGoal);
        return id;
    }
    // Both limits are set far beyond what the window needs, so the search ends when its open list
    // is empty and not on a budget.
    int32_t RunToEnd(PATH_ATV_FINDER& search)
    {
        grid.SetCellBudget(1e9f);
        search.Expand(1 << 30);
        return search.expanded;
    }
};

void BM_GridSearchToTheEndOfItsWindow(benchmark::State& state)
{
    GridScene scene;
    if (!scene.world) {
        state.SkipWithError("the sample generated world does not load");
        return;
    }
    int64_t expanded = 0;
    for (auto _ : state) {
        // An expanded search has nothing left to do, so each iteration needs a new one; its setup
        // and release are part of the measured time.
        const int32_t id = scene.StartSearch();
        expanded += scene.RunToEnd(*scene.grid.Search(id));
        scene.grid.ReleaseSearch(id);
    }
    state.SetItemsProcessed(expanded);
}
BENCHMARK(BM_GridSearchToTheEndOfItsWindow)->Unit(benchmark::kMillisecond);

using BoostGrid = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, float>>;
using BoostVertex = boost::graph_traits<BoostGrid>::vertex_descriptor;

/// Twice the straight distance from a cell to the start position, as the grid search estimates.
class BoostCellEstimate : public boost::astar_heuristic<BoostGrid, float> {
public:
    BoostCellEstimate(int32_t minX, int32_t minY, int32_t width) : minX(minX), minY(minY), width(width) {}
    // Undoes the vertex numbering y * width + x, then scales cells by 10 units. With minX = minY =
    // -63 and width 127, vertex 130 is column 3, row 1, so cell (-60, -62) at (-600, -620); dx is
    // -400, dz is -650 and the estimate about 1526.
    float operator()(BoostVertex v) const
    {
        const float dx = static_cast<float>(minX + static_cast<int32_t>(v) % width) * 10.0f - kStart.x;
        const float dz = static_cast<float>(minY + static_cast<int32_t>(v) / width) * 10.0f - kStart.z;
        return 2.0f * std::sqrt(dx * dx + dz * dz);
    }

private:
    int32_t minX;
    int32_t minY;
    int32_t width;
};

void BM_BoostAStarOnTheSameCells(benchmark::State& state)
{
    GridScene scene;
    if (!scene.world) {
        state.SkipWithError("the sample generated world does not load");
        return;
    }
    // This search is never expanded; it only supplies the two end cells and the step costs.
    PATH_ATV_FINDER& search = *scene.grid.Search(scene.StartSearch());
    const PathCell goal = search.EndCell();
    const PathCell centre{(search.StartCell().x + goal.x) / 2, (search.StartCell().y + goal.y) / 2};
    // The window reaches 63 cells to each side of the centre, which makes 2 * 63 + 1 = 127 a side
    // and 16129 vertices.
    const int32_t minX = centre.x - 63;
    const int32_t minY = centre.y - 63;
    constexpr int32_t kWidth = 127;
    BoostGrid g(kWidth * kWidth);
    // Odd entries must stay the diagonal ones, since the loop tells them apart by j & 1.
    const int32_t steps[8][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
    scene.grid.SetCellBudget(1e9f);
    for (int32_t y = 0; y < kWidth; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            for (int32_t j = 0; j < 8; ++j) {
                const int32_t nx = x + steps[j][0];
                const int32_t ny = y + steps[j][1];
                // Without this test a column of -1 would be numbered as the last cell of the row
                // before.
                if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kWidth)
                    continue;
                const bool diagonal = (j & 1) != 0;
                // The two lengths are 10 and 10 times the root of 2, each passed along with its
                // reciprocal.
                const float cost = search.StepCost({minX + x, minY + y}, {minX + nx, minY + ny},
                                                   diagonal ? 0.070711f : 0.1f, diagonal ? 14.142136f : 10.0f);
                // A step whose cost is not positive gets no edge, so the graph holds no negative
                // weights, which A* could not take.
                if (cost > 0.0f)
                    boost::add_edge(static_cast<BoostVertex>(y * kWidth + x), static_cast<BoostVertex>(ny * kWidth + nx),
                                    cost, g);
            }
        }
    }
    // The search runs from the goal towards the start, matching the estimate, which measures to
    // kStart. With the goal at cell (20, -3) and both minimums at -63, the source is 60 * 127 + 83
    // = 7703.
    const auto source = static_cast<BoostVertex>((goal.y - minY) * kWidth + (goal.x - minX));
    std::vector<BoostVertex> predecessors(boost::num_vertices(g));
    std::vector<float> distances(boost::num_vertices(g));
    for (auto _ : state) {
        // The default visitor never stops the search, so it goes on past the start cell through
        // every reachable vertex. The call initialises both maps itself, so the vectors can be
        // reused.
        boost::astar_search(g, source, BoostCellEstimate(minX, minY, kWidth),
                            boost::predecessor_map(predecessors.data())
                                .distance_map(distances.data())
                                .visitor(boost::default_astar_visitor()));
        benchmark::DoNotOptimize(distances.data());
    }
}
BENCHMARK(BM_BoostAStarOnTheSameCells)->Unit(benchmark::kMillisecond);

} // namespace

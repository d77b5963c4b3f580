// FindLoop over an area of 1012 roads: a lattice of 23 x 23 junctions 50 units apart, every road
// of a type that loops may use, the whole lattice inside the rectangle.

#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int32_t kLoopLatticeSide = 23;
constexpr float kLoopLatticeGap = 50.0f;
constexpr uint8_t kLoopLatticeType = 6;

// Each junction adds a road towards higher x and one towards higher z where a neighbour exists, so
// no road is added twice: 23 * 22 in each direction, 1012 in all. The grid is built and the
// junctions linked after the last road is in, before a graph binds the store.
std::unique_ptr<StockRoads> MakeLoopLattice()
{
    auto store = std::make_unique<StockRoads>();
    for (int32_t z = 0; z < kLoopLatticeSide; ++z) {
        for (int32_t x = 0; x < kLoopLatticeSide; ++x) {
            const Vec2f a(kLoopLatticeGap * float(x), kLoopLatticeGap * float(z));
            if (x + 1 < kLoopLatticeSide) {
                Vec2f points[2] = {a, a + Vec2f(kLoopLatticeGap, 0.0f)};
                int32_t count = 2;
                store->AddRoad(points, count, kLoopLatticeType);
            }
            if (z + 1 < kLoopLatticeSide) {
                Vec2f points[2] = {a, a + Vec2f(0.0f, kLoopLatticeGap)};
                int32_t count = 2;
                store->AddRoad(points, count, kLoopLatticeType);
            }
        }
    }
    store->BuildGrid(true);
    store->LinkJunctions();
    return store;
}

void BM_FindLoopOverALattice(benchmark::State& state)
{
    auto store = MakeLoopLattice();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    auto loop = std::make_unique<RoadLoop>();
    // One gap beyond the last junction: 1150 against 1100. With -10 at the low corner, no junction
    // lies on the rectangle's border.
    const float far = kLoopLatticeGap * float(kLoopLatticeSide);
    for (auto _ : state)
        benchmark::DoNotOptimize(graph->FindLoop({-10.0f, -10.0f}, {far, far}, *loop));
    state.counters["roads"] = float(store->GetNbItems());
    // Holds the result of the last iteration, as the same loop object is passed to every search.
    state.counters["loop"] = float(loop->count);
}
BENCHMARK(BM_FindLoopOverALattice)->Unit(benchmark::kMicrosecond);

} // namespace

// Road searches of the region pass's two outcomes over hills where the terrain costs next to
// nothing, so that the search's own work shows: a chord whose end lies beyond a wall across its
// corridor, which finds nothing, and a small region closed by its ring, whose search finds
// nothing either; then a chord that does get through, where the flood before the search is the
// whole extra cost.

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadEdgeCosts.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kChordX0 = -20000.0f;
constexpr float kChordZ0 = 4000.0f;
constexpr float kChordX1 = 20000.0f;
constexpr float kChordZ1 = -3000.0f;

void SampleFloodHills(void*, float x, float z, RoadSample& out)
{
    const float height =
        400.0f * std::sin(x * 0.00021f) * std::cos(z * 0.00017f) + 150.0f * std::sin((x + z) * 0.0011f);
    out = {x, height, z, 1.0f};
}

/// A region chord's builder: drawn to the straight line, in a corridor about it.
std::unique_ptr<BuilderRoads> ChordBuilder()
{
    auto builder = std::make_unique<BuilderRoads>();
    builder->AddInfluence(kChordX0, kChordZ0, kChordX1, kChordZ1, 20.0f, 100000.0f);
    builder->BlockCorridor(6000.0f, 6000.0f, 2000.0f, kChordX0, kChordZ0, kChordX1, kChordZ1);
    builder->noiseScale = 0.14285715f;
    return builder;
}

void RunSearches(benchmark::State& state, BuilderRoads& builder, float x0, float z0, float x1, float z1)
{
    std::vector<Vec2f> out(BuilderRoads::kPathCapacity);
    int32_t points = 0;
    for (auto _ : state) {
        points = builder.FindPath(out.data(), BuilderRoads::kPathCapacity, {&SampleFloodHills, nullptr},
                                  &EdgeCostRoute, -1, -1, x0, z0, x1, z1);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["points"] = points;
}

void BM_FindPathChordBehindAWall(benchmark::State& state)
{
    auto builder = ChordBuilder();
    builder->BlockLine(0.0f, -20000.0f, 0.0f, 20000.0f);
    RunSearches(state, *builder, kChordX0, kChordZ0, kChordX1, kChordZ1);
}
BENCHMARK(BM_FindPathChordBehindAWall)->Unit(benchmark::kMillisecond);

// About the cells of the region pass's average search that finds nothing (some 1,250).
void BM_FindPathOutOfASmallRing(benchmark::State& state)
{
    auto builder = std::make_unique<BuilderRoads>();
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, -20, -20, 20, -20, 0);
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, 20, -20, 20, 20, 0);
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, 20, 20, -20, 20, 0);
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, -20, 20, -20, -20, 0);
    RunSearches(state, *builder, 15.0f, 15.0f, 3000.0f, 15.0f);
}
BENCHMARK(BM_FindPathOutOfASmallRing)->Unit(benchmark::kMicrosecond);

void BM_FindPathChordThrough(benchmark::State& state)
{
    auto builder = ChordBuilder();
    RunSearches(state, *builder, kChordX0, kChordZ0, kChordX1, kChordZ1);
}
BENCHMARK(BM_FindPathChordThrough)->Unit(benchmark::kMillisecond);

} // namespace

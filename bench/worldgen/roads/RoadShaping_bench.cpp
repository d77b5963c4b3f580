// The relaxation of a searched path, as the region pass relaxes its roads: a chord searched once
// over the full-size generation benchmark's hills with the path class's cost and the default cost
// noise, then relaxed afresh from the searched points each time. Passes run until none moves a
// point (at most 100), each taking terrain samples, edge costs and crowding probes per point.

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/RoadShaping.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

void SampleRelaxHills(void*, float x, float z, RoadSample& out)
{
    const float height = 400.0f * std::sin(x * 0.00021f) * std::cos(z * 0.00017f) + 150.0f * std::sin((x + z) * 0.0011f);
    out = {x, height, z, 1.0f};
}

void BM_RelaxSearchedPath(benchmark::State& state)
{
    constexpr float kX0 = -6000.0f;
    constexpr float kZ0 = 2500.0f;
    constexpr float kX1 = 6000.0f;
    constexpr float kZ1 = -1500.0f;
    auto builder = std::make_unique<BuilderRoads>();
    const RoadSampleFunction sample{&SampleRelaxHills, nullptr};
    std::vector<Vec2f> searched(BuilderRoads::kPathCapacity);
    const int32_t n = builder->FindPath(searched.data(), BuilderRoads::kPathCapacity, sample, &EdgeCostPath, -1, -1, kX0,
                                        kZ0, kX1, kZ1);
    searched.resize(static_cast<size_t>(n));
    std::vector<Vec2f> path;
    for (auto _ : state) {
        path = searched;
        RelaxPath(*builder, path.data(), n, sample, &EdgeCostPath);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["points"] = n;
}
BENCHMARK(BM_RelaxSearchedPath)->Unit(benchmark::kMillisecond);

} // namespace

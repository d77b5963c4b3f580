#include "engine/kernel/ParameterStore.h"
#include "game/vehicles/WheelSurface.h"

#include <benchmark/benchmark.h>

namespace {

/// A table that answers every entry with a value of its index.
class BenchSurfaceTable : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override { return static_cast<float>(index % 7) * 0.25f; }
};

// The blend of the wheel surface update for the six wheels of a truck, each on all 18 kinds.
void BM_UpdateWheelSurfaces(benchmark::State& state)
{
    BenchSurfaceTable table;
    float shares[6][kSurfaceKinds];
    for (int w = 0; w < 6; ++w)
        for (int k = 0; k < kSurfaceKinds; ++k)
            shares[w][k] = static_cast<float>(1 + (w + k) % 5);
    WheelSurface surfaces[6];
    for (auto _ : state) {
        for (int w = 0; w < 6; ++w)
            BlendWheelSurface(surfaces[w], shares[w], &table, WheelWetness(0.2f, 0.001f * static_cast<float>(w)));
        benchmark::DoNotOptimize(surfaces[5][16]);
    }
}
BENCHMARK(BM_UpdateWheelSurfaces);

} // namespace

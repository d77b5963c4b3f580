#include "bench/worldgen/decor/DecorBenchWorld.h"

#include <benchmark/benchmark.h>

namespace {

// The pass of a camera standing still over a settled tree: the whole traversal, nothing to make.
void BM_DecorPassAtRest(benchmark::State& state)
{
    DecorBenchWorld world;
    for (int i = 0; i < 2000; ++i)
        world.Pass(10.0f, 10.0f, 1);
    for (auto _ : state)
        world.Pass(10.0f, 10.0f, 1);
    state.counters["cells"] = static_cast<double>(static_cast<cA_ContainerDecorStructure&>(world.context->DecorStructure()).CellCount());
}
BENCHMARK(BM_DecorPassAtRest);

// A camera driving along x at 30 units a pass: splits, merges and one generated cell a pass.
void BM_DecorPassAlongAPath(benchmark::State& state)
{
    DecorBenchWorld world;
    float x = 0.0f;
    for (auto _ : state) {
        world.Pass(x, 10.0f, 1);
        x += 30.0f;
    }
}
BENCHMARK(BM_DecorPassAlongAPath);

// From an empty tree until a pass generates nothing more within the threshold's reach.
void BM_DecorColdStartUntilTheRingIsComplete(benchmark::State& state)
{
    for (auto _ : state) {
        DecorBenchWorld world;
        int passes = 0;
        int quiet = 0;
        while (quiet < 20 && passes < 100000) {
            world.Pass(10.0f, 10.0f, 1);
            quiet = world.context->decorPass.passGenerated == 0 ? quiet + 1 : 0;
            ++passes;
        }
        state.counters["passes"] = passes;
    }
}
BENCHMARK(BM_DecorColdStartUntilTheRingIsComplete)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The point query on the sample generated world's main context: the trees' groups (rock and
// fields) and every group, each on fresh records at spread points (cold: the context's caches
// cleared first; warm: the same points again), and the water depth at a point.

#include "bench/worldgen/terrain/SampleGenWorldBench.h"
#include "tools/worldtool/LoadedWorld.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kQueryBenchPoints = 256;

struct QueryBenchWorld {
    DecorMaker* previous = DecorMaker::current;
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;

    QueryBenchWorld()
    {
        InstallDecorMaker();
        world = LoadSampleGenWorld(images);
        if (world)
            world->MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    }
    ~QueryBenchWorld()
    {
        world.reset();
        DecorMaker::current = previous;
    }
};

// Points spread over 256 x 256 units around the origin.
Float4 QueryBenchPoint(int i)
{
    return {static_cast<float>((i * 37) % 256) - 128.0f, 0.0f, static_cast<float>((i * 91) % 256) - 128.0f, 1.0f};
}

void RunQueries(benchmark::State& state, uint32_t mask)
{
    QueryBenchWorld bench;
    if (!bench.world) {
        state.SkipWithError("the sample world did not load");
        return;
    }
    GenWorldContext& context = bench.world->MainContext();
    const bool cold = state.range(0) == 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            context.ResetEvaluators();
            state.ResumeTiming();
        }
        for (int i = 0; i < kQueryBenchPoints; ++i) {
            GenCell q;
            q.position = QueryBenchPoint(i);
            if (mask == 0)
                EvalAllQueryBits(q, context.Parameters());
            else
                EvalContextQuery(context, q, mask);
            benchmark::DoNotOptimize(q.memo);
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueryBenchPoints);
}

void BM_GenQueryTrees(benchmark::State& state)
{
    RunQueries(state, GenCell::kGranite | GenCell::kFields);
}
BENCHMARK(BM_GenQueryTrees)->Arg(0)->Arg(1);

void BM_GenQueryAllBits(benchmark::State& state)
{
    RunQueries(state, 0);
}
BENCHMARK(BM_GenQueryAllBits)->Arg(0)->Arg(1);

void BM_WaterDepthAt(benchmark::State& state)
{
    QueryBenchWorld bench;
    if (!bench.world) {
        state.SkipWithError("the sample world did not load");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kQueryBenchPoints; ++i)
            benchmark::DoNotOptimize(bench.world->WaterDepthAt({QueryBenchPoint(i).x, 0.0f, QueryBenchPoint(i).z}));
    }
    state.SetItemsProcessed(state.iterations() * kQueryBenchPoints);
}
BENCHMARK(BM_WaterDepthAt);

} // namespace

// Ground cells evaluated at points along a row, as the ground-colour queries and the decor ask
// for them (through the cell cache when asked as near, in full on a row far from the focus),
// and the cell noise field over fresh records.

#include "tests/support/TerrainBenchWorld.h"
#include "worldgen/terrain/GenCell.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kGenCellBenchPoints = 1024;

void BM_EvaluateGenCellAtRow(benchmark::State& state)
{
    TerrainBenchWorld world(0);
    DecorObjectParameters& block = world.context->Parameters();
    const bool nearAllowed = state.range(0) != 0;
    const float rowZ = nearAllowed ? 12.0f : 5000.0f;
    for (auto _ : state) {
        for (int i = 0; i < kGenCellBenchPoints; ++i) {
            GenCell cell;
            cell.position = {float(i) * 0.7f, 0.0f, rowZ, 1.0f};
            EvaluateGenCellAt(cell, block, nullptr, nearAllowed);
            benchmark::DoNotOptimize(cell.groundColour);
        }
    }
    state.SetItemsProcessed(state.iterations() * kGenCellBenchPoints);
}
BENCHMARK(BM_EvaluateGenCellAtRow)->Arg(0)->Arg(1);

void BM_CellNoiseFieldFreshRecords(benchmark::State& state)
{
    TerrainBenchWorld world(0);
    world.Bind(2, 64, 100.0f, [](int32_t x, int32_t z) { return float(x + z); });
    DecorObjectParameters& block = world.context->Parameters();
    for (auto _ : state) {
        for (int i = 0; i < kGenCellBenchPoints; ++i) {
            GroundQuery record;
            benchmark::DoNotOptimize(GenCell::EvalNoiseField(record, float(i) * 3.1f, 40.0f, block));
        }
    }
    state.SetItemsProcessed(state.iterations() * kGenCellBenchPoints);
}
BENCHMARK(BM_CellNoiseFieldFreshRecords);

} // namespace

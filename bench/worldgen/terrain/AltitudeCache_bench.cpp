// AltitudeCache::GetHeight of the query context (4096 entries) along a camera path: the wheels'
// keys around a camera that moves 0.5 units a frame (mostly hits, a new row of misses now and
// then), the same keys again (all hits), and keys that take each other's slots (all misses).

#include "tests/support/TerrainBenchWorld.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFrames = 256;
constexpr int kPatchSide = 8;   // an 8 x 8 patch of keys under the camera each frame

void BM_GetHeightCameraPath(benchmark::State& state)
{
    TerrainBenchWorld world(0);
    AltitudeCache& cache = world.context->Altitude();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int frame = 0; frame < kFrames; ++frame) {
            const float cameraX = 0.5f * float(frame);
            world.context->MoveFocus({cameraX, 0.0f, 0.0f});
            for (int k = 0; k < kPatchSide * kPatchSide; ++k)
                sum += cache.HeightAt(cameraX + float(k % kPatchSide) - 4.0f, float(k / kPatchSide) - 4.0f);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFrames * kPatchSide * kPatchSide);
}

void BM_GetHeightHits(benchmark::State& state)
{
    TerrainBenchWorld world(0);
    AltitudeCache& cache = world.context->Altitude();
    for (int32_t k = 0; k < 1024; ++k)
        cache.GetHeight({k % 32, 0, k / 32, 1});
    for (auto _ : state) {
        float sum = 0.0f;
        for (int32_t k = 0; k < 1024; ++k)
            sum += cache.GetHeight({k % 32, 0, k / 32, 1});
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}

void BM_GetHeightMisses(benchmark::State& state)
{
    // Keys (x, z) and (x, z + 64) share a slot of the small table: alternating them always misses.
    TerrainBenchWorld world(0);
    AltitudeCache& cache = world.context->Altitude();
    int32_t row = 0;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int32_t k = 0; k < 256; ++k)
            sum += cache.GetHeight({k % 64, 0, row + 64 * (k / 64), 1});
        row = (row + 1) % 64;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

} // namespace

BENCHMARK(BM_GetHeightCameraPath);
BENCHMARK(BM_GetHeightHits);
BENCHMARK(BM_GetHeightMisses);

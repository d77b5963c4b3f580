// GetAltitude of a live world along a camera path, on the main context's 4096-entry table: a
// path that stays on cached keys (hits) and one that keeps moving onto new keys (misses).

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kWorldBenchPoints = 1024;

// The node matrix pool that the game makes at start-up; the world's own nodes take matrices from it.
struct BenchNodePool {
    Mat4x4Buffer_Z pool;
    BenchNodePool() { gData.matrixBuffer1 = &pool; }
    ~BenchNodePool() { gData.matrixBuffer1 = nullptr; }
};

struct LiveBenchWorld {
    BenchNodePool nodePool;
    std::vector<uint8_t> image;
    std::unique_ptr<GenWorldTerrain_Z> world = std::make_unique<GenWorldTerrain_Z>();

    LiveBenchWorld()
    {
        GenWorldPayload payload;
        payload.seed = 1234;
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        payload.Write(w);
        ByteReader reader(bytes.data(), bytes.size());
        std::vector<float> values;
        for (int32_t z = 0; z < 256; ++z) {
            for (int32_t x = 0; x < 256; ++x)
                values.push_back(std::floor(2000.0f + 600.0f * std::sin(float(x) * 0.05f) * std::cos(float(z) * 0.07f)));
        }
        std::string error;
        NoiseImage header;
        if (!world->Load(reader) || !NoiseImageWriter::Write({256, 256, 6, 0.0f, 10000.0f}, values, image, error) ||
            !NoiseImage::Read(image.data(), image.size(), "bench", header) || !world->BindNoiseImage(0, header))
            std::abort();
        world->MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    }
};

LiveBenchWorld& BenchWorld()
{
    static LiveBenchWorld world;
    return world;
}

// A camera creeping across 32 x 32 keys near the focus: after the first pass every key is cached.
void BM_GenWorldAltitudeHits(benchmark::State& state)
{
    GenWorldTerrain_Z& world = *BenchWorld().world;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kWorldBenchPoints; ++i)
            sum += world.GetAltitude({float(i % 32) + 0.25f, 0.0f, float(i / 32) - 16.0f});
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWorldBenchPoints);
}
BENCHMARK(BM_GenWorldAltitudeHits);

// A camera driving on: each pass moves 37 units, so its keys are new to the table.
void BM_GenWorldAltitudeMisses(benchmark::State& state)
{
    GenWorldTerrain_Z& world = *BenchWorld().world;
    float start = -900.0f;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kWorldBenchPoints; ++i)
            sum += world.GetAltitude({start + float(i % 32), 0.0f, float(i / 32) - 16.0f});
        start = start > 900.0f ? -900.0f : start + 37.0f;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWorldBenchPoints);
}
BENCHMARK(BM_GenWorldAltitudeMisses);

} // namespace

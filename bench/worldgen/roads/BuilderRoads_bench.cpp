// One 10 km road over the sample generated world's base field (its noise image built from the
// sample data's description), with the road-class cost and the default cost noise: the
// least-cost search alone, and the whole single-road build (search, relaxation, shaping and the
// store, which takes a road this wide as pieces). Then one long search of the kind the region
// pass makes over the full-size generation benchmark's hills, where the terrain costs next to
// nothing and the search's own work shows: the time per cell opened.

#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadBuilders.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/NoiseImage.h"
#include "worldgen/terrain/SampleTerrainForRoad.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kRoadX0 = -5000.0f;
constexpr float kRoadZ0 = -1500.0f;
constexpr float kRoadX1 = 5000.0f;
constexpr float kRoadZ1 = 1500.0f;

/// The sample world's base field, bound in a started context.
struct SampleBaseField {
    std::vector<uint8_t> image;
    std::unique_ptr<GenWorldContext> context = std::make_unique<GenWorldContext>();

    SampleBaseField()
    {
        std::vector<uint8_t> text;
        NoiseImageDescription description;
        std::string error;
        NoiseImage header;
        if (!worldtoolfiles::ReadWhole(RIDGE_SAMPLE_DATA_DIR "/GENWORLD/Base.noise.txt", text)
            || !description.Parse(std::string(text.begin(), text.end()), error)
            || !NoiseImageWriter::Write(description.layout, description.Values(), image, error)
            || !NoiseImage::Read(image.data(), image.size(), "Base.noise", header))
            std::abort();
        context->SetSeed(20081015);
        context->SetCacheSwitch(0);
        context->Start();
        if (!context->BindNoiseImage(GenWorldContext::kBaseSlot, header))
            std::abort();
    }
    RoadSampleFunction Sampler() { return TerrainRoadSampler(context->Altitude().Source().BaseField()); }
};

void BM_FindPathTenKilometres(benchmark::State& state)
{
    SampleBaseField world;
    auto builder = std::make_unique<BuilderRoads>();
    std::vector<Vec2f> out(BuilderRoads::kPathCapacity);
    const RoadSampleFunction sample = world.Sampler();
    int32_t points = 0;
    for (auto _ : state) {
        points = builder->FindPath(out.data(), BuilderRoads::kPathCapacity, sample, &EdgeCostRoute, -1, -1, kRoadX0,
                                   kRoadZ0, kRoadX1, kRoadZ1);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["points"] = points;
}
BENCHMARK(BM_FindPathTenKilometres)->Unit(benchmark::kMillisecond);

void BM_BuildRoadBetweenPointsTenKilometres(benchmark::State& state)
{
    SampleBaseField world;
    auto builder = std::make_unique<BuilderRoads>();
    auto store = std::make_unique<StockRoads>();
    builder->Bind(store.get(), nullptr);
    const RoadSampleFunction sample = world.Sampler();
    for (auto _ : state) {
        state.PauseTiming();
        store->Clear();
        state.ResumeTiming();
        const int32_t road = BuildRoadBetweenPoints(*builder, 11, sample, &EdgeCostRoute, -1, -1, kRoadX0, kRoadZ0,
                                                    kRoadX1, kRoadZ1);
        benchmark::DoNotOptimize(road);
    }
    state.counters["roads"] = store->GetNbItems();
}
BENCHMARK(BM_BuildRoadBetweenPointsTenKilometres)->Unit(benchmark::kMillisecond);

float HillsHeight(float x, float z)
{
    return 400.0f * std::sin(x * 0.00021f) * std::cos(z * 0.00017f) + 150.0f * std::sin((x + z) * 0.0011f);
}

void SampleHills(void*, float x, float z, RoadSample& out)
{
    out = {x, HillsHeight(x, z), z, 1.0f};
}

// A region road: a chord across a wide region, drawn to its straight line, in a corridor about it.
void BM_FindPathRegionChord(benchmark::State& state)
{
    constexpr float kX0 = -20000.0f;
    constexpr float kZ0 = 4000.0f;
    constexpr float kX1 = 20000.0f;
    constexpr float kZ1 = -3000.0f;
    auto builder = std::make_unique<BuilderRoads>();
    std::vector<Vec2f> out(BuilderRoads::kPathCapacity);
    builder->AddInfluence(kX0, kZ0, kX1, kZ1, 20.0f, 100000.0f);
    builder->BlockCorridor(6000.0f, 6000.0f, 2000.0f, kX0, kZ0, kX1, kZ1);
    builder->noiseScale = 0.14285715f;
    int32_t points = 0;
    int64_t cells = 0;
    for (auto _ : state) {
        points = builder->FindPath(out.data(), BuilderRoads::kPathCapacity, {&SampleHills, nullptr}, &EdgeCostRoute,
                                   -1, -1, kX0, kZ0, kX1, kZ1);
        cells += builder->SearchedCells();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["points"] = points;
    state.counters["cells"] = builder->SearchedCells();
    state.counters["per_cell"] = benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindPathRegionChord)->Unit(benchmark::kMillisecond);

} // namespace

// Road surfaces on the sample generated world with the sample road network: building the surfaces
// of every tile of a jump, the surface lookup that each height sample makes, the carved terrain
// height and the road influence of a ground sample.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "tools/worldtool/RoadText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include "bench/worldgen/terrain/SampleGenWorldBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRoadBenchData = std::string(RIDGE_SOURCE_DIR) + "/data/";

std::string ReadRoadBenchText(const std::string& name)
{
    std::vector<uint8_t> bytes;
    worldtoolfiles::ReadWhole(kRoadBenchData + name, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The road text quoted in the heading of the sample road manifest.
std::string SampleRoadText()
{
    std::istringstream lines(ReadRoadBenchText("SampleRoads.DPC.txt"));
    std::string text;
    for (std::string line; std::getline(lines, line) && line.rfind("//", 0) == 0;)
        if (line.rfind("//   ", 0) == 0)
            text += line.substr(5) + "\n";
    return text;
}

/// The sample world, live around the origin, with the sample road network bound to its
/// generation context's road form (not mirrored: only the building is timed).
struct RoadBenchWorld {
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    StockRoads roads;

    bool Load()
    {
        world = LoadSampleGenWorld(images);
        if (!world)
            return false;
        std::string error;
        world->MakeLiveForTesting({0.0f, 0.0f, 0.0f});
        RoadText roadText;
        if (!roadText.Parse(SampleRoadText(), "SampleRoads", error) || !roadText.BuildStore(roads).empty())
            return false;
        world->ThreadContext().SetMirrorRequests(false);
        world->ThreadContext().Road().roads = &roads;
        return true;
    }
    AGW_TerraRoad& Form() { return world->ThreadContext().Road(); }
};

void BM_BuildRoadSurfacesOfAJumpOnTheSampleWorld(benchmark::State& state)
{
    RoadBenchWorld bench;
    if (!bench.Load()) {
        state.SkipWithError("the sample world does not load");
        return;
    }
    AGW_TerraRoad& form = bench.Form();
    const Vec3f camera(100.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        form.Reset();
        form.TileWindow().RunAll(camera);
        benchmark::DoNotOptimize(form.Pool().LiveCount());
    }
    state.counters["surfaces"] = static_cast<double>(form.Pool().LiveCount());
    state.counters["tiles"] = benchmark::Counter(256.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildRoadSurfacesOfAJumpOnTheSampleWorld)->Unit(benchmark::kMillisecond);

// Height samples every unit along the junction road at (100, 0), gathered by a query of radius
// 30 (the list) or 61 (the grid).
void BM_SurfacesAtPerHeightSample(benchmark::State& state)
{
    RoadBenchWorld bench;
    if (!bench.Load()) {
        state.SkipWithError("the sample world does not load");
        return;
    }
    AGW_TerraRoad& form = bench.Form();
    const Vec3f centre(100.0f, 0.0f, 0.0f);
    form.TileWindow().RunAll(centre);
    form.SetFocus(centre);
    form.BeginQuery(centre, static_cast<float>(state.range(0)));
    const cA_RoadSegment* found[AGW_TerraRoad::kMaxSurfacesAt];
    int32_t i = 0;
    for (auto _ : state) {
        const Vec3f point(centre.x - 25.0f + static_cast<float>(i % 50), 0.0f, static_cast<float>(i % 7) - 3.0f);
        benchmark::DoNotOptimize(form.SurfacesAt(point, found));
        ++i;
    }
    form.EndQuery();
}
BENCHMARK(BM_SurfacesAtPerHeightSample)->Arg(30)->Arg(61);

} // namespace

namespace {

// The full terrain height with the road carving, beside the junction road (0) and away from every
// road (1).
void BM_ComputeTerrainAltitudeWithRoads(benchmark::State& state)
{
    RoadBenchWorld bench;
    if (!bench.Load()) {
        state.SkipWithError("the sample world does not load");
        return;
    }
    const Vec3f centre(100.0f, 0.0f, 0.0f);
    bench.Form().TileWindow().RunAll(centre);
    AGW_Altitude& altitude = bench.world->ThreadContext().Altitude().Source();
    const float baseX = state.range(0) == 0 ? 50.0f : 2500.0f;
    const float baseZ = state.range(0) == 0 ? 0.0f : 2500.0f;
    int32_t i = 0;
    for (auto _ : state) {
        const Vec3f p(baseX + static_cast<float>(i % 40), 0.0f, baseZ + static_cast<float>(i % 13) - 6.0f);
        benchmark::DoNotOptimize(altitude.ComputeTerrainAltitude(p, 0));
        ++i;
    }
}
BENCHMARK(BM_ComputeTerrainAltitudeWithRoads)->Arg(0)->Arg(1);

// The road influence of one ground sample beside the junction road.
void BM_GroundInfluencePerSample(benchmark::State& state)
{
    RoadBenchWorld bench;
    if (!bench.Load()) {
        state.SkipWithError("the sample world does not load");
        return;
    }
    const Vec3f centre(100.0f, 0.0f, 0.0f);
    AGW_TerraRoad& form = bench.Form();
    form.TileWindow().RunAll(centre);
    int32_t i = 0;
    for (auto _ : state) {
        GenCell cell;
        cell.position = Float4{50.0f + static_cast<float>(i % 40), 0.0f, static_cast<float>(i % 13) - 6.0f, 1.0f};
        benchmark::DoNotOptimize(form.GroundInfluence(cell));
        ++i;
    }
}
BENCHMARK(BM_GroundInfluencePerSample);

} // namespace

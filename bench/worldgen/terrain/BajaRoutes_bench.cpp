// GenerateBajaRaces on the sample generated world of the data root: its world text and noise image
// descriptions are read from the source tree and its images written by the world tool's writer.

#include "worldgen/terrain/BajaRoutes.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/maths/CRandom.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include "bench/worldgen/terrain/SampleGenWorldBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// The sample world, live around the origin; null when its texts do not load.
std::unique_ptr<GenWorldTerrain_Z> LoadBajaSampleWorld(std::vector<std::vector<uint8_t>>& images)
{
    std::unique_ptr<GenWorldTerrain_Z> world = LoadSampleGenWorld(images);
    if (world)
        world->MakeLiveForTesting({0.0f, 0.0f, 0.0f});
    return world;
}

void BM_GenerateBajaRacesOnTheSampleWorld(benchmark::State& state)
{
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world = LoadBajaSampleWorld(images);
    if (!world) {
        state.SkipWithError("the sample world does not load");
        return;
    }
    BajaTerrain terrain{world->MainContext(), world.get()};
    for (auto _ : state) {
        CRandom random;
        random.Seed(666);
        BajaDirections directions;
        RaceDescArray races;
        GenerateBajaRaces(races, terrain, random, directions);
        benchmark::DoNotOptimize(races.data());
    }
}
BENCHMARK(BM_GenerateBajaRacesOnTheSampleWorld)->Unit(benchmark::kMillisecond);

} // namespace

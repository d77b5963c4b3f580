// One 512 x 512 map tile of the sample generated world, as "SaveGenWorldMapTiles" computes it:
// a full ground cell and the water at every pixel. The picture's write is left out.
#include "bench/worldgen/terrain/SampleGenWorldBench.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Float4.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/commands/GenWorldMapExport.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GenWorldMapTile(benchmark::State& state)
{
    // The node matrix pool that the game makes at start-up; the world's own nodes take from it.
    Mat4x4Buffer_Z nodePool;
    gData.matrixBuffer1 = &nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world = LoadSampleGenWorld(images);
    if (!world) {
        state.SkipWithError("the sample generated world does not load");
        gData.matrixBuffer1 = nullptr;
        return;
    }
    // Tile 136 lies just past the world's centre, where the sample's ground is generated.
    const GenWorldMapArea area = MapTileArea(136);
    world->MakeLiveForTesting({area.x0, 0.0f, area.z0});
    GenWorldMapSource source;
    source.sample = [&world](float x, float z, Float4& colour, float& water) {
        world->QueryGroundColourAndWater(Vec3f{x, 0.0f, z}, colour, water);
    };
    for (auto _ : state) {
        std::vector<uint32_t> pixels = ComputeGenWorldMap(area, source);
        benchmark::DoNotOptimize(pixels.data());
    }
    world->Stop();
    world.reset();
    gData.matrixBuffer1 = nullptr;
}
BENCHMARK(BM_GenWorldMapTile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// GenerateBajaRaces on the sample generated world of the data root: its world text and noise image
// descriptions are read from the source tree and its images written by the world tool's writer.

#include "worldgen/terrain/BajaRoutes.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/CRandom.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kBajaWorldFolder = std::string(RIDGE_SOURCE_DIR) + "/data/GENWORLD/";

std::string ReadBajaText(const std::string& name)
{
    std::vector<uint8_t> bytes;
    worldtoolfiles::ReadWhole(kBajaWorldFolder + name, bytes);
    return std::string(bytes.begin(), bytes.end());
}

/// The sample world, live around the origin; null when its texts do not load.
std::unique_ptr<GenWorldTerrain_Z> LoadBajaSampleWorld(std::vector<std::vector<uint8_t>>& images)
{
    WorldText text;
    std::string error;
    if (!WorldText::Parse(ReadBajaText("SampleGenWorld.txt"), text, error))
        return nullptr;
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    text.payload.Write(w);
    ByteReader reader(bytes.data(), bytes.size());
    auto world = std::make_unique<GenWorldTerrain_Z>();
    if (!world->Load(reader))
        return nullptr;
    images.reserve(TerrainText::kSlotCount);
    for (int slot = 0; slot < TerrainText::kSlotCount; ++slot) {
        const std::string& name = text.terrain.images[size_t(slot)];
        if (name.empty())
            continue;
        NoiseImageDescription description;
        std::vector<uint8_t>& image = images.emplace_back();
        NoiseImage header;
        if (!description.Parse(ReadBajaText(name + ".txt"), error)
            || !NoiseImageWriter::Write(description.layout, description.Values(), image, error)
            || !NoiseImage::Read(image.data(), image.size(), name.c_str(), header) || !world->BindNoiseImage(slot, header))
            return nullptr;
    }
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

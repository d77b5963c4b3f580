// BuildRaceList over 500 generated descriptions on pieces of road spread over 20 km: unnamed checkpoint
// races laid on the roads, with gate kinds, nearest roads and names worked out, and the exports kept in memory.

#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/RaceListBuild.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 20 by 20 pieces of road 975 long, 1000 apart, over a square of 20 km: each race lies on one.
void BuildRoadPieces(StockRoads& roads)
{
    for (int32_t row = 0; row < 20; ++row) {
        for (int32_t column = 0; column < 20; ++column) {
            const float x = 1000.0f * static_cast<float>(column);
            const float z = 1000.0f * static_cast<float>(row);
            std::vector<Vec2f> piece = {{x, z}, {x + 500, z + 3}, {x + 975, z}};
            int32_t count = 3;
            roads.AddRoad(piece.data(), count, static_cast<uint8_t>((row + column) % 14));
        }
    }
    roads.BuildGrid(true);
}

RaceDescArray Descriptions()
{
    RaceDescArray races;
    for (int32_t i = 0; i < 500; ++i) {
        RaceDesc& race = races[AppendNewRaceDesc(races)];
        const float x = 1000.0f * static_cast<float>(i % 20);
        const float z = 1000.0f * static_cast<float>((i / 20) % 20);
        race.kind = static_cast<uint32_t>(i % 30) | (static_cast<uint32_t>(i % 3) << 8);
        race.raceScenario = i % 9 == 0 ? 7 : 2;
        race.length = 300.0f * static_cast<float>(i % 17);
        race.startPosition = {x + 20.0f, 0.0f, z + 3.0f};
        race.endPosition = {x + 900.0f, 0.0f, z - 2.0f};
        for (int32_t c = 0; c < 4; ++c) {
            race.checkpoints.Add({x + 180.0f + 160.0f * static_cast<float>(c), 0.0f, z + 1.0f});
            race.orientations.Add({});
        }
    }
    return races;
}

void BM_BuildRaceListOf500GeneratedDescriptions(benchmark::State& state)
{
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
    StockRoads roads;
    BuildRoadPieces(roads);
    RaceDescArray generated = Descriptions();
    const RaceDescArray none;
    GeneratedOfflineVisibleObject container;
    RaceListSources sources;
    sources.roads = &roads;
    sources.generated = &generated;
    sources.scripted = &none;
    for (auto _ : state) {
        BuildRaceList(container, sources, false);
        benchmark::DoNotOptimize(container.races.data());
    }
    state.counters["races"] = static_cast<double>(container.races.size());
}

} // namespace

BENCHMARK(BM_BuildRaceListOf500GeneratedDescriptions)->Unit(benchmark::kMillisecond);

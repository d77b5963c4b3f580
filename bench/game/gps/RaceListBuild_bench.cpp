// BuildRaceList over 500 generated descriptions on a grid of streets: unnamed checkpoint races laid
// on the roads, with gate kinds, nearest roads and names worked out, and the exports kept in memory.

#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/RaceListBuild.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BuildStreets(StockRoads& roads)
{
    for (int32_t k = 0; k < 20; ++k) {
        const float at = 200.0f * static_cast<float>(k);
        std::vector<Vec2f> along = {{0, at}, {2000, at + 5}, {3990, at}};
        std::vector<Vec2f> across = {{at, 0}, {at + 5, 2000}, {at, 3990}};
        int32_t count = 3;
        roads.AddRoad(along.data(), count, static_cast<uint8_t>(k % 21));
        count = 3;
        roads.AddRoad(across.data(), count, 11);
    }
    roads.BuildGrid(true);
}

RaceDescArray Descriptions()
{
    RaceDescArray races;
    for (int32_t i = 0; i < 500; ++i) {
        RaceDesc& race = races[AppendNewRaceDesc(races)];
        const float row = 200.0f * static_cast<float>(i % 20);
        race.kind = static_cast<uint32_t>(i % 30) | (static_cast<uint32_t>(i % 3) << 8);
        race.raceScenario = i % 9 == 0 ? 7 : 2;
        race.length = 300.0f * static_cast<float>(i % 17);
        race.startPosition = {50.0f + static_cast<float>(i), 0.0f, row + 3.0f};
        race.endPosition = {1500.0f + static_cast<float>(i), 0.0f, row - 2.0f};
        for (int32_t c = 0; c < 4; ++c) {
            race.checkpoints.Add({300.0f + 250.0f * static_cast<float>(c), 0.0f, row + 1.0f});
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
    BuildStreets(roads);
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

// The race gates' two hot paths: the start gates of 500 races around the player reported each
// frame (already spawned, so kept by key), and the decor placement's gate question against 1000
// registered races, asked once per plant as the decor places them.

#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "tests/game/gps/RaceServiceFakes.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Lays the races in rows of 40 around the origin. With 500 races and a spread of 200, starts run
// from x = -4000 to 3800 and z = -2400 to 0.
void AddRaces(GeneratedOfflineVisibleObject& races, int count, float spread)
{
    races.ResetRaceList();
    // Room for all races up front keeps emplace_back from moving those already registered.
    races.races.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        races.races.emplace_back();
        MissionInfo& race = races.races.back();
        std::snprintf(race.name, sizeof(race.name), "race %d", i);
        const float x = static_cast<float>(i % 40) * spread - 20.0f * spread;
        const float z = static_cast<float>(i / 40) * spread - 12.0f * spread;
        race.startPosition = {x, 0, z};
        race.endPosition = {x + 300.0f, 0, z};
        race.startRoad = race.endRoad = -1;
        // Checkpoints stand 60, 120, 180 and 240 units past the start, before the end at 300; each
        // adds a road entry too, so both arrays stay equally long.
        for (int k = 0; k < 4; ++k) {
            race.checkpoints.Add({x + 60.0f * static_cast<float>(k + 1), 0, z});
            race.checkpointRoads.Add(-1);
        }
        races.RegisterMission(race);
    }
}

void BM_GateCollect500Races(benchmark::State& state)
{
    NodeLocalPlayer player;
    player.MoveTo({0, 0, 0});
    GenWorldTerrain_Z world;
    FakeRaceRun run;
    FakeOfferHost host;
    GeneratedOfflineVisibleObject races;
    races.genWorld = &world;
    races.services.race = &run;
    races.services.host = &host;
    AddRaces(races, 500, 200.0f);
    VisibleObjectMgr_G::VisibleEntryList list;
    // This untimed pass creates the entries to be marked as spawned. The farthest start is about
    // 4,665 units from the player, well within 10000.
    races.Collect(list, 10000.0f);
    // Entries are chained by index, and index 0 ends the chain.
    for (uint16_t i = list.Head(); i != 0; i = list.At(i).next)
        list.At(i).entry->spawned = 1;
    for (auto _ : state) {
        list.BeginFrame();
        races.Collect(list, 10000.0f);
        list.EndFrame(nullptr);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_GateCollect500Races);

void BM_IsClearOfRaceGates1000Races(benchmark::State& state)
{
    GeneratedOfflineVisibleObject races;
    AddRaces(races, 1000, 100.0f);
    uint32_t i = 0;
    for (auto _ : state) {
        // The questions walk a 64 by 64 grid, x from -1000 to 953 and z from -1000 to 827, then
        // repeat. Steps of 31 and 29 against races 100 apart vary the offset to the gates. The
        // pattern even survives i wrapping, as 2^32 is a multiple of 4096.
        const float x = static_cast<float>(i % 64) * 31.0f - 1000.0f;
        const float z = static_cast<float>((i / 64) % 64) * 29.0f - 1000.0f;
        benchmark::DoNotOptimize(races.IsClearOfRaceGates(x, 0, z, 2.0f));
        ++i;
    }
}
BENCHMARK(BM_IsClearOfRaceGates1000Races);

} // namespace

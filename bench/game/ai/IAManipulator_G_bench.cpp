// A race's frame for the AI drivers' manager: 32 drivers on one chain (a road course of three
// checkpoints), moving back and forth before the first one at scripted positions, ranked by the
// racer order and each updated in race order (progress with its cursor move and remaining
// distance, sensing), as the race status runs it every frame while racing.

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/ai/AiClasses.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/gps/GPSMgr_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

/// The node matrix pool that the generated world's nodes take, installed while it lives.
struct MatrixPoolSlot {
    Mat4x4Buffer_Z pool;
    MatrixPoolSlot() { gData.matrixBuffer1 = &pool; }
    ~MatrixPoolSlot() { gData.matrixBuffer1 = nullptr; }
};

void BM_UpdateOf32DriversOnOneChain(benchmark::State& state)
{
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
    MatrixPoolSlot poolSlot;
    StockRoads store;
    const Vec2f points[] = {{-300.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, 0.0f}, {700.0f, 0.0f}};
    int32_t count = 4;
    store.AddRoad(points, count, 11);
    store.BuildGrid(true);
    store.LinkJunctions();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(&store);
    GPSMgr_G gps;
    gps.RegisterCosts(*graph, nullptr);
    PATH_ATV_MANAGER grid;
    IAPathBlockManager paths;
    paths.SetServices({&store, graph.get(), &gps, &grid});
    auto world = std::make_unique<GenWorldTerrain_Z>();
    auto status = std::make_unique<MissionStatus_G>();
    MissionInfo course;
    course.startRotation = {{0.0f, 1.5707963f, 0.0f}, 1.0f};
    for (float x : {200.0f, 400.0f, 600.0f})
        course.checkpoints.Add({x, 0.0f, 0.0f});
    course.endPosition = {680.0f, 0.0f, 0.0f};
    course.lapCount = 1;
    course.aiTimes[0] = 60.0f;
    status->currentMission = &course;
    auto manager = std::make_unique<IAManipulator_G>();
    manager->context = {status.get(), &paths, {world.get(), &store, graph.get()}};
    manager->InitDrivers();
    Vec3f playerPosition;
    Quat playerRotation;
    manager->CreateDrivers(IAManipulator_G::kMaxDrivers, playerPosition, course, status->racers, playerRotation);
    manager->AttachDrivers(course);
    status->state = MissionStatus_G::kRacingState;
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        for (int32_t i = 0; i < manager->DriverCount(); ++i) {
            AIDriver& driver = manager->Driver(i);
            driver.position = {50.0f + 100.0f * std::sin(t + 0.2f * float(i)), 0.0f, float(i % 5) - 2.0f};
        }
        RankRacers(status->racers);
        manager->UpdateDrivers(1.0f / 60.0f);
        benchmark::DoNotOptimize(status->racers.racers[0]);
    }
    manager->ResetDrivers();
}
BENCHMARK(BM_UpdateOf32DriversOnOneChain);

} // namespace

// A race's frame for the AI drivers' manager: 32 drivers on one chain (a road course of three
// checkpoints), moving back and forth before the first one at scripted positions, ranked by the
// racer order and each updated in race order (progress with its cursor move and remaining
// distance, sensing), as the race status runs it every frame while racing.

#include "bench/game/ai/BenchRaceCourse.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "worldgen/roads/RoadTypes.h"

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
    BenchRaceCourse race({{{-300.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, 0.0f}, {700.0f, 0.0f}}});
    MissionInfo& course = race.course;
    for (float x : {200.0f, 400.0f, 600.0f})
        course.checkpoints.Add({x, 0.0f, 0.0f});
    course.endPosition = {680.0f, 0.0f, 0.0f};
    course.aiTimes[0] = 60.0f;
    MissionStatus_G* status = race.status.get();
    auto manager = race.MakeManager();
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

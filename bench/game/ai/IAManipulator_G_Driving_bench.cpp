// A racing frame of the AI drivers' manager: 32 drivers driving on one chain (a 10 km road course)
// among 200 prop boxes beside the road, each sensing its vehicle, keeping its local path with its
// obstacles, pacing, moving over the terrain and checking for wrecks, then the AI cars' map
// objects putting the 32 vehicles at the drivers' poses.

#include "bench/game/ai/BenchRaceCourse.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/gps/IACarVisibleObject.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/roads/RoadTypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// The node matrix pool and a class manager for the vehicle agents, in their gData slots.
struct DrivingSlots {
    Mat4x4Buffer_Z pool;
    ClassManager_Z classes;
    DrivingSlots()
    {
        gData.matrixBuffer1 = &pool;
        classes.Init();
        gData.classManager = &classes;
        classes.RegisterClass("BaseObject_Z", "MVehicle_G", &Construct<MVehicle_G>);
    }
    ~DrivingSlots()
    {
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        gData.classManager = nullptr;
        gData.matrixBuffer1 = nullptr;
    }
};

void BM_RacingFrameOf32DriversAmong200Props(benchmark::State& state)
{
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
    DrivingSlots slots;
    // One road a kilometre, end to end (a road record spans at most about 1 km).
    std::vector<std::vector<Vec2f>> roads;
    for (float x = -1000.0f; x < 10000.0f; x += 1000.0f)
        roads.push_back({{x, 0.0f}, {x + 250.0f, 0.0f}, {x + 500.0f, 0.0f}, {x + 750.0f, 0.0f}, {x + 1000.0f, 0.0f}});
    BenchRaceCourse race(roads);
    MissionInfo& course = race.course;
    for (float x = 2000.0f; x < 9000.0f; x += 2000.0f)
        course.checkpoints.Add({x, 0.0f, 0.0f});
    course.endPosition = {9500.0f, 0.0f, 0.0f};
    course.aiTimes[0] = 400.0f;
    MissionStatus_G* status = race.status.get();
    AIBoxList props;
    for (int32_t i = 0; i < 200; ++i) {
        const float x = 30.0f + 45.0f * float(i);
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * (6.0f + float(i % 7));
        props.boxes.push_back(MakeGroundBox({x, 0.5f, side}, {1.0f, 0.5f, 1.0f}, 0.3f * float(i), 1u));
    }
    auto manager = race.MakeManager();
    manager->context.staticBoxes = &props;
    manager->playerFixed = true;
    manager->deathRtcOverride = 0;
    manager->InitDrivers();
    Vec3f playerPosition;
    Quat playerRotation;
    manager->CreateDrivers(IAManipulator_G::kMaxDrivers, playerPosition, course, status->racers, playerRotation);
    manager->AttachDrivers(course);
    IACarVisibleObject cars;
    RaceServices services;
    services.race = &manager->raceView;
    cars.services = &services;
    VisibleObjectMgr_G::VisibleEntryList entries;
    for (int32_t i = 0; i < manager->DriverCount(); ++i) {
        AIDriver& driver = manager->Driver(i);
        const std::string name = "AI_CAR_" + std::to_string(i);
        driver.vehicle = slots.classes.NewNamedObject(NameKeyOf("MVehicle_G"), NameKeyOf(name.c_str()));
        VisibleObjectMgr_G::VisibleEntry& entry =
            *entries.At(entries.FindOrAdd(IACarVisibleObject::kTag | static_cast<uint32_t>(i), &cars)).entry;
        entry.spawned = 1;
        entry.instance = driver.vehicle;
    }
    status->state = MissionStatus_G::kRacingState;
    const float dt = 1.0f / 60.0f;
    cars.frameTime = dt;
    for (auto _ : state) {
        status->raceTime += dt;
        RankRacers(status->racers);
        manager->UpdateDrivers(dt);
        cars.Collect(entries, 0.0f);
        benchmark::DoNotOptimize(manager->Driver(0).position);
    }
    state.counters["static queries"] = double(manager->staticQueries);
    manager->ResetDrivers();
    entries.Clear();
}
BENCHMARK(BM_RacingFrameOf32DriversAmong200Props)->Unit(benchmark::kMicrosecond);

} // namespace

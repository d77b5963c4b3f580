// A frame of the road traffic with its sixteen cells filled: a ring road of 6000 units in each of
// the 4 x 4 cells around the player (ten vehicles on each circuit), the clock moving on, every
// point placed on its circuit and offered, and five vehicle agents posed on the road.

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/ai/TrafficManipulator_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

template <class T> BaseObject_Z* MakeTrafficObject() { return new T(); }

/// The node matrix pool and a class manager for the vehicle agents, in their gData slots.
struct TrafficSlots {
    Mat4x4Buffer_Z pool;
    ClassManager_Z classes;
    TrafficSlots()
    {
        gData.matrixBuffer1 = &pool;
        classes.Init();
        gData.classManager = &classes;
        classes.RegisterClass("BaseObject_Z", "MVehicle_G", &MakeTrafficObject<MVehicle_G>);
    }
    ~TrafficSlots()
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

/// A square ring of four roads from (x, z), side long, points at most 100 apart.
void AddTrafficRing(StockRoads& store, float x, float z, float side)
{
    const Vec2f corners[5] = {{x, z}, {x + side, z}, {x + side, z + side}, {x, z + side}, {x, z}};
    // Two roads a side: a road record spans at most about 1000 units.
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t half = 0; half < 2; ++half) {
            const Vec2f from = corners[c] + (corners[c + 1] - corners[c]) * (0.5f * float(half));
            const Vec2f to = corners[c] + (corners[c + 1] - corners[c]) * (0.5f * float(half + 1));
            std::vector<Vec2f> points;
            const int32_t steps = static_cast<int32_t>(std::ceil(0.5f * side / 100.0f));
            for (int32_t s = 0; s <= steps; ++s)
                points.push_back(from + (to - from) * (float(s) / float(steps)));
            int32_t count = static_cast<int32_t>(points.size());
            store.AddRoad(points.data(), count, 11);
        }
}

void BM_TrafficFrameWithSixteenCellsAndFiveVehicles(benchmark::State& state)
{
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    SetUpRoadTypes(colour, colour, colour);
    TrafficSlots slots;
    StockRoads store;
    for (int32_t i = -2; i < 2; ++i)
        for (int32_t j = -2; j < 2; ++j)
            AddTrafficRing(store, 2000.0f * float(i) + 200.0f, 2000.0f * float(j) + 200.0f, 1500.0f);
    store.BuildGrid(true);
    store.LinkJunctions();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(&store);
    auto traffic = std::make_unique<TrafficManipulator_G>();
    traffic->playerFixed = true;
    traffic->player.present = true;
    traffic->player.position = Vec3f(950.0f, 0.0f, 200.0f);
    traffic->spawnVehicle = [&slots] { return slots.classes.NewObjectAutoName("MVehicle_G"); };
    const RaceWorld world{nullptr, &store, graph.get()};
    traffic->trafficClock.Set(1000);
    // The circuits are built once, on the first frames.
    for (int32_t frame = 0; frame < 3; ++frame)
        traffic->UpdateTraffic(world, 1.0f / 30.0f);
    int32_t filled = 0;
    for (const TrafficCellSlot& cell : traffic->cells)
        filled += cell.vehicleCount > 0 ? 1 : 0;
    int32_t realized = 0;
    for (const TrafficVehicleRecord& record : traffic->records)
        realized += record.free == 0 ? 1 : 0;
    if (filled != TrafficManipulator_G::kCells || realized != TrafficManipulator_G::kCandidates) {
        state.SkipWithError("the scene did not fill sixteen cells and five vehicles");
        return;
    }
    for (auto _ : state) {
        traffic->trafficClock.Set(traffic->trafficClock.Get() + 33);
        traffic->UpdateTraffic(world, 1.0f / 30.0f);
        benchmark::DoNotOptimize(traffic->records[0].position);
    }
    traffic.reset();
}
BENCHMARK(BM_TrafficFrameWithSixteenCellsAndFiveVehicles);

} // namespace

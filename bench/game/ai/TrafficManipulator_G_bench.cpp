// A frame of the road traffic with its sixteen cells filled (four circuits of 2400 units around the
// player, twelve of 6000 units further out: 136 traffic vehicles), the clock moving on, every point
// placed on its circuit and offered, and five vehicle agents posed on the road.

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
#include <string>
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

/// A square ring from (x, z), side long, of roadsPerSide roads a side, points at most 100 apart.
void AddTrafficRing(StockRoads& store, float x, float z, float side, int32_t roadsPerSide)
{
    const Vec2f corners[5] = {{x, z}, {x + side, z}, {x + side, z + side}, {x, z + side}, {x, z}};
    // A road record spans at most about 1000 units.
    const float share = 1.0f / float(roadsPerSide);
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t part = 0; part < roadsPerSide; ++part) {
            const Vec2f from = corners[c] + (corners[c + 1] - corners[c]) * (share * float(part));
            const Vec2f to = corners[c] + (corners[c + 1] - corners[c]) * (share * float(part + 1));
            std::vector<Vec2f> points;
            const int32_t steps = static_cast<int32_t>(std::ceil(share * side / 100.0f));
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
    // Around the player a ring of 2400 of sixteen roads, the best circuit of the four cells whose
    // boxes hold it (four vehicles each); a ring of 6000 of eight roads in each other cell.
    AddTrafficRing(store, 700.0f, 700.0f, 600.0f, 4);
    for (int32_t i = -2; i < 2; ++i)
        for (int32_t j = -2; j < 2; ++j)
            if (i < -1 || i > 0 || j < -1 || j > 0)
                AddTrafficRing(store, 2000.0f * float(i) + 200.0f, 2000.0f * float(j) + 200.0f, 1500.0f, 2);
    store.BuildGrid(true);
    store.LinkJunctions();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(&store);
    auto traffic = std::make_unique<TrafficManipulator_G>();
    traffic->playerFixed = true;
    traffic->player.present = true;
    traffic->player.position = Vec3f(1000.0f, 0.0f, 900.0f);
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
        const std::string error = "the scene filled " + std::to_string(filled) + " cells and realized " +
                                  std::to_string(realized) + " vehicles, not sixteen and five";
        state.SkipWithError(error.c_str());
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

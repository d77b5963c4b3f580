#pragma once

#include "game/ai/AiClasses.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/gps/GPSMgr_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <memory>
#include <vector>

/// A race course for the AI drivers' benchmarks: roads of type 11 with their graph and route costs, the
/// path chains over them, an empty generated world, and a race status whose one-lap mission starts
/// heading along +x (its checkpoints, end and times are the benchmark's). The road types and the node
/// matrix pool must be set up before it is made.
struct BenchRaceCourse {
    StockRoads store;
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();
    GPSMgr_G gps;
    PATH_ATV_MANAGER grid;
    IAPathBlockManager paths;
    std::unique_ptr<GenWorldTerrain_Z> world = std::make_unique<GenWorldTerrain_Z>();
    std::unique_ptr<MissionStatus_G> status = std::make_unique<MissionStatus_G>();
    MissionInfo course;

    explicit BenchRaceCourse(const std::vector<std::vector<Vec2f>>& roads)
    {
        for (const std::vector<Vec2f>& road : roads) {
            auto count = static_cast<int32_t>(road.size());
            store.AddRoad(road.data(), count, 11);
        }
        store.BuildGrid(true);
        store.LinkJunctions();
        graph->Bind(&store);
        gps.RegisterCosts(*graph, nullptr);
        paths.SetServices({&store, graph.get(), &gps, &grid});
        course.startRotation = {{0.0f, 1.5707963f, 0.0f}, 1.0f};
        course.lapCount = 1;
        status->currentMission = &course;
    }
    BenchRaceCourse(const BenchRaceCourse&) = delete;
    BenchRaceCourse& operator=(const BenchRaceCourse&) = delete;

    /// A drivers' manager reading the course's status, paths and world.
    std::unique_ptr<IAManipulator_G> MakeManager()
    {
        auto manager = std::make_unique<IAManipulator_G>();
        manager->context = {status.get(), &paths, {world.get(), &store, graph.get()}};
        return manager;
    }
};

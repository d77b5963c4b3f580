#pragma once

#include "game/ai/IAPathBlockManager.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/gps/GPSMgr_G.h"
#include "tests/game/ai/PathTestGround.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <initializer_list>
#include <memory>
#include <string>

/// Roads, their graph with the GPS costs, a grid path manager on level ground and a path-block
/// manager serving chains on them. The manager is declared last: it gives its GPS requests and
/// grid searches back first.
struct PathChainScene {
    StockRoads store;
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();
    GPSMgr_G gps;
    PathTestGround ground;
    PATH_ATV_MANAGER grid;
    IAPathBlockManager manager;

    PathChainScene()
    {
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        SetUpRoadTypes(colour, colour, colour);
    }
    void AddRoad(std::initializer_list<Vec2f> points, uint8_t type = 11)
    {
        int32_t count = static_cast<int32_t>(points.size());
        store.AddRoad(points.begin(), count, type);
    }
    /// Builds grid, junctions and graph, and hands everything to the manager.
    void Bind()
    {
        store.BuildGrid(true);
        store.LinkJunctions();
        graph->Bind(&store);
        gps.RegisterCosts(*graph, nullptr);
        grid.SetGround(&ground);
        manager.SetServices({&store, graph.get(), &gps, &grid});
    }
    PathServices Services() { return {&store, graph.get(), &gps, &grid}; }
};

/// A course of gates in order, each heading along heading; the first 60 behind it, the others 1.
inline void SetGates(PathCursor& cursor, std::initializer_list<std::pair<Vec2f, Vec2f>> gates, float width = 20.0f)
{
    cursor.ResetGates();
    float back = 60.0f;
    for (const auto& [position, heading] : gates) {
        cursor.gates.Add(PathGate::Make(position, heading, width, back));
        back = 1.0f;
    }
}

/// The kinds of a chain's blocks in order, one letter each: s straight, c checkpoint, r road,
/// x cross-country, f finish.
inline std::string ChainKinds(const PathChain& chain)
{
    std::string kinds;
    for (const IAPathBlock* b = chain.head; b != nullptr; b = b->next)
        kinds += "sc" "rx" "??f"[b->kind];
    return kinds;
}

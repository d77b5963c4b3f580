#pragma once

#include "game/ai/PathAtvGround.h"
#include "tools/worldtool/RoadText.h"

#include <vector>

class StockRoads;

/// The ground of the grid search command: heights and roughness of a loaded world, the roads of a
/// road store (distance to the nearest centre line) and the square lakes of a road text (their
/// water level above the world's height).
class RaceToolGround final : public PathAtvGround {
public:
    float Height(float x, float z) override { return world.Height(x, z); }
    float BigLakeDepth(float x, float z) override;
    float Roughness(float x, float z) override { return world.Roughness(x, z); }
    float NearestRoad(float x, float z, float limit, int32_t& type) override;

    GenWorldPathGround world;
    const StockRoads* roads = nullptr;
    std::vector<RoadTextLake> lakes;
};

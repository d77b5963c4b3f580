/*
 * Answers the grid search for roads and square lakes; overlapping lakes give the greatest depth,
 * and dry points give 0.
 */
#include "tools/race/RaceToolGround.h"

#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>

float RaceToolGround::BigLakeDepth(float x, float z)
{
    float depth = 0.0f;
    for (const RoadTextLake& lake : lakes) {
        if (std::fabs(x - lake.x) <= lake.halfSize && std::fabs(z - lake.z) <= lake.halfSize)
            depth = std::max(depth, lake.level - Height(x, z));
    }
    return depth;
}

float RaceToolGround::NearestRoad(float x, float z, float limit, int32_t& type)
{
    RoadPosition nearest;
    const float distanceSq = roads != nullptr ? roads->FindNearestRoad({x, z}, nearest, limit) : -1.0f;
    // Negative covers both no road within limit and no road store; type then stays as the caller
    // left it.
    if (distanceSq < 0.0f)
        return kNoRoad;
    type = roads->Road(nearest.road).Type();
    return std::sqrt(distanceSq);
}

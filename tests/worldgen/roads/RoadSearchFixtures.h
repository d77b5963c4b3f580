#pragma once

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadSample.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

/// A terrain for the road search tests: the plane height = slopeX x + slopeZ z, weight 1 except
/// at one heavy world point.
struct TestRoadTerrain {
    float slopeX = 0.0f;
    float slopeZ = 0.0f;
    float heavyX = 1e9f;
    float heavyZ = 1e9f;
    float heavyWeight = 1.0f;

    static void Sample(void* data, float x, float z, RoadSample& out)
    {
        const TestRoadTerrain& t = *static_cast<const TestRoadTerrain*>(data);
        out = {x, t.slopeX * x + t.slopeZ * z, z, x == t.heavyX && z == t.heavyZ ? t.heavyWeight : 1.0f};
    }
    RoadSampleFunction Function() { return {&Sample, this}; }
};

/// Horizontal distance times the weight entered: no slope or turn terms, so that paths are easy
/// to foresee.
inline float TestDistanceCost(const RoadSample& from, const RoadSample& to, float)
{
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    return std::sqrt(dx * dx + dz * dz) * to.weight;
}

/// A builder without cost noise, as the search tests want it; large, so on the heap.
inline std::unique_ptr<BuilderRoads> QuietBuilder()
{
    auto builder = std::make_unique<BuilderRoads>();
    builder->noiseAmplitude = 0.0f;
    return builder;
}

/// FindPath into a vector of the found points.
inline std::vector<Vec2f> SearchTestPath(BuilderRoads& builder, TestRoadTerrain& terrain, RoadCostFunction cost,
                                         float x0, float z0, float x1, float z1, int32_t startDir = -1,
                                         int32_t endDir = -1)
{
    std::vector<Vec2f> out(BuilderRoads::kPathCapacity);
    const int32_t n = builder.FindPath(out.data(), static_cast<int32_t>(out.size()), terrain.Function(), cost, startDir,
                                       endDir, x0, z0, x1, z1);
    out.resize(static_cast<size_t>(n));
    return out;
}

#include "game/ai/PathAtvGround.h"

#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/cA_RoadSegment.h"

float GenWorldPathGround::Height(float x, float z)
{
    return world != nullptr ? world->GetAltitude({x, 0.0f, z}) : 0.0f;
}

float GenWorldPathGround::BigLakeDepth(float x, float z)
{
    if (world == nullptr || world->Kind() != 1)
        return 0.0f;
    float depth = 0.0f;
    if (world->MainContext().BigLake().WaterDepthAt({x, 0.0f, z}, &depth, nullptr) <= 0)
        return 0.0f;
    return depth > 0.0f ? depth : 0.0f;
}

float GenWorldPathGround::Roughness(float x, float z)
{
    if (world == nullptr || world->Kind() != 1)
        return 0.0f;
    return EvalGroundFieldWithDensity(world->MainContext(), {x, 0.0f, z});
}

float GenWorldPathGround::NearestRoad(float x, float z, float limit, int32_t& type)
{
    if (world == nullptr || world->Kind() != 1)
        return kNoRoad;
    const cA_RoadSegment* surface = nullptr;
    const float distance = world->MainContext().Road().FindNearestSegment(limit, {x, 0.0f, z}, nullptr, nullptr, &surface);
    if (surface == nullptr || distance >= kNoRoad)
        return kNoRoad;
    type = surface->type;
    return distance;
}

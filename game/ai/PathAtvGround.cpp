/*
 * Answers the cell cache's questions about a point (height, object top, lake depth, roughness,
 * nearest road) from the generated world. PATH_ATV_MANAGER fills in the world, the object tree and
 * the placed root. Without a world the answers are neutral, and lake, roughness and road also need
 * a world of kind 1.
 */
#include "game/ai/PathAtvGround.h"

#include "engine/maths/Segment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/Node_Z.h"
#include "game/ai/AIGroundRay.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/cA_RoadSegment.h"

namespace {

// What the grid search stands on: the level's own objects, not what the generated world placed
// under its root nor any vehicle.
bool StandsStill(const Node_Z& node, const void* context)
{
    // The context must point to a Handle_Z; ObjectTopBelow passes its placedRoot.
    if (IsPlacedUnder(node, *static_cast<const Handle_Z*>(context)))
        return false;
    const auto& vehicles = MVehicle_G::List();
    for (uint32_t i = 0; i < vehicles.GetCount(); ++i)
        if (vehicles[i] != nullptr && vehicles[i]->OwnsNode(node))
            return false;
    return true;
}

} // namespace

float PathAtvGround::ObjectTopBelow(float, float, float, float)
{
    return kNoObject;
}

float GenWorldPathGround::ObjectTopBelow(float x, float z, float top, float length)
{
    if (objects == nullptr)
        return kNoObject;
    const MoveHit nearest =
        NearestRayHit(*objects, DownwardRay(Vec3f(x, top, z), length), kGroundRayMasks, &StandsStill, &placedRoot);
    // Turns the distance along the ray back into a height. For terrain at 20 the cache asks with
    // top 120 and length 100; a hit after 95 gives 25, which becomes the cell's height.
    return nearest.valid != 0 ? top - nearest.ray.distance : kNoObject;
}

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
    // A negative depth becomes 0; the cache refuses a cell only above 0.2.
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
    // Written only when a road is found, so the caller may read type only if the distance returned
    // is below kNoRoad.
    type = surface->type;
    return distance;
}

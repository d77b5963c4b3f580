#include "game/ai/PathAtvGround.h"

#include "engine/maths/Segment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/cA_RoadSegment.h"

namespace {

// The masks of the game's other downward rays at the ground (the navigator's, the tornadoes').
constexpr uint32_t kObjectRayMasks[4] = {0x202, 0x10FC1, 0, 0};

// What the grid search stands on: the level's own objects, not what the generated world placed
// under its root nor any vehicle.
bool StandsStill(const Node_Z& node, const void* context)
{
    const Handle_Z root = *static_cast<const Handle_Z*>(context);
    if (root.Get() != nullptr && (node.GetHandle() == root || node.HasAncestor(root)))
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
        NearestRayHit(*objects, DownwardRay(Vec3f(x, top, z), length), kObjectRayMasks, &StandsStill, &placedRoot);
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

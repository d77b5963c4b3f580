/*
 * Closes or opens the road nearest to a point by changing the flags on its record. The node
 * version finds the road network through the node's world and its generated terrain, then passes
 * the node's x and z to the point version.
 */
#include "game/items/ConditionRoads.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

constexpr float kRoadReach = 100.0f;
constexpr uint32_t kOpenedFlags = roadflags::kClosed | roadflags::kNoForward | roadflags::kNoBackward;

} // namespace

// A node standing on the road's line (distance 0) closes that road too: only "no road" (-1) is
// left out.
int32_t SetRoadClosedNear(StockRoads& roads, const Vec2f& point, bool closed)
{
    RoadPosition nearest;
    const float distanceSq = roads.FindNearestRoad(point, nearest, kRoadReach);
    // The distance is squared, so the limit is 10000: a road 99 units away is taken, one at
    // exactly 100 is not.
    if (distanceSq < 0.0f || nearest.road < 0 || distanceSq >= kRoadReach * kRoadReach)
        return -1;
    RoadRecord& road = roads.Road(nearest.road);
    if (closed)
        road.SetFlags(roadflags::kClosed);
    else
        road.ClearFlags(kOpenedFlags);
    return nearest.road;
}

void SetRoadClosedNear(const Node_Z& node, bool closed)
{
    const WorldManager_Z* worlds = gData.worldManager;
    auto* world = worlds != nullptr ? dynamic_cast<World_Z*>(worlds->GetWorldOfNode(node).Get()) : nullptr;
    auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
    auto* network = generated != nullptr ? dynamic_cast<GwRoad_Z*>(generated->roadNetwork.Get()) : nullptr;
    // A world without generated terrain or roads ends up here as null, and nothing happens.
    if (network == nullptr)
        return;
    const Vec3f at = node.GetWorldMatrix().Translation();
    SetRoadClosedNear(network->roads, {at.x, at.z}, closed);
}

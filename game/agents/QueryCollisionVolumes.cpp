/*
 * Finds the light volume around a world point. The world's grid gathers nodes near the point, each
 * node's collision volume is tested box by box, and the handles of the nodes that contain the
 * point go to LightVolumeAgent_G::PickSmallest, which makes the choice. Collision volumes of other
 * kinds are not filtered out before that, so they take up hit slots too.
 */
#include "engine/collision/CollisionVolData.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "engine/scene/WorldQueries.h"
#include "game/agents/VolumeAgents.h"

#include <cmath>

namespace {

constexpr int32_t kLightQueryHits = 32;
// Grid results gathered before the boxes are tested; a light query needs no more.
constexpr int32_t kLightQueryGather = 64;

bool LightQueryBoxContains(const OrientedBox& box, const Vec3f& point)
{
    const Vec3f offset = point - box.Centre();
    // The point is inside when its offset along each axis is within that axis's extent; a point
    // exactly on a face counts as inside.
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(Vec3f::Dot(offset, box.Axis(axis))) > box.Extent(axis))
            return false;
    return true;
}

bool LightQueryVolumeContains(const CollisionVol_Z& volume, const Node_Z& node, const Vec3f& point)
{
    const CollisionVolData& data = volume.GetData();
    for (size_t i = 0; i < data.boxes.size(); ++i) {
        OrientedBox box;
        VolumeBoxWorld(data, static_cast<int32_t>(i), node.GetWorldMatrix(), box);
        if (LightQueryBoxContains(box, point))
            return true;
    }
    return false;
}

} // namespace

LightVolumeAgent_G* QueryCollisionVolumes(NodeWorld& world, const Vec3f& point)
{
    SeadHandle_Z* grid = world.GetCollisionGrid();
    if (grid == nullptr)
        return nullptr;
    SeadResult results[kLightQueryGather];
    SeadQuery query = MakeSeadQuery(world.GetWorldIndex(), results, kLightQueryGather);
    // The rectangle is the point itself, given as both corners. Height plays no part here and is
    // first checked by the box test.
    GrowSeadQueryRect(*grid, query, point.x, point.z, point.x, point.z);
    Handle_Z hits[kLightQueryHits];
    int32_t count = 0;
    for (int32_t i = 0; i < query.count && count < kLightQueryHits; ++i) {
        const Node_Z* node = results[i].node;
        const auto* volume = node != nullptr ? dynamic_cast<const CollisionVol_Z*>(node->object) : nullptr;
        if (volume != nullptr && LightQueryVolumeContains(*volume, *node, point))
            hits[count++] = node->GetHandle();
    }
    // The loop above has no early return, so the marks are cleared whatever was found.
    ClearSeadQueryMarks(query);
    return LightVolumeAgent_G::PickSmallest(hits, count);
}

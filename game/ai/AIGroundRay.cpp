/*
 * Finds the ground below a point by a downward ray through the world's collision grid. Cast hands
 * what must be ignored to KeepNode through an untyped context pointer, which is why KeepNode casts
 * it back to Excluded.
 */
#include "game/ai/AIGroundRay.h"

#include "engine/play/GameWorld.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

struct Excluded {
    const MVehicle_G* own;
    Handle_Z generatedRoot;
};

bool KeepNode(const Node_Z& node, const void* context)
{
    const auto& excluded = *static_cast<const Excluded*>(context);
    if (excluded.own != nullptr && excluded.own->OwnsNode(node))
        return false;
    return !IsPlacedUnder(node, excluded.generatedRoot);
}

} // namespace

bool IsPlacedUnder(const Node_Z& node, Handle_Z placedRoot)
{
    // A null root must match no node, so it is tested before the comparisons.
    return placedRoot.Get() != nullptr && (node.GetHandle() == placedRoot || node.HasAncestor(placedRoot));
}

bool AIGroundRay::Cast(const Vec3f& origin, float length, const MVehicle_G* own, const GenWorldTerrain_Z* generated,
                       float& height, Vec3f& normal) const
{
    NodeWorld* grid = GameWorld::AsNodeWorld(world);
    if (grid == nullptr)
        return false;
    const Excluded excluded{own, generated != nullptr ? generated->subRootNode : Handle_Z()};
    const MoveHit hit = NearestRayHit(*grid, DownwardRay(origin, length), kGroundRayMasks, &KeepNode, &excluded);
    if (hit.valid == 0)
        return false;
    // The ray is vertical, so its distance is a height difference: from y = 50, a hit at 12 lies
    // at 38. On failure both outputs stay untouched.
    height = origin.y - hit.ray.distance;
    normal = hit.ray.normal;
    return true;
}

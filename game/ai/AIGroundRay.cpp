#include "game/ai/AIGroundRay.h"

#include "engine/play/GameWorld.h"
#include "engine/scene/NearestRayHit.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/MVehicle_G.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

// The ground rays' classes: the level's solid volumes and surfaces.
constexpr uint32_t kGroundRayValues[4] = {0x202, 0x10FC1, 0, 0};

struct Excluded {
    const MVehicle_G* own;
    Handle_Z generatedRoot;
};

bool KeepNode(const Node_Z& node, const void* context)
{
    const auto& excluded = *static_cast<const Excluded*>(context);
    if (excluded.own != nullptr && excluded.own->OwnsNode(node))
        return false;
    const Handle_Z root = excluded.generatedRoot;
    return root.Get() == nullptr || (node.GetHandle() != root && !node.HasAncestor(root));
}

} // namespace

bool AIGroundRay::Cast(const Vec3f& origin, float length, const MVehicle_G* own, const GenWorldTerrain_Z* generated,
                       float& height, Vec3f& normal) const
{
    NodeWorld* grid = GameWorld::AsNodeWorld(world);
    if (grid == nullptr)
        return false;
    const Excluded excluded{own, generated != nullptr ? generated->subRootNode : Handle_Z()};
    const MoveHit hit = NearestRayHit(*grid, DownwardRay(origin, length), kGroundRayValues, &KeepNode, &excluded);
    if (hit.valid == 0)
        return false;
    height = origin.y - hit.ray.distance;
    normal = hit.ray.normal;
    return true;
}

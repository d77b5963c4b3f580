/*
 * Turns the collision volumes of a moving vehicle into the same world boxes that the static
 * queries deliver, so both can share one list. They hold the pose of this moment and must be built
 * again once the vehicle has moved.
 */
#include "game/ai/AIVehicleBoxes.h"

#include "engine/collision/BoxTransforms.h"
#include "engine/geometry/Lod_Z.h"
#include "engine/geometry/Mesh_Z.h"
#include "engine/geometry/MeshRecords.h"
#include "engine/scene/Node_Z.h"
#include "game/vehicles/MVehicle_G.h"

namespace {

/// The collision boxes of a level-of-detail or mesh object; null for any other.
const DynArray_Z<CollisionBox, 8>* BoxesOf(const Object_Z* object)
{
    if (const auto* lod = dynamic_cast<const Lod_Z*>(object))
        return &lod->boxes;
    if (const auto* mesh = dynamic_cast<const Mesh_Z*>(object))
        return &mesh->boxes;
    return nullptr;
}

} // namespace

void AppendVehicleBoxes(const MVehicle_G& vehicle, std::vector<AIStaticBox>& out)
{
    const auto* node = dynamic_cast<const Node_Z*>(vehicle.physicsNodeResource.Get());
    const DynArray_Z<CollisionBox, 8>* boxes = node != nullptr ? BoxesOf(node->object) : nullptr;
    if (boxes == nullptr)
        return;
    // The pose comes from the vehicle itself, not from the node's matrix, and has unit scale, so
    // the boxes keep their stored size.
    const Mat4x4 pose = BuildMat4x4FromQuatScaleTrans(vehicle.orientation, {1.0f, 1.0f, 1.0f}, vehicle.position);
    for (uint32_t i = 0; i < boxes->GetCount(); ++i) {
        OrientedBox local;
        CollisionBoxToOriented((*boxes)[i], local);
        AIStaticBox box;
        ComposeScaledMatrix(box.box, pose, local);
        box.flags = (*boxes)[i].mask;
        out.push_back(box);
    }
}

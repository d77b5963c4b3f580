/*
 * Gives a world primitive on the meshes layer its own scene node, cloned from a template that is
 * found by name key or made on first need. AttachMeshInstance looks in meshTemplates, falls back
 * to the library object through MakeMeshTemplate, clones with SpawnPlacedNode and stores the new
 * handle's value in the primitive. ReleaseMeshInstance takes such a handle value and removes the
 * node again.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/WorldLayer.h"
#include "engine/render/WorldPrimitive.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "worldgen/terrain/DecorMaker.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

Node_Z* MeshNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

// A node that carries a bare library object, kept as the template its instances are cloned from.
Handle_Z MakeMeshTemplate(NameKey_Z key, Handle_Z library)
{
    // A library entry that is already a node serves as the template itself; a bare object is
    // wrapped in a new node below.
    if (Node_Z* node = MeshNodeOf(library))
        return node->GetHandle();
    auto* object = dynamic_cast<Object_Z*>(library.Get());
    ClassManager_Z* classes = gData.classManager;
    if (object == nullptr || classes == nullptr)
        return Handle_Z();
    const Handle_Z made = classes->NewObject(NameKeyOf("Node_Z"), key);
    if (Node_Z* node = MeshNodeOf(made))
        node->SetObject(object);
    return made;
}

} // namespace

void GenWorldTerrain_Z::AttachMeshInstance(WorldPrimitive& primitive)
{
    if (primitive.layer != static_cast<uint16_t>(WorldLayer::Meshes) || DecorMaker::current == nullptr ||
        gData.systemDatas == nullptr)
        return;
    const NameKey_Z key = DecorMaker::current->MeshNameKey(primitive.param);
    Handle_Z templateHandle;
    // The scan runs to the end so that the last entry for a key wins: when a template node has
    // died, its old entry stays and the replacement is appended behind it.
    for (const auto& entry : meshTemplates)
        if (entry.first == key)
            templateHandle = entry.second;
    if (MeshNodeOf(templateHandle) == nullptr) {
        templateHandle = MakeMeshTemplate(key, gData.systemDatas->FindLibObject(key, 0));
        // A failed lookup is not recorded, so the next primitive with this key tries the library
        // again.
        if (MeshNodeOf(templateHandle) == nullptr)
            return;
        meshTemplates.emplace_back(key, templateHandle);
    }
    const Handle_Z instance = SpawnPlacedNode(*MeshNodeOf(templateHandle));
    Node_Z* node = MeshNodeOf(instance);
    if (node == nullptr)
        return;
    // Out of the grids while it moves, then shown where the primitive stands.
    node->Hide(false);
    node->SetRotation(primitive.transform.Translation(), Quat::FromMatrix(primitive.transform));
    node->Invalidate();
    node->Update();
    node->LinkSeads(false);
    primitive.AttachObject(instance.Value());
}

void GenWorldTerrain_Z::ReleaseMeshInstance(uint32_t handle)
{
    const Handle_Z instance(handle);
    // The hook replaces the whole release, as placedSpawner replaces the whole spawn in
    // SpawnPlacedNode.
    if (placedRelease) {
        placedRelease(instance);
        return;
    }
    if (Node_Z* node = MeshNodeOf(instance)) {
        node->Hide(false);
        node->Detach(false);
    }
}

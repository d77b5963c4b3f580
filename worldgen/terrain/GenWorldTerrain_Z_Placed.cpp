/*
 * Builds the scene nodes of one placed object by cloning the nodes collected from its template
 * root and moving the clones to the item's place. InstantiatePlacedObject spawns first, then has
 * RebuildPlacedHierarchy restore the parent links and FitPlacedInstances set the nodes on the
 * ground. The lists templates and spawned run in parallel: entry i of one is the source of entry i
 * of the other, and both later passes depend on it. The handles are kept in the item, whose marker
 * is zeroed when nothing could be made.
 */
#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/GroundPlacement.h"
#include "worldgen/terrain/TerrainBlendFactor.h"

#include <string>

namespace {

// Object flags of an instance: no longer the template's, and placed by the world.
constexpr uint32_t kPlacedClearedFlag = 0x40000000u;
constexpr uint32_t kPlacedSetFlag = 0x80000000u;
// A level-of-detail instance is marked; one with the own-light flag keeps its light.
constexpr uint32_t kPlacedLodMark = 0x400u;
constexpr uint32_t kPlacedOwnLight = 0x1000000u;

Node_Z* PlacedNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

// The node's user define text: the one linked to the node, else its object's data.
std::string PlacedUserDefine(const Node_Z& node)
{
    // The cast gives null both for no link and for a linked object of another type, so either case
    // falls back to the object's data.
    const UserDefine_Z* define = dynamic_cast<const UserDefine_Z*>(node.linkedObject);
    if (define == nullptr && node.object != nullptr)
        define = dynamic_cast<const UserDefine_Z*>(node.object->datas.Get());
    if (define == nullptr)
        return {};
    const auto& bytes = define->GetText().bytes;
    // Copied by range, so the stored bytes need no terminator; the string adds the one that
    // c_str() readers rely on.
    return std::string(bytes.begin(), bytes.end());
}

// The template node's place relative to the template root, carried to the item's place.
void PlacePlacedInstance(Node_Z& instance, const Node_Z& templateNode, const Node_Z& templateRoot,
                         const PlacedObjectItem& item)
{
    const Quat rootRotation = templateRoot.worldRotation;
    const Vec3f offset = templateNode.GetWorldMatrix().Translation() - templateRoot.GetWorldMatrix().Translation();
    // Undoing the root's rotation puts the offset in the root's own frame, so the item's rotation
    // can then be applied to it. With an unturned root at (10, 0, 0) and a node at (12, 0, 0) the
    // offset is (2, 0, 0); an item at (100, 0, 50) turned half round about Y puts the instance at
    // (98, 0, 50).
    const Vec3f relativePosition = Quat::InvRotateVector(rootRotation, offset);
    const Quat relativeRotation = Quat::Mul(rootRotation.Conjugate(), templateNode.worldRotation);
    instance.SetRotation(item.position + Quat::RotateVector(item.rotation, relativePosition),
                         Quat::Mul(item.rotation, relativeRotation));
}

} // namespace

Handle_Z GenWorldTerrain_Z::SpawnPlacedNode(Node_Z& templateNode)
{
    // A set hook does the whole job, linking included: the clone and attach steps below are
    // skipped.
    if (placedSpawner)
        return placedSpawner(templateNode);
    Handle_Z out;
    templateNode.Clone(out, false, false);
    Node_Z* node = PlacedNodeOf(out);
    Node_Z* subRoot = PlacedNodeOf(subRootNode);
    if (node != nullptr && subRoot != nullptr)
        Node_Z::AttachTo(out, *subRoot, false);
    // A clone that is not a node is reported as an empty handle. A missing sub-root is no failure:
    // the clone is returned unattached.
    return node != nullptr ? out : Handle_Z();
}

// The early return for a pending generation leaves the item as it was, marker included, while a
// missing template root zeroes the marker.
void GenWorldTerrain_Z::InstantiatePlacedObject(PlacedObjectItem& item)
{
    // Nodes join the scene only while the main thread is not waiting for the generation thread.
    if (generationRequested.load())
        return;
    Node_Z* templateRoot = PlacedNodeOf(item.templateRoot);
    if (templateRoot == nullptr) {
        item.instanceMarker = 0;
        return;
    }
    DynArray_Z<Handle_Z, 32> templates;
    templateRoot->CollectHandles(templates, false);
    // Sampled once at the item's position, so all instances of one item carry the same factor; any
    // kind other than 1 gets 0.
    const float groundFactor = kind.load() == 1 ? TerrainBlendFactor(*mainContext, item.position) : 0.0f;
    BaseObject_Z* sunLightData = sunLight.Get();
    std::vector<Node_Z*> spawned;
    for (uint32_t i = 0; i < templates.GetCount(); ++i) {
        Node_Z* templateNode = PlacedNodeOf(templates[i]);
        const Handle_Z handle = templateNode != nullptr ? SpawnPlacedNode(*templateNode) : Handle_Z();
        Node_Z* instance = PlacedNodeOf(handle);
        // Stops instead of skipping: a gap would shift later entries of spawned against templates.
        // The instances made so far are kept and still go through both passes.
        if (instance == nullptr)
            break;
        item.instances.push_back(handle);
        spawned.push_back(instance);
        PlacePlacedInstance(*instance, *templateNode, *templateRoot, item);
        instance->userFloat1 = groundFactor;
        if (Object_Z* object = instance->object) {
            // Clears one bit and sets the other, leaving the rest alone: 0x40000001 becomes
            // 0x80000001.
            object->flags = (object->flags & ~kPlacedClearedFlag) | kPlacedSetFlag;
            if (object->type == static_cast<uint16_t>(ObjectType::Lod)) {
                object->flags |= kPlacedLodMark;
                if ((object->flags & kPlacedOwnLight) == 0)
                    instance->lightData = sunLightData;
            }
        }
    }
    // Parents must be settled before the fit, which passes node.parent to UpdateMatrix.
    RebuildPlacedHierarchy(templates, spawned);
    FitPlacedInstances(templates, spawned);
    if (item.instances.empty())
        item.instanceMarker = 0;
}

void GenWorldTerrain_Z::RebuildPlacedHierarchy(const DynArray_Z<Handle_Z, 32>& templates,
                                               const std::vector<Node_Z*>& spawned)
{
    // The search covers earlier entries alone, so a parent has to be collected before its
    // children. For A, B under A, and C under B, B goes below spawned[0] and C below spawned[1]. A
    // node with no earlier parent stays where SpawnPlacedNode attached it, as entry 0 does.
    for (size_t i = 1; i < spawned.size(); ++i) {
        const Node_Z* templateParent = PlacedNodeOf(templates[static_cast<uint32_t>(i)])->parent;
        for (size_t p = 0; p < i; ++p) {
            if (PlacedNodeOf(templates[static_cast<uint32_t>(p)]) != templateParent)
                continue;
            spawned[i]->Detach(false);
            Node_Z::AttachTo(spawned[i]->GetHandle(), *spawned[p], true);
            break;
        }
    }
}

void GenWorldTerrain_Z::FitPlacedInstances(const DynArray_Z<Handle_Z, 32>& templates,
                                           const std::vector<Node_Z*>& spawned)
{
    for (size_t i = 0; i < spawned.size(); ++i) {
        const std::string define = PlacedUserDefine(*PlacedNodeOf(templates[static_cast<uint32_t>(i)]));
        Node_Z& node = *spawned[i];
        // Position and rotation are working copies in world space; the node is written only when
        // the fit reports that its text asked for it.
        Vec3f position = node.GetWorldMatrix().Translation();
        Quat rotation = node.worldRotation;
        if (!FitPlacedNodeToGround(define.c_str(), mainContext->Altitude(), node.worldScale, position, rotation))
            continue;
        node.SetRotation(position, rotation);
        node.UpdateMatrix(nullptr, node.parent);
    }
}

/*
 * Looks up a world's nodes, zones and lights, and runs its activation, reset and per-frame steps.
 * Tree queries start from GetRoot() and come back empty without a root. The collecting methods
 * clear the caller's list first and return its final count. Handles are resolved and cast at the
 * point of use, so one that gives no object of the wanted type is passed over. Light refreshes
 * hang on a dirty flag held by the root node, which Reset and Update both test through
 * RefreshNodeLights.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/CameraZone_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/Warp_Z.h"
#include "engine/world/World_Z.h"

#include "engine/world/AnimFrame_Z.h"

namespace {

bool NodeListContains(const HandleList& list, Handle_Z handle)
{
    for (const Handle_Z entry : list)
        if (entry == handle)
            return true;
    return false;
}

bool RemoveFirst(HandleList& list, Handle_Z handle)
{
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        if (list[i] == handle) {
            // The list shifts here, so the loop must not go on with the same index. Only the first
            // match goes; a handle listed twice needs two calls.
            list.RemoveAt(i);
            return true;
        }
    return false;
}

void ResetZoneOf(BaseObject_Z* object)
{
    // A null object fails the cast and is ignored, so callers pass node->object unchecked.
    if (auto* zone = dynamic_cast<SplineZone_Z*>(object))
        zone->MarkZone();
}

} // namespace

Handle_Z World_Z::FindObjectByKey(NameKey_Z key) const
{
    Handle_Z found;
    // The tree is asked first. A key held by both the tree and the objects list gives the tree's
    // handle.
    if (Node_Z* root = GetRoot(); root && root->FindByKey(key, found, true))
        return found;
    for (const Handle_Z entry : objects)
        if (const BaseObject_Z* object = entry.Get(); object && object->GetNameKey() == key)
            return entry;
    return Handle_Z();
}

Handle_Z World_Z::GetWorldSunLight(const World_Z*)
{
    // A world's own sun comes with its generated terrain's sky; until then, the system's.
    return gData.systemDatas ? gData.systemDatas->DefaultSunLight : Handle_Z();
}

void World_Z::Activate()
{
    gridsActive = 1;
    if (GenWorld_Z* generated = GenWorld_Z::Of(this))
        generated->StartPaused();
    // Manipulators that are already active are left alone, so a second Activate does not start
    // them again.
    for (const Handle_Z handle : manipulators)
        if (auto* manipulator = dynamic_cast<Manipulator_Z*>(handle.Get()); manipulator && !manipulator->IsActive())
            manipulator->Activate();
}

void World_Z::Deactivate()
{
    gridsActive = 0;
    if (GenWorld_Z* generated = GenWorld_Z::Of(this))
        generated->Stop();
    for (const Handle_Z handle : manipulators) {
        // Tested on each pass, so the loop ends as soon as the manager is gone. The grids and the
        // generated terrain have been stopped by then in either case.
        if (gData.manipulatorManager == nullptr)
            return;
        if (auto* manipulator = dynamic_cast<Manipulator_Z*>(handle.Get()); manipulator && manipulator->IsActive())
            manipulator->Deactivate();
    }
}

void World_Z::Reset()
{
    World_RewindNodeAnims(*this);
    RefreshNodeLights(false);
    if (gData.materialManager)
        gData.materialManager->ResetAnimations();
    // Zones are reached in two ways, through the object a zone node carries and directly through
    // zoneObjects; one present in both lists is marked twice.
    for (const Handle_Z handle : zoneNodes)
        if (const auto* node = dynamic_cast<Node_Z*>(handle.Get()))
            ResetZoneOf(node->object);
    for (const Handle_Z handle : zoneObjects)
        ResetZoneOf(handle.Get());
    for (const Handle_Z handle : manipulators)
        if (auto* manipulator = dynamic_cast<Manipulator_Z*>(handle.Get()))
            manipulator->Reinit();
}

void World_Z::Update(float dt)
{
    // Animations advance before the lights are refreshed and the tree is updated, so both work on
    // this frame's poses.
    World_AdvanceNodeAnims(*this, dt);
    RefreshNodeLights(false);
    if (Node_Z* root = GetRoot())
        root->Update();
    if (auto* warp = dynamic_cast<Warp_Z*>(resources.warp.Get()))
        warp->Update();
    // Cleared last: whatever was gathered before or during this update is gone when it returns.
    frameList.Clear();
}

void World_Z::RefreshNodeLights(bool useDefault)
{
    Node_Z* root = GetRoot();
    if (root == nullptr || (root->flags & kRootLightsDirty) == 0)
        return;
    // With useDefault the tree is not searched. Without system data the default is null, and
    // SetLights then gets a null light if the tree has none of its own.
    BaseObject_Z* defaultSun = gData.systemDatas ? gData.systemDatas->DefaultSunLight.Get() : nullptr;
    BaseObject_Z* light = useDefault ? nullptr : root->FindOwnLightInTree();
    if (light == nullptr)
        light = defaultSun;
    // The tree's fog stays what the root holds: fog volumes hand theirs down with the fog data.
    root->SetLights(light, root->fogData, false);
    // Dropped once the lights are set; later calls return early until the flag is raised again.
    root->flags &= ~kRootLightsDirty;
}

void World_Z::AddCameraNode(Handle_Z handle)
{
    auto* node = dynamic_cast<Node_Z*>(handle.Get());
    if (node == nullptr)
        return;
    node->UnlinkSeads();
    node->flags |= kCameraNodeFlags;
    cameraNodes.Add(handle);
}

void World_Z::AddTrackedNode(Handle_Z handle)
{
    // Keeps each handle in the list once, and leaves a node that is already tracked with its
    // present links.
    if (NodeListContains(trackedNodes, handle))
        return;
    auto* node = dynamic_cast<Node_Z*>(handle.Get());
    if (node == nullptr)
        return;
    node->UnlinkSeads();
    node->flags |= kTrackedNodeFlags;
    // Links are rebuilt after UnlinkSeads and after the new flags are in place, so the update sees
    // the node as tracked.
    UpdateNodeSeads(*this, *node);
    trackedNodes.Add(handle);
}

void World_Z::AddTrackedNode(Node_Z& node)
{
    AddTrackedNode(node.GetHandle());
}

bool World_Z::RemoveNode(Handle_Z handle)
{
    // Both removals run before the results are combined. Written as one || expression, a hit in
    // cameraNodes would skip trackedNodes.
    const bool camera = RemoveFirst(cameraNodes, handle);
    const bool tracked = RemoveFirst(trackedNodes, handle);
    return camera || tracked;
}

void World_Z::RemoveNode(Node_Z& node)
{
    // The base class removal comes first, then the handle is taken out of the camera and tracked
    // lists.
    NodeWorld::RemoveNode(node);
    RemoveNode(node.GetHandle());
}

bool World_Z::FindZoneHit(const Vec3f& point, CameraZoneHit& hit, int32_t zoneIndex) const
{
    // Walks from the last zone to the first, so of overlapping zones the later one wins. Counting
    // i down to 1 keeps the unsigned position from wrapping. A negative zoneIndex tries every
    // zone; with three zones, zoneIndex 1 tries position 1 alone, and zoneIndex 5 finds nothing.
    for (uint32_t i = zoneNodes.GetCount(); i > 0; --i) {
        const uint32_t position = i - 1;
        if (zoneIndex >= 0 && position != static_cast<uint32_t>(zoneIndex))
            continue;
        const auto* node = dynamic_cast<Node_Z*>(zoneNodes[position].Get());
        const auto* zone = node ? dynamic_cast<CameraZone_Z*>(node->object) : nullptr;
        if (zone && zone->GetCameraAt(point, hit)) {
            hit.zone = zone->GetHandle();
            return true;
        }
    }
    return false;
}

Handle_Z World_Z::GetLastZone(Sphere& sphere) const
{
    // On every empty return the caller's sphere is left untouched, so test the handle before using
    // it.
    if (zoneNodes.GetCount() == 0)
        return Handle_Z();
    const auto* node = dynamic_cast<Node_Z*>(zoneNodes[zoneNodes.GetCount() - 1].Get());
    if (node == nullptr || node->object == nullptr)
        return Handle_Z();
    const Object_Z& object = *node->object;
    sphere.centre = Vec3f(object.bounds[0], object.bounds[1], object.bounds[2]);
    sphere.radius = object.bounds[3];
    return object.GetHandle();
}

int32_t World_Z::FindNodesOfObject(HandleList& out, Handle_Z object) const
{
    out.Clear();
    const auto* target = dynamic_cast<Object_Z*>(object.Get());
    Node_Z* root = GetRoot();
    if (target == nullptr || root == nullptr)
        return 0;
    // The type filter narrows the tree to candidates; the pointer comparison then keeps the nodes
    // that carry this very object.
    HandleList candidates;
    root->CollectByType(candidates, target->type, true);
    for (const Handle_Z handle : candidates)
        if (const auto* node = dynamic_cast<Node_Z*>(handle.Get()); node && node->object == target)
            out.Add(handle);
    return static_cast<int32_t>(out.GetCount());
}

int32_t World_Z::CollectOmniLights(HandleList& out) const
{
    out.Clear();
    Node_Z* root = GetRoot();
    if (root == nullptr)
        return 0;
    HandleList nodes;
    root->CollectByType(nodes, static_cast<uint16_t>(ObjectType::Omni), true);
    // Several nodes may share one omni object, and out lists it once: three nodes of which two
    // share a light give 2.
    for (const Handle_Z handle : nodes)
        if (const auto* node = dynamic_cast<Node_Z*>(handle.Get()); node && node->object)
            if (!NodeListContains(out, node->object->GetHandle()))
                out.Add(node->object->GetHandle());
    return static_cast<int32_t>(out.GetCount());
}

int32_t World_Z::CollectNodes(HandleList& out) const
{
    out.Clear();
    if (Node_Z* root = GetRoot())
        root->CollectHandles(out, true);
    return static_cast<int32_t>(out.GetCount());
}

int32_t World_Z::CollectNodesByType(HandleList& out, uint16_t type) const
{
    out.Clear();
    if (Node_Z* root = GetRoot())
        root->CollectByType(out, type, true);
    return static_cast<int32_t>(out.GetCount());
}

int32_t World_Z::CollectNodesByFlags(HandleList& out, uint32_t required, uint32_t excluded) const
{
    out.Clear();
    if (Node_Z* root = GetRoot())
        root->CollectByFlags(out, required, excluded, true);
    return static_cast<int32_t>(out.GetCount());
}

void World_Z::AddManipulator(Handle_Z manipulator)
{
    manipulators.Add(manipulator);
}

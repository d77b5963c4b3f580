#include "engine/world/SeadVisibility.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/LightGathering.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "engine/scene/VisibleList.h"
#include "engine/scene/WorldQueries.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/Omni_Z.h"

namespace {

// The light of an Omni_Z node as the mesh lighting reads it: the cone of a spot light, the
// range of its bounding sphere.
LightSource GatheredSource(Object_Z& object)
{
    LightSource source;
    source.object = &object;
    source.flags = object.flags;
    source.range = object.bounds[3];
    if (const auto* omni = dynamic_cast<const Omni_Z*>(&object); omni != nullptr && omni->IsSpot())
        source.coneAngle = omni->outerAngle;
    return source;
}

void GatherLight(Node_Z& node, DrawContext& context)
{
    Object_Z* object = node.object;
    if (object == nullptr || (object->flags & kObjectFlagGatheredLight) == 0 || context.view == nullptr ||
        node.worldMatrix == nullptr || gData.IsDebugFlagSet(kDebugFlagNoGatheredLights))
        return;
    const Sphere local{{object->bounds[0], object->bounds[1], object->bounds[2]}, object->bounds[3]};
    const Mat4x4 toView = Mat4x4::Mul(node.GetWorldMatrix(), context.viewMatrix);
    Sphere viewSphere;
    uint32_t clipBits = 0;
    if (!ClipSphereToFrustum(*context.view, viewSphere, clipBits, toView, local, node.worldScale))
        return;
    LightPlacement placement;
    placement.world = node.GetWorldMatrix();
    placement.rotation = node.worldRotation;
    placement.scale = node.worldScale;
    SetupOmniForMesh(0, viewSphere, context, placement, GatheredSource(*object));
}

} // namespace

int32_t Sead_CollectVisible(SeadHandle_Z& grid, DrawContext& context, uint32_t objectMask)
{
    VisibleList& list = VisibleList::Frame();
    const float reach = context.camera != nullptr ? context.camera->frustum.cullingFar : 0.0f;
    const Float4& p = context.cameraPosition;
    SeadQuery query(list.Candidates(), VisibleList::kMaxCandidates, 0, objectMask, kSeadQueryMarkBit);
    SetSeadQueryRect(query, p.x - reach, p.z - reach, p.x + reach, p.z + reach);
    grid.Gather(query, 0, objectMask);
    for (int32_t i = 0; i < query.count; ++i) {
        Node_Z& node = *query.results[i].node;
        const uint32_t flags = node.flags & ~kSeadQueryMarkBit;
        if ((flags & Node_Z::kOmni) != 0)
            GatherLight(node, context);
        else
            list.Push(node, flags);
    }
    ClearSeadQueryMarks(query);
    return list.Count();
}

void DrawLightBufferPass(DrawContext&, World_Z&)
{
}

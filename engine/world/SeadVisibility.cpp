#include "engine/world/SeadVisibility.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"
#include "engine/scene/VisibleList.h"
#include "engine/scene/WorldQueries.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/SceneOmniLights.h"

namespace {

void AddOccluder(Node_Z& node, Node_Z** occluders, int32_t& occluderCount)
{
    if (node.object == nullptr || (node.object->flags & kObjectFlagOccludes) == 0)
        return;
    if (gData.IsDebugFlagSet(kDebugFlagNoOcclusion))
        return;
    const int32_t slot = occluderCount < DrawContext::kMaxOccluders ? occluderCount++ : DrawContext::kMaxOccluders - 1;
    occluders[slot] = &node;
}

} // namespace

int32_t Sead_CollectVisible(SeadHandle_Z& grid, Node_Z** occluders, int32_t& occluderCount, DrawContext& context,
                            uint32_t objectMask)
{
    VisibleList& list = VisibleList::Frame();
    const float reach = context.camera != nullptr ? context.camera->frustum.cullingFar : 0.0f;
    const Float4& p = context.cameraPosition;
    SeadQuery query(list.Candidates(), VisibleList::kMaxCandidates, 0, objectMask, kSeadQueryMarkBit);
    SetSeadQueryRect(query, p.x - reach, p.z - reach, p.x + reach, p.z + reach);
    grid.Gather(query, 0, objectMask);
    const uint32_t rendererFlags = gData.renderer != nullptr ? gData.renderer->GetFlags() : 0;
    for (int32_t i = 0; i < query.count; ++i) {
        Node_Z& node = *query.results[i].node;
        const uint32_t flags = node.flags & ~kSeadQueryMarkBit;
        if ((flags & kNodeFlagOccluder) != 0)
            AddOccluder(node, occluders, occluderCount);
        else if (IsSceneOmni(node))
            GatherSceneOmni(context, node, rendererFlags);
        else
            list.Push(node, flags);
    }
    ClearSeadQueryMarks(query);
    return list.Count();
}

void DrawLightBufferPass(DrawContext& context, World_Z& world)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || (context.viewportFlags & DrawContext::kViewportLightBuffer) == 0)
        return;
    DrawSceneOmniLights(context, world, *renderer);
}

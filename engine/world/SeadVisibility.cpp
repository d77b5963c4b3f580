/*
 * Turns a grid query around the camera into the frame's visible list and diverts light nodes into
 * the context's light records, which the light-buffer pass draws; collection must therefore run
 * before that pass on the same context.
 */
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

int32_t Sead_CollectVisible(SeadHandle_Z& grid, DrawContext& context, uint32_t objectMask)
{
    VisibleList& list = VisibleList::Frame();
    // Without a camera the reach is 0 and the query square shrinks to one point.
    const float reach = context.camera != nullptr ? context.camera->frustum.cullingFar : 0.0f;
    const Float4& p = context.cameraPosition;
    SeadQuery query(list.Candidates(), VisibleList::kMaxCandidates, 0, objectMask, kSeadQueryMarkBit);
    SetSeadQueryRect(query, p.x - reach, p.z - reach, p.x + reach, p.z + reach);
    grid.Gather(query, 0, objectMask);
    const uint32_t rendererFlags = gData.renderer != nullptr ? gData.renderer->GetFlags() : 0;
    for (int32_t i = 0; i < query.count; ++i) {
        Node_Z& node = *query.results[i].node;
        if (IsSceneOmni(node))
            GatherSceneOmni(context, node, rendererFlags);
        else
            list.Push(node, node.flags & ~kSeadQueryMarkBit);
    }
    // The marks stay on the nodes through the loop above, which is why the pushed flags mask the
    // bit out; clearing needs the query's results intact.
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

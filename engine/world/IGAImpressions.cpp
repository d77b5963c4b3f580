#include "engine/world/IGAImpressions.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/world/IGAManager_Z.h"

bool IGAImpressions::MeasureImpression(Renderer_Z& renderer, const DrawContext& context, const MeshAdSurface& surface)
{
    IGAManager_Z* manager = gData.igaManager;
    if (manager == nullptr || context.viewport == nullptr)
        return false;
    IGAManager_Z::MeshView view;
    view.passWord = context.passFlags;
    // The context keeps no mode bits: the quad is always clipped to the viewport, so that a
    // surface partly off screen never counts what cannot be seen.
    view.modeBits = 0x3;
    view.worldView = context.worldViewMatrix;
    view.projection = renderer.GetProjection();
    const Viewport_Z& port = *context.viewport;
    view.viewport[0] = static_cast<float>(port.x);
    view.viewport[1] = static_cast<float>(port.y);
    view.viewport[2] = static_cast<float>(port.width);
    view.viewport[3] = static_cast<float>(port.height);
    return manager->MeasureCell(renderer, view, surface.corners, surface.normal);
}

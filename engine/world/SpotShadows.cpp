#include "engine/world/SpotShadows.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/World_Z.h"

namespace {

void ShowShadowMaps(Renderer_Z& renderer, Bitmap_Z* target)
{
    // Without a bitmap the quads take the screen's size, so that they still show where they go.
    const float width = target != nullptr ? static_cast<float>(target->width) : static_cast<float>(renderer.Width());
    const float height = target != nullptr ? static_cast<float>(target->height) : static_cast<float>(renderer.Height());
    const Float4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    const float scales[3] = {0.125f, 0.25f, 0.25f};
    float top = 16.0f;
    for (float scale : scales) {
        renderer.BindTexture(target, 0);
        const Vec2f topLeft(16.0f, top);
        renderer.DrawRect2D(topLeft, Vec2f(16.0f + width * scale, top + height * scale), Vec2f(0.0f, 0.0f),
                            Vec2f(1.0f, 1.0f), grey, grey, 1.5f, 0);
        top += height * scale;
    }
}

} // namespace

void RenderSpotShadows(World_Z& world, DrawContext& context)
{
    Renderer_Z& renderer = *gData.renderer;
    const DrawState saved = renderer.GetDrawState();
    const Mat4x4 projection = renderer.GetProjection();
    auto* target = dynamic_cast<Bitmap_Z*>(renderer.RenderTargetSlot(kSpotShadowTarget).Get());

    renderer.GetDrawState().passValue = kSpotShadowClearPass;
    renderer.SwitchTarget(target, nullptr, 0);
    const Viewport_Z* view = context.viewport;
    const uint32_t clearFlags =
        ClearConstant_Z::kZBuffer | ClearConstant_Z::kStencil | (target != nullptr ? ClearConstant_Z::kTarget : 0u);
    renderer.QueueClear(view != nullptr ? view->x : 0, view != nullptr ? view->y : 0,
                        view != nullptr ? view->width : renderer.Width(), view != nullptr ? view->height : renderer.Height(),
                        nullptr, 1.0f, 0, clearFlags);
    renderer.GetDrawState().passValue = kSpotShadowPass;

    if ((world.flags & kWorldFlagSpotShadows) != 0) {
        const int32_t count = context.pointLightCount < DrawContext::kMaxPointLights ? context.pointLightCount
                                                                                      : DrawContext::kMaxPointLights;
        for (int32_t i = 0; i < count; ++i) {
            LightRecord& record = context.pointLights[i];
            auto* omni = dynamic_cast<Omni_Z*>(record.source.object);
            if ((record.source.flags & kLightSpot) != 0 && omni != nullptr)
                omni->DrawShadowMap(world, record);
        }
    }

    renderer.SetProjection(projection);
    renderer.GetDrawState() = saved;
    if ((renderer.debugWord & kDebugWordSpotShadowMaps) != 0)
        ShowShadowMaps(renderer, target);
}

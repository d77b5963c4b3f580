#include "engine/world/SpotShadows.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"

namespace {

// The shadow map keeps the light's depth: cleared to the far end, where nothing casts a shadow.
constexpr Float4 kFarDepth{1.0f, 1.0f, 1.0f, 1.0f};
// The face value of a flat target (0 to 5 are the faces of a cube).
constexpr int32_t kFlatTargetFace = 7;
// The shader mode of the shadow-map programs.
constexpr int32_t kShadowShaderMode = 7;
constexpr uint8_t kShadowLightingMode = 1;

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

// "SetSpotShadows world 0|1": the loaded world of that name, as the world table holds it.
bool CmdSetSpotShadows()
{
    const Console_Z& con = *gData.console;
    WorldManager_Z* worlds = gData.worldManager;
    if (con.WordCount() != 3 || !con.IsNumber(2) || worlds == nullptr)
        return false;
    const int32_t slot = worlds->FindWorld(NameKeyOf(con.Word(1)));
    auto* world = slot >= 0 ? dynamic_cast<World_Z*>(worlds->GetSlot(slot).Get()) : nullptr;
    if (world == nullptr)
        return false;
    if (con.Value(2) != 0.0f)
        world->flags |= kWorldFlagSpotShadows;
    else
        world->flags &= ~kWorldFlagSpotShadows;
    return true;
}

} // namespace

void RegisterSpotShadowCommands(Console_Z& console)
{
    console.RegisterCommand("SetSpotShadows", &console, &CmdSetSpotShadows);
}

void RenderSpotShadows(World_Z& world, DrawContext& context)
{
    Renderer_Z& renderer = *gData.renderer;
    const DrawState saved = renderer.GetDrawState();
    const Mat4x4 projection = renderer.GetProjection();
    Bitmap_Z* target = renderer.GetSpotShadowTarget();
    if (target == nullptr)
        target = dynamic_cast<Bitmap_Z*>(renderer.RenderTargetSlot(kSpotShadowTarget).Get());

    renderer.GetDrawState().passValue = kSpotShadowClearPass;
    renderer.SwitchTarget(target, renderer.GetSpotShadowZBuffer(), kFlatTargetFace);
    // Whatever their records ask for, the casters draw the light's depth: the shadow programs.
    if (auto* switched = static_cast<RenderTargetConstant_Z*>(renderer.GetDrawState().packets.Slot(PacketType::RenderTarget)))
        switched->forcedShaderMode = kShadowShaderMode;
    const Viewport_Z* view = context.viewport;
    const uint32_t clearFlags =
        ClearConstant_Z::kZBuffer | ClearConstant_Z::kStencil | (target != nullptr ? ClearConstant_Z::kTarget : 0u);
    renderer.QueueClear(view != nullptr ? view->x : 0, view != nullptr ? view->y : 0,
                        view != nullptr ? view->width : renderer.Width(), view != nullptr ? view->height : renderer.Height(),
                        &kFarDepth, 1.0f, 0, clearFlags);
    renderer.GetDrawState().passValue = kSpotShadowPass;
    // The shadow programs belong to the per-pixel lighting modes; the draw state is restored after.
    renderer.GetDrawState().lightingMode = kShadowLightingMode;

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
    // The passes after the shadow maps draw into the default targets again, whatever target the
    // draw state that they restore last named.
    renderer.SwitchTarget(nullptr, nullptr, kFlatTargetFace);
    if ((renderer.debugWord & kDebugWordSpotShadowMaps) != 0)
        ShowShadowMaps(renderer, target);
}

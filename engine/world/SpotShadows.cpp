#include "engine/world/SpotShadows.h"

#include "engine/geometry/ObjectLighting.h"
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

#include <cmath>

namespace {

// The shadow map keeps the light's depth: cleared to the far end, where nothing casts a shadow.
constexpr Float4 kFarDepth{1.0f, 1.0f, 1.0f, 1.0f};
// The face value of a flat target (0 to 5 are the faces of a cube).
constexpr int32_t kFlatTargetFace = 7;
// The shader mode of the shadow-map programs.
constexpr int32_t kShadowShaderMode = 7;
constexpr uint8_t kShadowLightingMode = 1;
constexpr uint8_t kShadowMapQuadPass = 60;  // the passes after the scene
// The map's depth runs 0 to 1 over the cone's 1 to 100 units, steeply near the light: a receiver
// a few units away lies this much behind its own texel before it counts as shadowed.
constexpr float kSpotShadowBias = 0.002f;

void ShowShadowMaps(Renderer_Z& renderer, Bitmap_Z* target)
{
    // Without a bitmap the quads take the screen's size, so that they still show where they go.
    const float width = target != nullptr ? static_cast<float>(target->width) : static_cast<float>(renderer.Width());
    const float height = target != nullptr ? static_cast<float>(target->height) : static_cast<float>(renderer.Height());
    const Float4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    const float scales[3] = {0.125f, 0.25f, 0.25f};
    float top = 16.0f;
    // Queued with the passes after the scene, whose records the scene's do not cover.
    DrawState& state = renderer.GetDrawState();
    Material_Z* const previous = state.material;
    const uint8_t pass = state.passValue;
    state.passValue = kShadowMapQuadPass;
    renderer.SetMaterial(renderer.GetSpotShadowMaterial());
    for (float scale : scales) {
        renderer.BindTexture(target, 0);
        const Vec2f topLeft(16.0f, top);
        renderer.DrawRect2D(topLeft, Vec2f(16.0f + width * scale, top + height * scale), Vec2f(0.0f, 0.0f),
                            Vec2f(1.0f, 1.0f), grey, grey, 1.5f, 0);
        top += height * scale;
    }
    renderer.SetMaterial(previous);
    state.passValue = pass;
}

constexpr int32_t kSpotLights = SpotShadowConstant_Z::kSpotLights;

// A rectangle of the shadow target in pixels.
struct MapRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The view's rectangle, which the shadow pass clears: the spot lights share it, each drawing its
// map into a column of its own, so that one light's casters never land in another's map.
MapRect SpotMapRect(const Renderer_Z& renderer, const DrawContext& context, int32_t index)
{
    const Viewport_Z* view = context.viewport;
    const int32_t x = view != nullptr ? view->x : 0;
    const int32_t width = view != nullptr ? view->width : renderer.Width();
    MapRect rect;
    rect.x = x + index * width / kSpotLights;
    rect.y = view != nullptr ? view->y : 0;
    rect.width = x + (index + 1) * width / kSpotLights - rect.x;
    rect.height = view != nullptr ? view->height : renderer.Height();
    return rect;
}

// The lit programs' spot light i: from the position relative to the eye that the scene's vertex
// programs hand over, through the light's world-to-texture projection, to its cone (u, v), its
// distance along the beam and the depth that the casters left in its column of the shadow target
// when there is one; its colour and where it stands relative to the eye.
void LookUpSpotLight(Renderer_Z& renderer, SpotShadowConstant_Z& packet, int32_t index, const Omni_Z& light,
                     const LightRecord& record, Bitmap_Z* map, const DrawContext& context)
{
    Vec3f eye(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    if (const auto* view = static_cast<const MatPosConstant_Z*>(renderer.GetDrawState().packets.Slot(PacketType::View)))
        eye = Vec3f(view->reg[4].x, view->reg[4].y, view->reg[4].z);
    Mat4x4 fromEye = Mat4x4::Identity();
    fromEye.m[3][0] = eye.x;
    fromEye.m[3][1] = eye.y;
    fromEye.m[3][2] = eye.z;
    // The light keeps its projection transposed.
    Mat4x4 toTexture;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            toTexture.m[r][c] = light.projection.m[c][r];
    Float4* rows = packet.reg + index * SpotShadowConstant_Z::kSpotRows;
    WriteTransposed(rows, Mat4x4::Mul(fromEye, toTexture));
    rows[4] = {1.0f, kSpotShadowBias, map != nullptr ? 1.0f : 0.0f, 0.0f};
    const float outer = std::tan(light.outerAngle);
    const float edge = outer > 0.0f ? std::tan(light.innerAngle) / outer : 0.0f;
    rows[5] = {edge, light.range > 0.0f ? 1.0f / light.range : 0.0f, 0.0f, 0.0f};
    const float* colour = record.source.colour;
    rows[6] = {colour[0], colour[1], colour[2], 0.0f};
    rows[7] = {record.worldPosition.x - eye.x, record.worldPosition.y - eye.y, record.worldPosition.z - eye.z, 0.0f};
    const MapRect rect = SpotMapRect(renderer, context, index);
    const float width = map != nullptr ? static_cast<float>(map->width) : static_cast<float>(renderer.Width());
    const float height = map != nullptr ? static_cast<float>(map->height) : static_cast<float>(renderer.Height());
    rows[8] = {width > 0.0f ? static_cast<float>(rect.width) / width : 0.0f,
               width > 0.0f ? static_cast<float>(rect.x) / width : 0.0f,
               height > 0.0f ? static_cast<float>(rect.height) / height : 0.0f,
               height > 0.0f ? static_cast<float>(rect.y) / height : 0.0f};
}

// The spot lights that the view shines per pixel: the first kSpotLights spot lights of the
// context's light table that are world lights, in the table's order. They carry the per-pixel
// mark, which makes the objects leave them out of their omni lights; every other record loses it.
int32_t PickSpotLights(DrawContext& context, LightRecord* (&picked)[kSpotLights])
{
    const int32_t count = context.pointLightCount < DrawContext::kMaxPointLights ? context.pointLightCount
                                                                                  : DrawContext::kMaxPointLights;
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        LightRecord& record = context.pointLights[i];
        record.flag &= static_cast<uint8_t>(~kLightRecordShinesPerPixel);
        if (n < kSpotLights && (record.source.flags & kLightSpot) != 0 &&
            dynamic_cast<const Omni_Z*>(record.source.object) != nullptr) {
            record.flag |= kLightRecordShinesPerPixel;
            picked[n++] = &record;
        }
    }
    return n;
}

// The draws that follow are lit by the picked spot lights, each through its column of the map
// when it drew one (mapped, a bit a light); without a spot light they carry neither.
void LightBySpots(Renderer_Z& renderer, const DrawContext& context, LightRecord* const (&picked)[kSpotLights],
                  int32_t count, uint32_t mapped, Bitmap_Z* map)
{
    if (count == 0) {
        ForgetSpotShadows(renderer);
        return;
    }
    auto& packet = renderer.AllocPacketAs<SpotShadowConstant_Z>(PacketType::SpotShadow);
    // Pooled packets keep an earlier frame's rows: a light that is not there gets zero rows.
    for (Float4& row : packet.reg)
        row = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < count; ++i) {
        const auto& light = *dynamic_cast<const Omni_Z*>(picked[i]->source.object);
        LookUpSpotLight(renderer, packet, i, light, *picked[i], (mapped >> i & 1u) != 0 ? map : nullptr, context);
    }
    renderer.BindTexture(mapped != 0 ? map : nullptr, kSpotShadowStage);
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

void ForgetSpotShadows(Renderer_Z& renderer)
{
    PacketStateBlock& packets = renderer.GetDrawState().packets;
    if (packets.Slot(PacketType::SpotShadow) != nullptr)
        packets.Set(PacketType::SpotShadow, nullptr);
    renderer.BindTexture(nullptr, kSpotShadowStage);
}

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

    LightRecord* picked[kSpotLights] = {};
    const int32_t count = PickSpotLights(context, picked);
    uint32_t mapped = 0;
    if ((world.flags & kWorldFlagSpotShadows) != 0) {
        for (int32_t i = 0; i < count; ++i) {
            LightRecord& record = *picked[i];
            if (record.context == nullptr)
                continue;
            const MapRect rect = SpotMapRect(renderer, context, i);
            renderer.SetViewportRect(rect.x, rect.y, rect.width, rect.height);
            dynamic_cast<Omni_Z*>(record.source.object)->DrawShadowMap(world, record);
            mapped |= 1u << i;
        }
    }

    renderer.SetProjection(projection);
    renderer.GetDrawState() = saved;
    // The passes after the shadow maps draw into the default targets again, whatever target the
    // draw state that they restore last named.
    renderer.SwitchTarget(nullptr, nullptr, kFlatTargetFace);
    LightBySpots(renderer, context, picked, count, mapped, target);
    if ((renderer.debugWord & kDebugWordSpotShadowMaps) != 0)
        ShowShadowMaps(renderer, target);
}

void ShineSpotLight(DrawContext& context)
{
    LightRecord* picked[kSpotLights] = {};
    const int32_t count = PickSpotLights(context, picked);
    LightBySpots(*gData.renderer, context, picked, count, 0, nullptr);
}

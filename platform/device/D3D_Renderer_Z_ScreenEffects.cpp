#include "engine/render/FilterSamples.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/ScreenEffectGeometry.h"
#include "platform/os/QueryTimer.h"

#include <algorithm>
#include <cmath>

namespace {

using host::GfxRenderState;
using host::GfxValue;

constexpr uint16_t kSmearBits = 0x1D;           // ds_ztest, ds_cwritergb, ds_cwritea, ds_ablend
constexpr uint16_t kShrinkBits = 0x24;          // ds_cwritergb, ds_noatest
constexpr uint16_t kFanBits = 0x34;             // ds_cwritergb, ds_ablend, ds_noatest
constexpr uint16_t kMotionBlurBits = 0x2C;      // ds_cwritergb, ds_cwritea, ds_noatest
constexpr uint16_t kEffectTriangleFan = 6;
constexpr uint8_t kEffectModeScreen = 0;
constexpr uint8_t kEffectModeMotionBlur = 49;
constexpr float kRadialReach = 0.55f;
constexpr float kWavyReach = 0.5f;
constexpr float kSmearAlpha = 0.1f;
constexpr float kScreenBlurTintScale = 2.0f;

int32_t EffectTruncated(float value)
{
    return static_cast<int32_t>(std::trunc(value));
}

} // namespace

void D3D_Renderer_Z::BeginShadowVolumeStencil()
{
    if (!device)
        return;
    host::GfxDevice& d = *device;
    d.Clear({}, host::kGfxClearStencil, 0, 1.0f, 0);
    stencilCounted = 0;
    d.SetRenderState(GfxRenderState::StencilFunc, GfxValue(host::GfxCmp::Always));
    // Depth-fail counting (what the renderer selects) decrements behind the scene; depth-pass
    // counting increments in front of it.
    const bool depthFail = capabilities.depthFailShadowVolumes != 0;
    d.SetRenderState(GfxRenderState::StencilZFail,
                     GfxValue(depthFail ? host::GfxStencilOp::Decr : host::GfxStencilOp::Keep));
    d.SetRenderState(GfxRenderState::StencilPass,
                     GfxValue(depthFail ? host::GfxStencilOp::Keep : host::GfxStencilOp::Incr));
    d.SetRenderState(GfxRenderState::TwoSidedStencilMode, capabilities.twoSidedStencil != 0 ? 1u : 0u);
    d.SetRenderState(GfxRenderState::ZFunc, GfxValue(host::GfxCmp::Less));
}

void D3D_Renderer_Z::EndShadowVolumeStencil()
{
    if (!device)
        return;
    host::GfxDevice& d = *device;
    d.SetRenderState(GfxRenderState::TwoSidedStencilMode, 0);
    d.SetRenderState(GfxRenderState::StencilFunc, GfxValue(host::GfxCmp::LessEqual));
    d.SetRenderState(GfxRenderState::StencilPass, GfxValue(host::GfxStencilOp::Keep));
    d.SetRenderState(GfxRenderState::ZFunc, GfxValue(host::GfxCmp::LessEqual));
    d.SetRenderState(GfxRenderState::DepthBias, 0);
    d.SetRenderState(GfxRenderState::SlopeScaleDepthBias, 0);
}

void D3D_Renderer_Z::DrawScreenSmear(const FrameContext& context)
{
    if (!device)
        return;
    SetLinearFilters();
    // This frame's picture, as the radial blurs take it.
    BindTexture(0u, screenTargets.sceneColour);
    // The quads blend over the picture: a blend left by the scene's last material (or none yet
    // set on the device) would lay the shifted copies over it whole.
    ResetBlendToDefault();
    ApplyStateBits(kSmearBits);
    BindPassViewportTarget();
    const Vec2f screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    // The divisor is the depth of field's distance: the quads' depth test leaves what lies nearer
    // sharp. They lay the picture's own colour: a black quad would darken the far scene, not blur it.
    const float depth = ScreenEffectGeometry::SmearDepth(effectDivisor);
    const Float4 colour{1.0f, 1.0f, 1.0f, kSmearAlpha};
    const Vec2f source0{context.x, context.y};
    const Vec2f source1{context.x + context.width, context.y + context.height};
    DrawScreenQuad(screen, colour, source0, source1, source0 + Vec2f{1.0f, 0.0f}, source1 + Vec2f{1.0f, 0.0f}, depth,
                   kEffectModeScreen);
    DrawScreenQuad(screen, colour, source0, source1, source0 + Vec2f{0.0f, 1.0f}, source1 + Vec2f{0.0f, 1.0f}, depth,
                   kEffectModeScreen);
}

void D3D_Renderer_Z::DrawRadialBlur(const FrameContext& context)
{
    // The speed blur's amount scales the layers: a car at rest shows none of it.
    RadialBlurParams params = GetScreenEffectData().radialBlur;
    params.strength *= std::max(context.blurAmount, 0.0f);
    DrawRadialFans(context, params, false);
}

void D3D_Renderer_Z::DrawWavyRadialBlur(const FrameContext& context)
{
    DrawRadialFans(context, GetScreenEffectData().wavyRadialBlur, true);
}

void D3D_Renderer_Z::BeginShrunkCopyOverlay(const FrameContext& context)
{
    BindTexture(0u, screenTargets.shrunkCopy);
    RestoreDeviceDepth();
    BindPassViewportTarget();
    ResetBlendToDefault();
    BuildViewportPacket(EffectTruncated(context.x), EffectTruncated(context.y), EffectTruncated(context.width),
                        EffectTruncated(context.height));
    ApplyStateBits(kFanBits);
}

void D3D_Renderer_Z::DrawRadialFans(const FrameContext& context, const RadialBlurParams& params, bool wavy)
{
    using namespace ScreenEffectGeometry;
    if (!device || !(params.strength > 0.0f))
        return;
    ScreenTargets& t = screenTargets;
    SetLinearFilters();
    // The post-processing copied this frame's picture into the scene colour target just before
    // the effects; the screen copy holds a picture only when a distortion pass made one, and then
    // without what was drawn after it.
    BindTexture(0u, t.sceneColour);
    device->SetDepthStencilSurface(nullptr);
    // Without the reduced target the shrink draws into the current target and the fans sample
    // nothing of their own.
    if (t.shrunkCopy >= 0)
        BindPassTarget(t.shrunkCopy);
    BuildViewportPacket(0, 0, t.shrunkWidth, t.shrunkHeight);
    ApplyStateBits(kShrinkBits);
    const Vec2f screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    // The reduced copy keeps the picture's brightness: the fans lay it back over the picture.
    DrawScreenQuad(screen, {1.0f, 1.0f, 1.0f, 1.0f}, {context.x, context.y},
                   {context.x + context.width, context.y + context.height}, {0.0f, 0.0f},
                   {static_cast<float>(t.shrunkWidth), static_cast<float>(t.shrunkHeight)}, 0.0f, kEffectModeScreen);

    BeginShrunkCopyOverlay(context);

    const Float4 rect{context.x, context.y, context.width, context.height};
    const float diagonal = std::sqrt(context.width * context.width + context.height * context.height);
    const int rim = wavy ? kWavyRim : kRadialRim;
    const float radius = (wavy ? kWavyReach : kRadialReach) * diagonal;
    float wobble[kWavyRim] = {};
    if (wavy)
        BuildWobble(wobble, env.clock ? env.clock() : QueryTimer(kTimerSeconds));
    ScreenVertex fan[kWavyRim + 1];
    float zoom[kWavyRim];
    passTexturesBound = currentMaterial == nullptr ? 1 : 0;
    for (int layer = 0; layer < kRadialLayers; ++layer) {
        if (wavy)
            BuildWavyZoom(zoom, wobble, layer);
        else
            for (float& k : zoom)
                k = kRadialZoom[layer];
        BuildFan(fan, rim, zoom, params, layer, rect, radius, nearPlaneGlobal);
        DrawScreenPrimitive(kEffectTriangleFan, fan, static_cast<uint32_t>(rim - 1), kEffectModeScreen);
    }
    passTexturesBound = 0;
    ResetBlendToDefault();
}

void D3D_Renderer_Z::DrawHdrMotionBlur(const FrameContext& context)
{
    if (!device)
        return;
    ScreenTargets& t = screenTargets;
    // The composite wrote this frame's picture into one target; the other holds the final picture
    // of the frame before, itself laid over the frames before it.
    const int32_t picture = t.motionBlur[t.motionBlurIndex ^ 1];
    const int32_t trail = t.motionBlur[t.motionBlurIndex];
    const Vec2f corner0{context.x, context.y};
    const Vec2f corner1{context.x + context.width, context.y + context.height};
    const Vec2f screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    if (static_cast<float>(screenWidth) > context.width) {
        // A split viewport has no blur, but its picture is in the motion-blur target all the same.
        ApplyStateBits(kMotionBlurBits);
        BindPassViewportTarget();
        BindTexture(0u, picture);
        DrawScreenQuad(screen, {1.0f, 1.0f, 1.0f, 1.0f}, corner0, corner1, corner0, corner1, 0.0f, kEffectModeScreen);
        return;
    }
    const bool trailHeld = t.motionBlurTrailHeld != 0 && GetTexture(trail) != nullptr;
    ApplyStateBits(kMotionBlurBits);
    // The first weight is this frame's share; the others are the trail's. Without a trail (the
    // first frame of the blur, or after a frame without it) the picture alone.
    Float4 weights[kStarTaps];
    BuildStarWeights(weights, trailHeld ? packetManager.motionBlurSettings[1].x : 0.0f);
    for (int i = 0; i < kStarTaps; ++i)
        packetManager.sampleOffsetWeight[i] = weights[i];
    BindPassViewportTarget();
    BindTexture(0u, picture);
    BindTexture(1u, trailHeld ? trail : picture);
    DrawScreenQuad(screen, {1.0f, 1.0f, 1.0f, 1.0f}, corner0, corner1, corner0, corner1, 0.0f, kEffectModeMotionBlur);
    KeepMotionBlurTrail(picture);
}

void D3D_Renderer_Z::KeepMotionBlurTrail(int32_t picture)
{
    // The final picture replaces this frame's composite, which nothing reads any more; the next
    // frame's composite writes into the other target, so this one is the next frame's trail.
    host::GfxTexture* texture = GetTexture(picture);
    host::GfxSurface* keep = texture != nullptr ? texture->GetSurfaceLevel(0) : nullptr;
    host::GfxSurface* shown = passTarget;
    if (keep == nullptr || shown == nullptr)
        return;
    const bool kept = host::Succeeded(device->StretchRect(*shown, nullptr, *keep, nullptr, host::GfxTextureFilter::Point));
    screenTargets.motionBlurTrailKept = kept ? 1 : 0;
}

void D3D_Renderer_Z::DrawScreenBlur(const FrameContext& context)
{
    ScreenTargets& t = screenTargets;
    const float amount = std::min(cutSceneColour.w, 1.0f);
    if (!device || (GetFlags() & kFlagScreenBlur) == 0 || !(amount > 0.0f) || t.shrunkCopy < 0)
        return;
    host::GfxTexture* copy = GetTexture(t.screenCopy);
    host::GfxSurface* copySurface = copy != nullptr ? copy->GetSurfaceLevel(0) : nullptr;
    BindPassViewportTarget();
    host::GfxSurface* shown = passTarget;
    if (copySurface == nullptr || shown == nullptr ||
        !host::Succeeded(device->StretchRect(*shown, nullptr, *copySurface, nullptr, host::GfxTextureFilter::Linear)))
        return;
    // The viewport's final picture shrunk into the reduced target: read back with linear
    // filtering over the viewport, each reduced texel spreads over its neighbours.
    SetLinearFilters();
    BindTexture(0u, t.screenCopy);
    device->SetDepthStencilSurface(nullptr);
    BindPassTarget(t.shrunkCopy);
    BuildViewportPacket(0, 0, t.shrunkWidth, t.shrunkHeight);
    ApplyStateBits(kShrinkBits);
    const Vec2f screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    const Vec2f shrunk{static_cast<float>(t.shrunkWidth), static_cast<float>(t.shrunkHeight)};
    const Vec2f corner0{context.x, context.y};
    const Vec2f corner1{context.x + context.width, context.y + context.height};
    DrawScreenQuad(screen, {1.0f, 1.0f, 1.0f, 1.0f}, corner0, corner1, {0.0f, 0.0f}, shrunk, 0.0f, kEffectModeScreen);

    BeginShrunkCopyOverlay(context);
    // The cut-scenes' grey of 0.5 leaves the picture's colours as they are.
    const Float4 tint{kScreenBlurTintScale * cutSceneColour.x, kScreenBlurTintScale * cutSceneColour.y,
                      kScreenBlurTintScale * cutSceneColour.z, amount};
    DrawScreenQuad(shrunk, tint, {0.0f, 0.0f}, shrunk, corner0, corner1, 0.0f, kEffectModeScreen);
}

#include "engine/render/FilterSamples.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/ScreenEffectGeometry.h"
#include "platform/os/QueryTimer.h"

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
    ApplyStateBits(kSmearBits);
    BindPassViewportTarget();
    const Vec2f screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    const float depth = ScreenEffectGeometry::SmearDepth(effectDivisor);
    const Float4 colour{0.0f, 0.0f, 0.0f, kSmearAlpha};
    const Vec2f source0{context.x, context.y};
    const Vec2f source1{context.x + context.width, context.y + context.height};
    DrawScreenQuad(screen, colour, source0, source1, source0 + Vec2f{1.0f, 0.0f}, source1 + Vec2f{1.0f, 0.0f}, depth,
                   kEffectModeScreen);
    DrawScreenQuad(screen, colour, source0, source1, source0 + Vec2f{0.0f, 1.0f}, source1 + Vec2f{0.0f, 1.0f}, depth,
                   kEffectModeScreen);
}

void D3D_Renderer_Z::DrawRadialBlur(const FrameContext& context)
{
    DrawRadialFans(context, GetScreenEffectData().radialBlur, false);
}

void D3D_Renderer_Z::DrawWavyRadialBlur(const FrameContext& context)
{
    DrawRadialFans(context, GetScreenEffectData().wavyRadialBlur, true);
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
    DrawScreenQuad(screen, {0.5f, 0.5f, 0.5f, 1.0f}, {context.x, context.y},
                   {context.x + context.width, context.y + context.height}, {0.0f, 0.0f},
                   {static_cast<float>(t.shrunkWidth), static_cast<float>(t.shrunkHeight)}, 0.0f, kEffectModeScreen);

    BindTexture(0u, t.shrunkCopy);
    RestoreDeviceDepth();
    BindPassViewportTarget();
    ResetBlendToDefault();
    BuildViewportPacket(EffectTruncated(context.x), EffectTruncated(context.y), EffectTruncated(context.width),
                        EffectTruncated(context.height));
    ApplyStateBits(kFanBits);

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
    if (!device || static_cast<float>(screenWidth) > context.width)
        return;
    ApplyStateBits(kMotionBlurBits);
    Float4 weights[kStarTaps];
    BuildStarWeights(weights, packetManager.motionBlurSettings[1].x);
    for (int i = 0; i < kStarTaps; ++i)
        packetManager.sampleOffsetWeight[i] = weights[i];
    BindPassViewportTarget();
    BindTexture(0u, screenTargets.motionBlur[screenTargets.motionBlurIndex ^ 1]);
    const Vec2f corner0{context.x, context.y};
    const Vec2f corner1{context.x + context.width, context.y + context.height};
    const Vec2f screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    DrawScreenQuad(screen, {1.0f, 1.0f, 1.0f, 1.0f}, corner0, corner1, corner0, corner1, 0.0f, kEffectModeMotionBlur);
}

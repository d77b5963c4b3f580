#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/HdrSampleTables.h"
#include "platform/device/ScreenEffectGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

using host::GfxRenderState;
using host::GfxTextureFilter;
using host::GfxValue;

constexpr uint8_t kPassShadowVolumes = 14;
constexpr uint8_t kPassSceneCopy = 16;
constexpr uint8_t kPassDistortion = 21;
constexpr uint8_t kPassDistortionLate = 22;
constexpr uint8_t kPassPostProcess = 23;

constexpr uint8_t kPassModeScreen = 0;
constexpr uint8_t kPassModeToneMapping = 42;
constexpr uint8_t kPassModeAdaptationInit = 43;
constexpr uint8_t kPassModeLogAverage = 44;
constexpr uint8_t kPassModeAverage = 45;
constexpr uint8_t kPassModeAdaptation = 46;
constexpr uint8_t kPassModeBrightPass = 47;
constexpr uint8_t kPassModeBloom = 48;

constexpr uint16_t kPassBitsDarken = 0x0834;        // ds_cwritergb, ds_ablend, ds_noatest, ds_senable
constexpr uint16_t kPassBitsCopy = 0x002C;          // ds_cwritergb, ds_cwritea, ds_noatest
constexpr uint16_t kPassBitsCopyRgb = 0x0024;       // ds_cwritergb, ds_noatest
constexpr uint16_t kPassBitsBlended = 0x0034;       // ds_cwritergb, ds_ablend, ds_noatest

constexpr uint32_t kPassBlendReverseSubtract = 0x2000;
constexpr uint32_t kPassBlendAdditive = 0x1000;

constexpr uint32_t kPassViewportWavyBlur = 0x80;
constexpr uint32_t kPassViewportMotionBlur = 0x8000;
constexpr uint32_t kPassViewportSmear = 0x10;
constexpr uint32_t kPassViewportGlow = 0x800;
constexpr uint32_t kPassViewportFirstAdaptation = 0x10000;

constexpr int kPassClampedStages = 5;
constexpr uint32_t kPassSceneCopyEdge = 128;
constexpr int kPassBloomTaps = 11;
constexpr int kPassHorizontalBloomEntries = 15;
constexpr float kPassStreakNear = 3.0f;
constexpr float kPassStreakFar = 6.0f;
constexpr float kPassSmearAlphas[3] = {1.0f, 0.5f, 0.33f};
constexpr Float4 kPassGrey{0.5f, 0.5f, 0.5f, 1.0f};

const Vec2f kPassUnitSize{1.0f, 1.0f};
const Vec2f kPassOrigin{0.0f, 0.0f};

// The debug view's thumbnails: margins and spacing in screen pixels.
constexpr float kPassDebugMargin = 16.0f;
constexpr float kPassDebugSquare = 128.0f;
constexpr float kPassDebugStep = 144.0f;
constexpr float kPassDebugAdaptedEdge = 32.0f;
constexpr float kPassDebugGlowHeight = 96.0f;

int32_t PassTruncated(float value)
{
    return static_cast<int32_t>(std::trunc(value));
}

} // namespace

FrameContext D3D_Renderer_Z::MakeFrameContext(int32_t viewport, const DrawRecordList& list) const
{
    FrameContext context;
    context.viewport = viewport;
    if (list.Count() == 0)
        return context;
    const auto* packet = static_cast<const ThreadViewportConstant_Z*>(list[0].packets.Slot(PacketType::ThreadViewport));
    if (packet == nullptr)
        return context;
    context.x = static_cast<float>(packet->x);
    context.y = static_cast<float>(packet->y);
    context.width = static_cast<float>(packet->width);
    context.height = static_cast<float>(packet->height);
    context.viewportFlags = packet->viewportFlags;
    context.blurAmount = packet->reg[5].y;
    return context;
}

void D3D_Renderer_Z::PassTransition(uint8_t kind, const FrameContext& context)
{
    if (kind == currentPassKind)
        return;
    const bool leavingShadowVolumes = currentPassKind == kPassShadowVolumes && passEnabled[kPassShadowVolumes] != 0;
    currentPassKind = kind;
    if (!device)
        return;
    // The records drew into the default targets; the passes note each target they bind. Their
    // quads are unlit whatever lights the last record had.
    passTarget = DefaultTargetSurface();
    executionPackets.lightCount = 0;
    if (leavingShadowVolumes)
        DarkenShadowedPixels(context);
    switch (kind) {
    case kPassShadowVolumes:
        if (passEnabled[kPassShadowVolumes] != 0)
            BeginShadowVolumeStencil();
        return;
    case kPassSceneCopy:
        passEnabled[kPassSceneCopy] = CopySceneToScreenCopy() ? 1 : 0;
        return;
    case kPassDistortion:
    case kPassDistortionLate: {
        // Both distortion kinds sample the copy: a failed copy turns both off, and the
        // post-processing that follows them.
        const uint8_t copied = CopySceneToScreenCopy() ? 1 : 0;
        passEnabled[kPassDistortion] = copied;
        passEnabled[kPassDistortionLate] = copied;
        return;
    }
    case kPassPostProcess:
        if (passEnabled[kPassDistortion] != 0)
            PostProcess(context);
        return;
    default:
        return;
    }
}

void D3D_Renderer_Z::DarkenShadowedPixels(const FrameContext& context)
{
    EndShadowVolumeStencil();
    const ScreenEffectData data = GetScreenEffectData();
    // The quad passes where the stencil counts at least one volume: with nothing counted, the
    // stencil cleared at the pass's start is 0 everywhere, and a quad over the whole viewport would
    // change no pixel.
    if (data.stencilMaterial != nullptr && stencilCounted != 0) {
        currentMaterial = data.defaultMaterial;
        if (currentMaterial != nullptr)
            ApplyMaterialBlend(currentMaterial->flags);
        ApplyStateBits(kPassBitsDarken);
        const Material_Z& shadow = *data.stencilMaterial;
        const Float4 colour{shadow.colour[0], shadow.colour[1], shadow.colour[2], shadow.opacity};
        const Vec2f screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
        const Vec2f corner0{context.x, context.y};
        const Vec2f corner1{context.x + context.width, context.y + context.height};
        DrawScreenQuad(screen, colour, corner0, corner1, corner0, corner1, 0.0f, kPassModeScreen);
    }
    device->SetRenderState(GfxRenderState::DepthBias, 0);
    device->SetRenderState(GfxRenderState::SlopeScaleDepthBias, 0);
}

bool D3D_Renderer_Z::CopySceneToScreenCopy()
{
    host::GfxTexture* sceneTexture = GetTexture(screenTargets.sceneColour);
    host::GfxSurface* source = capabilities.highDynamicRange != 0
                                   ? (sceneTexture != nullptr ? sceneTexture->GetSurfaceLevel(0) : nullptr)
                                   : device->GetBackBuffer();
    host::GfxTexture* copyTexture = GetTexture(screenTargets.screenCopy);
    host::GfxSurface* target = copyTexture != nullptr ? copyTexture->GetSurfaceLevel(0) : nullptr;
    if (source == nullptr || target == nullptr)
        return false;
    return host::Succeeded(device->StretchRect(*source, nullptr, *target, nullptr, GfxTextureFilter::Linear));
}

void D3D_Renderer_Z::PostProcess(const FrameContext& context)
{
    currentMaterial = nullptr;
    forcedShaderMode = 0;
    if (capabilities.highDynamicRange == 0) {
        host::GfxTexture* sceneTexture = GetTexture(screenTargets.sceneColour);
        host::GfxSurface* target = sceneTexture != nullptr ? sceneTexture->GetSurfaceLevel(0) : nullptr;
        host::GfxSurface* back = device->GetBackBuffer();
        const bool copied =
            target != nullptr && back != nullptr &&
            host::Succeeded(device->StretchRect(*back, nullptr, *target, nullptr, GfxTextureFilter::Linear));
        passEnabled[kPassDistortion] = copied ? 1 : 0;
        if (!copied)
            return;
        LdrEffects(context);
        DrawScreenBlur(context);
        return;
    }
    HdrChain(context);
    if ((context.viewportFlags & kPassViewportMotionBlur) != 0)
        DrawHdrMotionBlur(context);
    DrawScreenBlur(context);
}

void D3D_Renderer_Z::HdrWholeTargetQuad(int32_t target, uint8_t shaderMode)
{
    HdrTargetQuad(target, kPassOrigin, kPassUnitSize, shaderMode);
}

// The chain's quads cover their whole target, placed in its pixels under a viewport packet of
// the target's own size: a packet of another size would map them onto part of a larger target.
void D3D_Renderer_Z::HdrTargetQuad(int32_t target, const Vec2f& source0, const Vec2f& source1, uint8_t shaderMode)
{
    BindPassTarget(target);
    host::GfxTexture* texture = GetTexture(target);
    if (texture == nullptr || texture->GetSurfaceLevel(0) == nullptr)
        return;
    const host::GfxSurfaceDesc& desc = texture->GetSurfaceLevel(0)->Desc();
    BuildViewportPacket(0, 0, static_cast<int32_t>(desc.width), static_cast<int32_t>(desc.height));
    DrawScreenQuad(kPassUnitSize, kPassGrey, source0, source1, kPassOrigin,
                   {static_cast<float>(desc.width), static_cast<float>(desc.height)}, 0.0f, shaderMode);
}

void D3D_Renderer_Z::HdrBlurStep(int32_t source, int32_t target, int count, float xScale, float yScale)
{
    HdrSampleTables::BlurTap taps[HdrSampleTables::kEntries];
    HdrSampleTables::BuildBloomTaps(taps);
    HdrSampleTables::WriteBlur(packetManager.sampleOffsetWeight, taps, count, xScale, yScale);
    BindTexture(0u, source);
    HdrWholeTargetQuad(target, kPassModeBloom);
}

void D3D_Renderer_Z::HdrChain(const FrameContext& context)
{
    ScreenTargets& t = screenTargets;
    const float width = static_cast<float>(screenWidth);
    const float height = static_cast<float>(screenHeight);
    const uint32_t clamp = GfxValue(host::GfxTextureAddress::Clamp);
    for (uint32_t stage = 0; stage < kPassClampedStages; ++stage)
        SetSamplerAddress(stage, clamp, clamp);
    device->SetDepthStencilSurface(nullptr);
    SetPointFilters();

    BindTexture(0u, t.sceneColour);
    ApplyStateBits(kPassBitsCopy);
    HdrTargetQuad(t.sceneCopy128, {context.x / width, context.y / height},
                  {(context.x + context.width) / width, (context.y + context.height) / height}, kPassModeScreen);

    BindTexture(0u, t.sceneCopy128);
    BindTexture(1u, t.sceneColour);
    HdrSampleTables::WriteBoxFilter(packetManager.sampleOffsetWeight, static_cast<uint32_t>(screenWidth),
                                    static_cast<uint32_t>(screenHeight));
    HdrWholeTargetQuad(t.measureLuminance[0], kPassModeLogAverage);
    for (uint32_t stage = 0; stage < 2; ++stage)
        SetSamplerFilters(stage, GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None);
    for (int i = 0; i + 1 < ScreenTargets::kMeasureLuminance; ++i) {
        const uint32_t source = 2 * (kPassSceneCopyEdge / 2 >> i);
        BindTexture(0u, t.measureLuminance[i]);
        HdrSampleTables::WriteBoxFilter(packetManager.sampleOffsetWeight, source, source);
        HdrWholeTargetQuad(t.measureLuminance[i + 1], kPassModeAverage);
    }

    // GL cannot read and write one target in a draw: the adaptation reads the viewport's last
    // value from one target and writes the new one into its spare, and the two swap.
    const int32_t v = std::clamp(context.viewport, 0, ScreenTargets::kAdaptedLuminance - 1);
    BindTexture(0u, t.measureLuminance[ScreenTargets::kMeasureLuminance - 1]);
    BindTexture(1u, t.adaptedLuminance[v]);
    const bool first = (context.viewportFlags & kPassViewportFirstAdaptation) != 0;
    HdrWholeTargetQuad(t.adaptedLuminanceSpare[v], first ? kPassModeAdaptationInit : kPassModeAdaptation);
    std::swap(t.adaptedLuminance[v], t.adaptedLuminanceSpare[v]);
    const int32_t adapted = t.adaptedLuminance[v];

    for (uint32_t stage = 0; stage < 2; ++stage)
        SetSamplerFilters(stage, GfxTextureFilter::Linear, GfxTextureFilter::Linear, GfxTextureFilter::None);
    BindTexture(0u, t.sceneCopy128);
    BindTexture(1u, adapted);
    SetSamplerFilters(1, GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None);
    // The bright pass averages its samples: those of its own 128 source, not the last reduction's
    // (a quarter of the texture apart).
    HdrSampleTables::WriteBoxFilter(packetManager.sampleOffsetWeight, kPassSceneCopyEdge, kPassSceneCopyEdge);
    HdrWholeTargetQuad(t.glow[0], kPassModeBrightPass);

    HdrBlurStep(t.glow[0], t.glow[1], kPassHorizontalBloomEntries, 1.0f, 0.0f);
    HdrBlurStep(t.glow[1], t.glow[0], kPassBloomTaps, 0.0f, 1.0f);
    HdrBlurStep(t.glow[0], t.glow[1], kPassBloomTaps, kPassStreakNear, kPassStreakNear);
    HdrBlurStep(t.glow[1], t.glow[2], kPassBloomTaps, kPassStreakFar, kPassStreakFar);
    HdrBlurStep(t.glow[0], t.glow[1], kPassBloomTaps, -kPassStreakNear, kPassStreakNear);
    HdrBlurStep(t.glow[1], t.glow[3], kPassBloomTaps, -kPassStreakFar, kPassStreakFar);

    HdrComposite(context);
    if ((flags & kFlagHdrDebugView) != 0)
        HdrDebugView(context);
}

void D3D_Renderer_Z::HdrComposite(const FrameContext& context)
{
    ScreenTargets& t = screenTargets;
    const int32_t v = std::clamp(context.viewport, 0, ScreenTargets::kAdaptedLuminance - 1);
    SetLinearFilters();
    BindTexture(0u, t.sceneColour);
    BindTexture(1u, t.adaptedLuminance[v]);
    SetSamplerFilters(1, GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None);
    BindTexture(2u, t.glow[0]);
    BindTexture(3u, t.glow[2]);
    BindTexture(4u, t.glow[3]);
    ApplyStateBits(kPassBitsCopy);
    // The scene colour target took the viewport's drawing; the final picture goes where the
    // viewport's drawing would have gone without it.
    t.overrideTarget = -1;
    if ((context.viewportFlags & kPassViewportMotionBlur) != 0) {
        BindPassTarget(t.motionBlur[t.motionBlurIndex]);
        t.motionBlurIndex ^= 1;
    }
    else
        BindPassDefaultTargets();
    RestoreDeviceDepth();
    BuildViewportPacket(PassTruncated(context.x), PassTruncated(context.y), PassTruncated(context.width),
                        PassTruncated(context.height));
    SetSamplerFilters(0, GfxTextureFilter::Linear, GfxTextureFilter::Linear, GfxTextureFilter::None);
    const ScreenEffectData data = GetScreenEffectData();
    if (data.noiseHdr != nullptr)
        if (Bitmap_Z* noise = data.noiseHdr->GetLayerBitmap(0))
            BindBitmap(5u, noise);
    const float width = static_cast<float>(screenWidth);
    const float height = static_cast<float>(screenHeight);
    DrawScreenQuad(kPassUnitSize, kPassGrey, {context.x / width, context.y / height},
                   {(context.x + context.width) / width, (context.y + context.height) / height},
                   {context.x, context.y}, {context.x + context.width, context.y + context.height}, 0.0f,
                   kPassModeToneMapping);
}

void D3D_Renderer_Z::HdrDebugView(const FrameContext& context)
{
    const ScreenTargets& t = screenTargets;
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    BuildViewportPacket(0, 0, screenWidth, screenHeight);
    const auto thumbnail = [this](int32_t texture, float x0, float y0, float x1, float y1) {
        BindTexture(0u, texture);
        DrawScreenQuad(kPassUnitSize, kPassGrey, kPassOrigin, kPassUnitSize, {x0, y0}, {x1, y1}, 0.0f, kPassModeScreen);
    };
    const float margin = kPassDebugMargin;
    thumbnail(t.sceneColour, margin, margin, margin + w / 4.0f, margin + h / 4.0f);
    thumbnail(t.sceneCopy128, margin, h / 4.0f + 2.0f * margin, margin + w / 4.0f, h / 2.0f + 2.0f * margin);
    SetPointFilters();
    const int32_t v = std::clamp(context.viewport, 0, ScreenTargets::kAdaptedLuminance - 1);
    thumbnail(t.adaptedLuminance[v], margin, h - margin - kPassDebugAdaptedEdge, margin + kPassDebugAdaptedEdge,
              h - margin);
    for (int i = 0; i < ScreenTargets::kMeasureLuminance; ++i) {
        const float x = margin + kPassDebugStep * static_cast<float>(i);
        thumbnail(t.measureLuminance[i], x, h - 2.0f * kPassDebugSquare, x + kPassDebugSquare, h - kPassDebugSquare);
    }
    for (int i = 0; i < ScreenTargets::kGlow; ++i) {
        const float right = w - margin - kPassDebugStep * static_cast<float>(i);
        thumbnail(t.glow[i], right - kPassDebugSquare, margin, right, margin + kPassDebugGlowHeight);
    }
}

void D3D_Renderer_Z::LdrEffects(const FrameContext& context)
{
    const uint32_t f = context.viewportFlags;
    if ((f & kPassViewportWavyBlur) != 0)
        DrawWavyRadialBlur(context);
    if ((f & kPassViewportMotionBlur) != 0)
        DrawRadialBlur(context);
    if ((f & kPassViewportSmear) != 0)
        DrawScreenSmear(context);
    if ((f & kPassViewportGlow) == 0 || capabilities.screenTargetsReady == 0 || screenTargets.glow[0] < 0 ||
        screenTargets.glow[1] < 0)
        return;
    const ScreenEffectData data = GetScreenEffectData();
    if (data.bloomMaterial != nullptr)
        LdrGlow(context, *data.bloomMaterial, data.whiteTexture);
}

void D3D_Renderer_Z::LdrGlow(const FrameContext& context, const Material_Z& bloom, Bitmap_Z* whiteTexture)
{
    ScreenTargets& t = screenTargets;
    const Vec2f glowSize{static_cast<float>(t.shrunkWidth), static_cast<float>(t.shrunkHeight)};
    const Vec2f screen{static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    SetLinearFilters();
    BindTexture(0u, t.sceneColour);
    BindPassTarget(t.glow[0]);
    BuildViewportPacket(0, 0, t.shrunkWidth, t.shrunkHeight);
    device->SetDepthStencilSurface(nullptr);
    ApplyStateBits(kPassBitsCopyRgb);
    DrawScreenQuad(screen, kPassGrey, {context.x, context.y}, {context.x + context.width, context.y + context.height},
                   kPassOrigin, glowSize, 0.0f, kPassModeScreen);

    // The threshold takes the bloom colour's blue from its own blue channel (not from green).
    BindBitmap(0u, whiteTexture);
    ApplyMaterialBlend(kPassBlendReverseSubtract);
    ApplyStateBits(kPassBitsBlended);
    const Float4 threshold{0.5f * bloom.colour[0], 0.5f * bloom.colour[1], 0.5f * bloom.colour[2], 1.0f};
    DrawScreenQuad(kPassUnitSize, threshold, kPassOrigin, kPassUnitSize, kPassOrigin, glowSize, 0.0f, kPassModeScreen);
    ApplyMaterialBlend(0);

    for (int step = 0; step < 4; ++step) {
        float a = 0.0f;
        float b = 0.0f;
        ScreenEffectGeometry::SmearShift(step, a, b);
        const bool forth = step % 2 == 0;
        SmearGlowStep(t.glow[forth ? 0 : 1], t.glow[forth ? 1 : 0], a, b);
    }

    BindTexture(0u, t.glow[0]);
    RestoreDeviceDepth();
    BindPassDefaultTargets();
    BuildViewportPacket(PassTruncated(context.x), PassTruncated(context.y), PassTruncated(context.width),
                        PassTruncated(context.height));
    ApplyMaterialBlend(kPassBlendAdditive);
    ApplyStateBits(kPassBitsBlended);
    const Float4 strength{0.5f, 0.5f, 0.5f, bloom.opacity};
    DrawScreenQuad(kPassUnitSize, strength, kPassOrigin, kPassUnitSize, {context.x, context.y},
                   {context.x + context.width, context.y + context.height}, 0.0f, kPassModeScreen);
    ApplyMaterialBlend(0);
}

void D3D_Renderer_Z::SmearGlowStep(int32_t source, int32_t target, float a, float b)
{
    const ScreenTargets& t = screenTargets;
    const float w = static_cast<float>(t.shrunkWidth);
    const float h = static_cast<float>(t.shrunkHeight);
    const Vec2f size{w, h};
    BindTexture(0u, source);
    BindPassTarget(target);
    const Vec2f sources[3][2] = {{{0.0f, 0.0f}, {w, h}}, {{a, 0.0f}, {w + b, h}}, {{-a, 0.0f}, {w - b, h}}};
    for (int i = 0; i < 3; ++i)
        DrawScreenQuad(size, {0.5f, 0.5f, 0.5f, kPassSmearAlphas[i]}, sources[i][0], sources[i][1], kPassOrigin, size,
                       0.0f, kPassModeScreen);
}

void D3D_Renderer_Z::DrawScreenQuad(const Vec2f& size, const Float4& colour, const Vec2f& source0,
                                    const Vec2f& source1, const Vec2f& destination0, const Vec2f& destination1,
                                    float depth, uint8_t shaderMode)
{
    if (!device)
        return;
    // Half a pixel of the target, in the units of the viewport packet: the packet's rectangle
    // becomes the device viewport when it fits the target, else the whole target takes it.
    Vec2f pixel{1.0f, 1.0f};
    host::GfxSurface* target = passTarget != nullptr ? passTarget : device->GetBackBuffer();
    const auto* packet = static_cast<const ViewportConstant_Z*>(executionPackets.Slot(PacketType::Viewport));
    if (target != nullptr && packet != nullptr) {
        const PacketRect16 r = packet->Rectangle();
        const host::GfxSurfaceDesc& desc = target->Desc();
        const bool fits = r.width != 0 && r.height != 0 && uint32_t{r.x} + r.width <= desc.width &&
                          uint32_t{r.y} + r.height <= desc.height;
        if (!fits && desc.width != 0 && desc.height != 0)
            pixel = {static_cast<float>(r.width) / static_cast<float>(desc.width),
                     static_cast<float>(r.height) / static_cast<float>(desc.height)};
    }
    ScreenVertex vertices[4];
    ScreenEffectGeometry::BuildQuad(vertices, {size, source0, source1, destination0, destination1}, colour, depth,
                                    pixel, nearPlaneGlobal);
    passTexturesBound = currentMaterial == nullptr ? 1 : 0;
    DrawScreenPrimitive(PrimitiveRecord::kTriangleStrip, vertices, 2, shaderMode);
    passTexturesBound = 0;
}

void D3D_Renderer_Z::BuildViewportPacket(int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto* packet = static_cast<ViewportConstant_Z*>(AllocExecutionPacket(PacketType::Viewport));
    if (packet == nullptr)
        return;
    packet->SetScreenMapping({static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height)},
                             screenWidth, screenHeight);
    executionPackets.Set(PacketType::Viewport, packet);
}

ScreenEffectData D3D_Renderer_Z::GetScreenEffectData() const
{
    return env.screenEffectData ? env.screenEffectData() : ScreenEffectData{};
}

void D3D_Renderer_Z::BindPassTarget(int32_t index)
{
    host::GfxTexture* texture = GetTexture(index);
    host::GfxSurface* surface = texture != nullptr ? texture->GetSurfaceLevel(0) : nullptr;
    if (surface == nullptr)
        return;
    device->SetRenderTarget(0, surface);
    device->SetRenderTarget(1, nullptr);
    passTarget = surface;
}

host::GfxSurface* D3D_Renderer_Z::DefaultTargetSurface()
{
    host::GfxTexture* texture = GetTexture(screenTargets.overrideTarget);
    if (texture == nullptr)
        texture = GetTexture(screenTargets.viewportTarget);
    host::GfxSurface* surface = texture != nullptr ? texture->GetSurfaceLevel(0) : nullptr;
    return surface != nullptr ? surface : device->GetBackBuffer();
}

void D3D_Renderer_Z::BindPassDefaultTargets()
{
    BindDefaultTargets();
    passTarget = DefaultTargetSurface();
}

void D3D_Renderer_Z::BindPassViewportTarget()
{
    BindViewportTarget();
    host::GfxTexture* texture = GetTexture(screenTargets.viewportTarget);
    host::GfxSurface* surface = texture != nullptr ? texture->GetSurfaceLevel(0) : nullptr;
    passTarget = surface != nullptr ? surface : device->GetBackBuffer();
}

void D3D_Renderer_Z::RestoreDeviceDepth()
{
    if (screenTargets.deviceDepth != nullptr)
        device->SetDepthStencilSurface(screenTargets.deviceDepth);
}

void D3D_Renderer_Z::ResetBlendToDefault()
{
    if (appliedBlendFlags != 0)
        ApplyMaterialBlend(0);
}

/*
 * Brings a device to the renderer's known starting state and makes the sampler caches match it.
 * The render states come from a table first, then the stencil operations that depend on the
 * capabilities, and last the samplers, record templates, state bits and stream bindings. The
 * caches matter as much as the device calls, since later setters skip values that the cache
 * already holds.
 */
#include "platform/device/D3D_Renderer_Z.h"

namespace {

using host::GfxRenderState;
using host::GfxStencilOp;
using host::GfxValue;

// These five go to the device as raw numbers and follow Direct3D 9's own values, so they can't be
// renumbered freely.
constexpr uint32_t kShadeGouraud = 2;
constexpr uint32_t kFogNone = 0;
constexpr uint32_t kMaterialColour1 = 1;
constexpr uint32_t kMaterialColour2 = 2;
constexpr uint32_t kTextureTransformDisable = 0;

struct DefaultRenderState {
    GfxRenderState state;
    uint32_t value;
};

// The fixed-function states first: the device keeps them for any code that still reads them.
constexpr DefaultRenderState kDefaultRenderStates[] = {
    {GfxRenderState::CullMode, GfxValue(host::GfxCull::None)},
    {GfxRenderState::ShadeMode, kShadeGouraud},
    {GfxRenderState::DitherEnable, 1},
    {GfxRenderState::NormalizeNormals, 0},
    {GfxRenderState::Lighting, 0},
    {GfxRenderState::Clipping, 1},
    {GfxRenderState::FogVertexMode, kFogNone},
    {GfxRenderState::ColorVertex, 1},
    {GfxRenderState::Ambient, 0},
    {GfxRenderState::AlphaRef, 0},
    {GfxRenderState::AlphaFunc, GfxValue(host::GfxCmp::Greater)},
    {GfxRenderState::MultisampleAntialias, 1},
    {GfxRenderState::DiffuseMaterialSource, kMaterialColour1},
    {GfxRenderState::SpecularMaterialSource, kMaterialColour2},
    {GfxRenderState::SpecularEnable, 0},
    {GfxRenderState::StencilRef, 1},
    {GfxRenderState::StencilMask, 0xFFFFFFFFu},
    {GfxRenderState::StencilWriteMask, 0xFFFFFFFFu},
    {GfxRenderState::StencilFail, GfxValue(GfxStencilOp::Keep)},
};

} // namespace

// Needs a live device: the pointer is dereferenced without a test.
void D3D_Renderer_Z::SetDefaultDeviceStates()
{
    host::GfxDevice& d = *device;
    for (const DefaultRenderState& s : kDefaultRenderStates)
        d.SetRenderState(s.state, s.value);
    // Shadow volumes: depth-fail counts the volume faces behind the scene, depth-pass those in front.
    const bool depthFail = capabilities.depthFailShadowVolumes != 0;
    d.SetRenderState(GfxRenderState::StencilZFail, GfxValue(depthFail ? GfxStencilOp::Decr : GfxStencilOp::Keep));
    d.SetRenderState(GfxRenderState::StencilPass, GfxValue(depthFail ? GfxStencilOp::Keep : GfxStencilOp::Incr));
    // With two-sided stencil one draw handles both windings, and the counter-clockwise faces do
    // the opposite operation. In depth-pass a pixel with both faces of a volume in front of it
    // gets +1 and -1, so 0; with only the clockwise face in front it keeps +1.
    if (capabilities.twoSidedStencil != 0) {
        d.SetRenderState(GfxRenderState::CcwStencilFunc, GfxValue(host::GfxCmp::Always));
        d.SetRenderState(GfxRenderState::CcwStencilFail, GfxValue(GfxStencilOp::Keep));
        d.SetRenderState(GfxRenderState::CcwStencilZFail, GfxValue(depthFail ? GfxStencilOp::Incr : GfxStencilOp::Keep));
        d.SetRenderState(GfxRenderState::CcwStencilPass, GfxValue(depthFail ? GfxStencilOp::Keep : GfxStencilOp::Decr));
    }
    currentBlendSetting = -1;
    for (float& scale : lightingScales)
        scale = 1.0f;
    ResetSamplerStages();
    ResetRecordTemplates();
    ApplyStateBits(kDefaultStateBits);
    ForgetStreamBindings();
}

// Also needs a live device. Leaves each stage with no texture and with its cache equal to what was
// sent.
void D3D_Renderer_Z::ResetSamplerStages()
{
    using host::GfxSamplerState;
    host::GfxDevice& d = *device;
    for (uint32_t stage = 0; stage < kSamplerStages; ++stage) {
        SamplerStageCache& cache = samplerStages[stage];
        cache.stage = stage;
        cache.device = &d;
        // Must come before the sends below, which fill in the real values. States not sent here
        // keep the marker, so their first cached set reaches the device.
        for (uint32_t& value : cache.values)
            value = SamplerStageCache::kNotSent;
        d.SetTexture(stage, nullptr);
        cache.texture = nullptr;
        const auto send = [&](GfxSamplerState state, uint32_t value) {
            d.SetSamplerState(stage, state, value);
            cache.values[GfxValue(state)] = value;
        };
        send(GfxSamplerState::MagFilter, GfxValue(host::GfxTextureFilter::Linear));
        send(GfxSamplerState::MinFilter, GfxValue(host::GfxTextureFilter::Linear));
        send(GfxSamplerState::MaxMipLevel, 0);
        send(GfxSamplerState::MaxAnisotropy, static_cast<uint32_t>(maxAnisotropy));
        // Sampler states are 32-bit integers, so the float travels as its bit pattern: 1.0 is sent
        // as 0x3F800000, not as 1.
        send(GfxSamplerState::MipMapLodBias, host::GfxFloatBits(mipmapLodBias));
        d.SetTextureStageState(stage, host::GfxTextureStageState::TextureTransformFlags, kTextureTransformDisable);
    }
}

/*
 * Answers whether the arguments of a graphics call are acceptable, without touching a device or
 * keeping any state. Creation arguments are checked as a set, state values against the range their
 * state allows. VertexCount instead works out how many vertices a draw call uses.
 */
#include "platform/host/gfx/GfxCallRules.h"

#include "platform/host/gfx/GfxFormatInfo.h"

namespace host {

namespace {

constexpr uint32_t kMaxTextureSize = 8192;

// Both ends are included. The check compares numbers only, so it relies on the enumerators between
// first and last having no gaps.
template <class E> bool InRange(uint32_t value, E first, E last)
{
    return value >= static_cast<uint32_t>(first) && value <= static_cast<uint32_t>(last);
}

bool IsBoolean(uint32_t value) { return value <= 1; }

} // namespace

bool GfxCallRules::IsColorTargetFormat(GfxFormat format)
{
    switch (format) {
    case GfxFormat::A8R8G8B8:
    case GfxFormat::X8R8G8B8:
    case GfxFormat::R5G6B5:
    case GfxFormat::R32F:
    case GfxFormat::G16R16F:
    case GfxFormat::A16B16G16R16F:
    case GfxFormat::A32B32G32R32F:
        return true;
    default:
        return false;
    }
}

bool GfxCallRules::IsTextureFormat(GfxFormat format)
{
    // Depth formats and the index format are refused here, so TextureArgs turns them down for any
    // usage.
    return format != GfxFormat::Unknown && format != GfxFormat::Index16 && !GfxFormatInfo::Of(format).isDepth;
}

bool GfxCallRules::TextureArgs(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                               GfxPool pool)
{
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize)
        return false;
    // A level count of 0 passes; only counts above the full chain for this size are refused.
    if (levels > GfxFullLevelCount(width, height) || !IsTextureFormat(format))
        return false;
    if ((usage & kGfxUsageDepthStencil) != 0)
        return false;
    // Render targets face two more conditions: they must be in the default pool and have a format
    // from the colour target list.
    if ((usage & kGfxUsageRenderTarget) != 0)
        return pool == GfxPool::Default && IsColorTargetFormat(format);
    return true;
}

bool GfxCallRules::BufferArgs(uint32_t size, uint32_t usage, GfxPool pool)
{
    constexpr uint32_t kAllowed = kGfxUsageDynamic | kGfxUsageWriteOnly;
    // Masking with the complement catches usage bits outside the two allowed ones. Dynamic is
    // allowed on its own, but not together with the managed pool.
    return size > 0 && (usage & ~kAllowed) == 0 && !(pool == GfxPool::Managed && (usage & kGfxUsageDynamic));
}

bool GfxCallRules::DeclElements(std::span<const GfxVertexElement> elements)
{
    if (elements.empty())
        return false;
    for (const GfxVertexElement& e : elements) {
        // One bad element rejects the whole declaration. Streams count from 0, so the limit itself
        // is already out of range, while usage index 15 is still accepted.
        if (e.stream >= kGfxMaxStreams || !InRange(GfxValue(e.type), GfxDeclType::Float1, GfxDeclType::Float16x4) ||
            !InRange(GfxValue(e.usage), GfxDeclUsage::Position, GfxDeclUsage::Color) || e.usageIndex > 15)
            return false;
    }
    return true;
}

bool GfxCallRules::RenderStateValue(GfxRenderState state, uint32_t value)
{
    switch (state) {
    case GfxRenderState::ZEnable:
    case GfxRenderState::ZWriteEnable:
    case GfxRenderState::AlphaBlendEnable:
    case GfxRenderState::AlphaTestEnable:
    case GfxRenderState::StencilEnable:
    case GfxRenderState::TwoSidedStencilMode:
        return IsBoolean(value);
    case GfxRenderState::ZFunc:
    case GfxRenderState::AlphaFunc:
    case GfxRenderState::StencilFunc:
    case GfxRenderState::CcwStencilFunc:
        return InRange(value, GfxCmp::Never, GfxCmp::Always);
    case GfxRenderState::SrcBlend:
    case GfxRenderState::DestBlend:
        return InRange(value, GfxBlend::Zero, GfxBlend::InvDestColor);
    case GfxRenderState::BlendOp:
        return InRange(value, GfxBlendOp::Add, GfxBlendOp::Max);
    case GfxRenderState::CullMode:
        return InRange(value, GfxCull::None, GfxCull::Ccw);
    case GfxRenderState::FillMode:
        return InRange(value, GfxFill::Point, GfxFill::Solid);
    case GfxRenderState::StencilFail:
    case GfxRenderState::StencilZFail:
    case GfxRenderState::StencilPass:
    case GfxRenderState::CcwStencilFail:
    case GfxRenderState::CcwStencilZFail:
    case GfxRenderState::CcwStencilPass:
        return InRange(value, GfxStencilOp::Keep, GfxStencilOp::Decr);
    case GfxRenderState::ColorWriteEnable:
        // A mask of four bits, one per colour channel, so 0 (write nothing) to 15 (write all) are
        // valid.
        return value <= 0xF;
    case GfxRenderState::AlphaRef:
        return value <= 0xFF;
    case GfxRenderState::ClipPlaneEnable:
        // One bit per clip plane: with n planes the largest mask is 2^n − 1, and 0 turns them all
        // off.
        return value < (1u << kGfxMaxClipPlanes);
    default:
        // States without a rule of their own take any value, as long as the state's number is
        // within the table.
        return static_cast<uint32_t>(state) < kGfxRenderStateCount;
    }
}

bool GfxCallRules::SamplerStateValue(GfxSamplerState state, uint32_t value)
{
    switch (state) {
    case GfxSamplerState::AddressU:
    case GfxSamplerState::AddressV:
    case GfxSamplerState::AddressW:
        return InRange(value, GfxTextureAddress::Wrap, GfxTextureAddress::Clamp);
    case GfxSamplerState::MagFilter:
    case GfxSamplerState::MinFilter:
    case GfxSamplerState::MipFilter:
        // Needs no lower bound, because the value is unsigned and filters start at 0.
        return value <= GfxValue(GfxTextureFilter::Anisotropic);
    case GfxSamplerState::MaxAnisotropy:
        return value >= 1 && value <= 16;
    default:
        return static_cast<uint32_t>(state) < kGfxSamplerStateCount;
    }
}

// Counts in 64 bits because the product can pass the 32-bit range: 2,000,000,000 listed triangles
// need 6,000,000,000 vertices.
uint64_t GfxCallRules::VertexCount(GfxPrimitive type, uint32_t primitiveCount)
{
    const uint64_t n = primitiveCount;
    switch (type) {
    case GfxPrimitive::LineList:
        return 2 * n;
    case GfxPrimitive::TriangleList:
        return 3 * n;
    case GfxPrimitive::TriangleStrip:
    case GfxPrimitive::TriangleFan:
        // After the first triangle's three vertices each further one adds a single vertex, so 10
        // triangles use 12. A count of 0 still gives 2.
        return n + 2;
    }
    // Reached only for a value that is none of the primitive types above.
    return 0;
}

} // namespace host

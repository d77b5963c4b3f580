#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>
#include <span>

namespace host {

/// Argument checks that every back end makes the same way, so that a call refused by one is
/// refused by the other.
struct GfxCallRules {
    static bool TextureArgs(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, GfxFormat format,
                            GfxPool pool);
    static bool BufferArgs(uint32_t size, uint32_t usage, GfxPool pool);
    static bool DeclElements(std::span<const GfxVertexElement> elements);
    static bool RenderStateValue(GfxRenderState state, uint32_t value);
    static bool SamplerStateValue(GfxSamplerState state, uint32_t value);
    /// Vertices (or indices) a draw of `primitiveCount` primitives reads; 0 for a bad type.
    static uint64_t VertexCount(GfxPrimitive type, uint32_t primitiveCount);
    static bool IsColorTargetFormat(GfxFormat format);
    static bool IsTextureFormat(GfxFormat format);
};

} // namespace host

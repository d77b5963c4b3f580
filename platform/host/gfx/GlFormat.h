#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <array>
#include <cstdint>

namespace host {

/// How one of the layer's formats lives in GL: the internal format, the client format and type of
/// its bytes, and the swizzle that gives the channels the layer's meaning (1 for missing ones).
/// Block formats use the S3TC internal formats, or B, G, R, A bytes decoded on the CPU when the
/// driver lacks them.
struct GlFormat {
    uint32_t internalFormat = 0;
    uint32_t clientFormat = 0;
    uint32_t clientType = 0;
    std::array<int32_t, 4> swizzle{};
    bool compressed = false;
    bool decodeOnCpu = false;

    /// False for formats GL textures cannot hold.
    static bool Of(GfxFormat format, bool hasS3tc, GlFormat& out);
    /// Depth renderbuffer format, 0 when the format is not one.
    static uint32_t DepthFormat(GfxFormat format);
};

} // namespace host

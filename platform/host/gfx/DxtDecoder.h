#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstddef>
#include <cstdint>

namespace host {

/// Decodes DXT1, DXT3 and DXT5 levels into 4-byte B, G, R, A pixels, for devices that cannot
/// sample the block formats themselves. Blocks are 4x4 pixels in rows of blocks, top first.
struct DxtDecoder {
    /// False (nothing written) when the format is not a block format or `sourceBytes` is short.
    static bool Decode(GfxFormat format, uint32_t width, uint32_t height, const uint8_t* source,
                       size_t sourceBytes, uint8_t* target, uint32_t targetPitch);
};

} // namespace host

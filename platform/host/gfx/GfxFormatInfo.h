#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>

namespace host {

/// Memory layout of one pixel format: pixel size or 4x4 block size, and the pitch and size of a
/// level as a lock hands it out (rows packed, no padding; block formats count rows of blocks).
struct GfxFormatInfo {
    uint32_t bytesPerPixel = 0;     ///< 0 for block formats
    uint32_t bytesPerBlock = 0;     ///< 8 or 16 for DXT formats, 0 otherwise
    bool isDepth = false;
    bool hasStencil = false;

    static GfxFormatInfo Of(GfxFormat format);
    bool IsBlock() const { return bytesPerBlock != 0; }
    uint32_t Pitch(uint32_t width) const;
    uint32_t Rows(uint32_t height) const;
    uint32_t LevelBytes(uint32_t width, uint32_t height) const { return Pitch(width) * Rows(height); }
};

/// Size of mip level `level` of an edge `size`: halved per level, never below 1.
inline uint32_t GfxLevelSize(uint32_t size, uint32_t level)
{
    const uint32_t s = level < 32 ? size >> level : 0;
    return s == 0 ? 1 : s;
}

/// The full mip chain of a width x height texture.
uint32_t GfxFullLevelCount(uint32_t width, uint32_t height);

} // namespace host

/*
 * Maps each pixel format to its byte sizes and works out level sizes from them. Of fills the
 * record; Pitch and Rows then depend on whether the block size is set, and LevelBytes multiplies
 * the two. GfxFullLevelCount stands apart and needs only the edges.
 */
#include "platform/host/gfx/GfxFormatInfo.h"

#include <algorithm>

namespace host {

GfxFormatInfo GfxFormatInfo::Of(GfxFormat format)
{
    GfxFormatInfo info;
    switch (format) {
    case GfxFormat::A8R8G8B8:
    case GfxFormat::X8R8G8B8:
    case GfxFormat::R32F:
    case GfxFormat::G16R16F:
        info.bytesPerPixel = 4;
        break;
    case GfxFormat::R5G6B5:
    case GfxFormat::X1R5G5B5:
    case GfxFormat::A1R5G5B5:
    case GfxFormat::A4R4G4B4:
    case GfxFormat::Index16:
        info.bytesPerPixel = 2;
        break;
    case GfxFormat::L8:
        info.bytesPerPixel = 1;
        break;
    case GfxFormat::A16B16G16R16F:
        info.bytesPerPixel = 8;
        break;
    case GfxFormat::A32B32G32R32F:
        info.bytesPerPixel = 16;
        break;
    case GfxFormat::Dxt1:
        info.bytesPerBlock = 8;
        break;
    case GfxFormat::Dxt3:
    case GfxFormat::Dxt5:
        info.bytesPerBlock = 16;
        break;
    case GfxFormat::D16:
        info.bytesPerPixel = 2;
        info.isDepth = true;
        break;
    case GfxFormat::D24X8:
    case GfxFormat::D32:
        info.bytesPerPixel = 4;
        info.isDepth = true;
        break;
    case GfxFormat::D24S8:
        info.bytesPerPixel = 4;
        info.isDepth = true;
        info.hasStencil = true;
        break;
    // Both sizes stay 0 here, so Pitch, and with it LevelBytes, comes to 0.
    case GfxFormat::Unknown:
        break;
    }
    return info;
}

uint32_t GfxFormatInfo::Pitch(uint32_t width) const
{
    // Partial blocks count as whole ones: a Dxt1 row 5 wide is (5 + 3) / 4 = 2 blocks, 16 bytes.
    // The floor of 1 matters only for width 0.
    if (IsBlock())
        return std::max(1u, (width + 3) / 4) * bytesPerBlock;
    return width * bytesPerPixel;
}

uint32_t GfxFormatInfo::Rows(uint32_t height) const
{
    return IsBlock() ? std::max(1u, (height + 3) / 4) : height;
}

uint32_t GfxFullLevelCount(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    // The longer edge decides: 256x64 halves 8 times to reach 1, giving 9 levels. Edges of 0 or 1
    // give 1.
    for (uint32_t size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

} // namespace host

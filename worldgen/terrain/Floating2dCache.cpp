/*
 * Sizes the window of cells and packs each normal into one 32-bit word.
 */
#include "worldgen/terrain/Floating2dCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

uint32_t PackSigned(float v)
{
    // Maps -1, 0 and 1 to 1, 128 and 255, so zero unpacks exactly; values beyond are clamped to a
    // byte.
    return static_cast<uint32_t>(std::clamp(std::floor(v * 127.0f + 128.0f), 0.0f, 255.0f));
}

} // namespace

void Floating2dCache::Allocate(int32_t w, int32_t h)
{
    Destroy();
    if (w <= 0 || h <= 0)
        return;
    cells.reset(new (std::nothrow) Cell[static_cast<size_t>(w) * static_cast<size_t>(h)]);
    if (!cells)
        return;
    // The sides are set only once the cells exist, so a failed allocation leaves them at 0, as
    // Destroy set them.
    width = w;
    height = h;
}

void Floating2dCache::Destroy()
{
    cells.reset();
    width = height = 0;
    valid = false;
}

uint32_t Floating2dCache::PackNormal(float x, float y, float z, float w)
{
    const auto packedW = static_cast<uint32_t>(std::clamp(std::floor(w * 255.0f), 0.0f, 255.0f));
    return packedW << 24 | PackSigned(x) << 16 | PackSigned(y) << 8 | PackSigned(z);
}

void Floating2dCache::UnpackNormal(uint32_t word, float out[4])
{
    out[0] = (static_cast<float>((word >> 16) & 0xffu) - 128.0f) / 127.0f;
    out[1] = (static_cast<float>((word >> 8) & 0xffu) - 128.0f) / 127.0f;
    out[2] = (static_cast<float>(word & 0xffu) - 128.0f) / 127.0f;
    out[3] = static_cast<float>(word >> 24) / 255.0f;
}

#pragma once

#include "platform/host/gfx/GfxDevice.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

/// The device's back buffer (width × height from its top left) as 0xAARRGGBB words (bytes B, G, R,
/// A), row by row; empty when it cannot be read back.
inline std::vector<uint32_t> ReadBackBuffer(host::GfxDevice& device, uint32_t width, uint32_t height)
{
    std::unique_ptr<host::GfxSurface> readBack;
    std::vector<uint32_t> pixels;
    if (device.CreateOffscreenPlainSurface(width, height, host::GfxFormat::A8R8G8B8, host::GfxPool::SystemMem,
                                           readBack) != host::GfxResult::Ok ||
        device.GetRenderTargetData(*device.GetBackBuffer(), *readBack) != host::GfxResult::Ok)
        return pixels;
    host::GfxLockedRect locked;
    if (readBack->LockRect(locked, host::kGfxLockReadOnly) != host::GfxResult::Ok)
        return pixels;
    pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width],
                    static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(locked.pitch) * y, 4u * width);
    readBack->UnlockRect();
    return pixels;
}

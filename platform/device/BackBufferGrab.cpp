/*
 * Turns the device's back buffer into tightly packed rows in main memory. GrabDeviceBackBuffer
 * copies the render target into a system-memory surface, locks it and hands its rows to
 * ConvertGrabbedRows. Both take the output pixel size from GrabBytesPerPixel, so the allocation
 * and the writes agree.
 */
#include "platform/device/BackBufferGrab.h"

#include "platform/host/gfx/GfxDevice.h"

#include <cstdlib>
#include <cstring>

uint32_t GrabBytesPerPixel(host::GfxFormat format)
{
    switch (format) {
    case host::GfxFormat::A8R8G8B8:
    case host::GfxFormat::X8R8G8B8:
        return 4;
    case host::GfxFormat::R5G6B5:
    case host::GfxFormat::X1R5G5B5:
        return 3;
    default:
        return 0;
    }
}

void ConvertGrabbedRows(host::GfxFormat format, const uint8_t* source, int32_t pitch, uint32_t width,
                        uint32_t height, bool bottomUp, uint8_t* out)
{
    const uint32_t bytes = GrabBytesPerPixel(format);
    for (uint32_t row = 0; row < height; ++row) {
        // Only the source row is mirrored, the output is filled in order: for height 3 and
        // bottomUp, output rows 0, 1, 2 read source rows 2, 1, 0. The source steps by pitch, which
        // may include padding; the output has none.
        const uint32_t read = bottomUp ? height - 1 - row : row;
        const uint8_t* from = source + static_cast<size_t>(pitch) * read;
        uint8_t* to = out + static_cast<size_t>(width) * bytes * row;
        if (bytes == 4) {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
            continue;
        }
        for (uint32_t x = 0; x < width; ++x, to += 3) {
            // The low byte comes first. In R5G6B5 the value 0xF800 gives blue 0, green 0 and red
            // 31 * 8 = 248; full intensity is thus 248, or 252 for the six-bit green, not 255.
            const uint32_t v = from[2 * x] | from[2 * x + 1] << 8;
            if (format == host::GfxFormat::R5G6B5) {
                to[0] = static_cast<uint8_t>((v & 0x1F) * 8);
                to[1] = static_cast<uint8_t>(((v >> 5) & 0x3F) * 4);
                to[2] = static_cast<uint8_t>(((v >> 11) & 0x1F) * 8);
            } else {
                to[0] = static_cast<uint8_t>((v & 0x1F) * 8);
                to[1] = static_cast<uint8_t>(((v >> 5) & 0x1F) * 8);
                to[2] = static_cast<uint8_t>(((v >> 10) & 0x1F) * 8);
            }
        }
    }
}

bool GrabDeviceBackBuffer(host::GfxDevice& device, uint8_t** pixels, uint32_t& width, uint32_t& height,
                          uint8_t& depth, bool bottomUp)
{
    host::GfxSurface* backBuffer = device.GetBackBuffer();
    if (!backBuffer)
        return false;
    const host::GfxSurfaceDesc desc = backBuffer->Desc();
    width = desc.width;
    height = desc.height;
    // The copy in system memory is released on every path when `copy` goes.
    std::unique_ptr<host::GfxSurface> copy;
    if (device.CreateOffscreenPlainSurface(desc.width, desc.height, desc.format, host::GfxPool::SystemMem, copy) !=
            host::GfxResult::Ok ||
        device.GetRenderTargetData(*backBuffer, *copy) != host::GfxResult::Ok)
        return false;
    host::GfxLockedRect locked;
    if (copy->LockRect(locked, host::kGfxLockReadOnly) != host::GfxResult::Ok)
        return false;
    const uint32_t bytes = GrabBytesPerPixel(desc.format);
    if (bytes != 0) {
        depth = static_cast<uint8_t>(8 * bytes);
        // A buffer the caller supplies must already hold width * height * bytes, as its size is
        // not passed in.
        if (!*pixels)
            *pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(desc.width) * desc.height * bytes));
        if (*pixels)
            ConvertGrabbedRows(desc.format, static_cast<const uint8_t*>(locked.bits), locked.pitch, desc.width,
                               desc.height, bottomUp, *pixels);
    }
    copy->UnlockRect();
    // Also false when malloc failed, after the surface has been unlocked.
    return *pixels != nullptr;
}

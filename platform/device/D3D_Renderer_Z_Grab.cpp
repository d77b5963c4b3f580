/*
 * Copies the device's back buffer into a pixel array for the caller. The render target is first
 * read into an offscreen surface in system memory, which is then locked and converted row by row,
 * because the conversion needs memory the CPU can read.
 */
#include "platform/device/D3D_Renderer_Z.h"

#include "platform/device/BackBufferGrab.h"

#include <cstdlib>

bool D3D_Renderer_Z::GrabBackBuffer(uint8_t** pixels, uint32_t& width, uint32_t& height, uint8_t& depth,
                                    bool bottomUp)
{
    if (!pixels || !device)
        return false;
    host::GfxSurface* backBuffer = device->GetBackBuffer();
    if (!backBuffer)
        return false;
    const host::GfxSurfaceDesc desc = backBuffer->Desc();
    width = desc.width;
    height = desc.height;
    // The copy in system memory is released on every path when `copy` goes.
    std::unique_ptr<host::GfxSurface> copy;
    if (device->CreateOffscreenPlainSurface(desc.width, desc.height, desc.format, host::GfxPool::SystemMem, copy) !=
            host::GfxResult::Ok ||
        device->GetRenderTargetData(*backBuffer, *copy) != host::GfxResult::Ok)
        return false;
    host::GfxLockedRect locked;
    if (copy->LockRect(locked, host::kGfxLockReadOnly) != host::GfxResult::Ok)
        return false;
    const uint32_t bytes = GrabBytesPerPixel(desc.format);
    if (bytes != 0) {
        depth = static_cast<uint8_t>(8 * bytes);
        // A null *pixels is replaced by a malloc block that the caller then owns and must release
        // with free; a buffer passed in must hold width * height * bytes. At 640 by 480 with 4
        // bytes that is 1228800 bytes, and depth is 32.
        if (!*pixels)
            *pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(desc.width) * desc.height * bytes));
        if (*pixels)
            ConvertGrabbedRows(desc.format, static_cast<const uint8_t*>(locked.bits), locked.pitch, desc.width,
                               desc.height, bottomUp, *pixels);
    }
    copy->UnlockRect();
    return *pixels != nullptr;
}

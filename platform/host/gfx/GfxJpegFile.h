#pragma once

#include "platform/host/gfx/GfxDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

/// A JPEG file in memory decoded to 4-byte B, G, R, 255 pixels, rows top first.
struct GfxJpegPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bgra;
};

/// Decodes a baseline or progressive JPEG (grey or colour) with libjpeg-turbo. False, with why set
/// and out unchanged, when the bytes are not a JPEG file the library reads or the picture is
/// larger than 16384 pixels a side.
bool GfxDecodeJpeg(const uint8_t* data, size_t size, GfxJpegPicture& out, std::string& why);

/// The texture of an image file in memory, as the renderer's embedded JPEG bitmaps ask for it: an
/// X8R8G8B8 managed texture with the full mip chain, each level the 2x2 average of the one above.
/// Fail when the bytes do not decode; the device's result when it refuses the texture.
GfxResult GfxCreateTextureFromFileInMemory(GfxDevice& device, const uint8_t* data, size_t size,
                                           std::unique_ptr<GfxTexture>& out);

} // namespace host

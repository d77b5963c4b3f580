/*
 * Decodes arbitrary block bytes into a buffer that holds exactly the chosen picture, so a write
 * beyond its last pixel leaves the allocation.
 */
#include "platform/host/gfx/DxtDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// First byte: format and size selector; the rest: block bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const host::GfxFormat formats[] = {host::GfxFormat::Dxt1, host::GfxFormat::Dxt3, host::GfxFormat::Dxt5};
    const host::GfxFormat format = formats[data[0] % 3];
    // Sides run 1, 4, 7 up to 22, so most cut through a 4x4 block.
    const uint32_t width = 1 + (data[0] >> 2 & 7) * 3;
    const uint32_t height = 1 + (data[0] >> 5) * 3;
    std::vector<uint8_t> pixels(size_t{width} * height * 4);
    host::DxtDecoder::Decode(format, width, height, data + 1, size - 1, pixels.data(), width * 4);
    return 0;
}

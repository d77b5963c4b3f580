#include "engine/scene/TgaReader.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Any bytes as a TGA file: refused with a reason or read into a picture whose pixel count matches
// its size.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TgaImage image;
    std::string why;
    if (ReadTga(data, size, image, why) &&
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * (image.bitsPerPixel / 8))
        __builtin_trap();
    return 0;
}

/*
 * Builds a whole TGA image in memory, header then tightly packed rows, and writes it in one go to
 * a side file that takes the final name only when complete.
 */
#include "platform/host/gfx/GfxImageFile.h"

#include <cstdio>
#include <vector>

namespace host {

bool GfxImageFile::WriteTga(const std::string& path, uint32_t width, uint32_t height, const uint8_t* bgra,
                            uint32_t pitch)
{
    // The header holds each edge in 16 bits, hence the 0xFFFF limit.
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF || bgra == nullptr || pitch < width * 4)
        return false;
    std::vector<uint8_t> file(18);
    file[2] = 2;                                    // uncompressed true colour
    // Edges are stored low byte first: 300 is 0x012C, so 0x2C then 0x01.
    file[12] = static_cast<uint8_t>(width & 0xFF);
    file[13] = static_cast<uint8_t>(width >> 8);
    file[14] = static_cast<uint8_t>(height & 0xFF);
    file[15] = static_cast<uint8_t>(height >> 8);
    file[16] = 32;
    file[17] = 0x28;                                // 8 alpha bits, rows top first
    for (uint32_t y = 0; y < height; ++y) {
        // Stepping by pitch but copying width * 4 bytes drops any padding between rows.
        const uint8_t* row = bgra + size_t{y} * pitch;
        file.insert(file.end(), row, row + size_t{width} * 4);
    }
    const std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose flushes buffered bytes, so a write error may first show up here.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace host

#pragma once

#include <cstdint>
#include <string>

namespace host {

/// Writes read-back pixels (4-byte B, G, R, A, rows top first) as an uncompressed 32-bit TGA file
/// that image viewers open; written to a temporary file and renamed into place.
struct GfxImageFile {
    static bool WriteTga(const std::string& path, uint32_t width, uint32_t height, const uint8_t* bgra,
                         uint32_t pitch);
};

} // namespace host

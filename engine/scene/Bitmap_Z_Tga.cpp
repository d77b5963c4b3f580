/*
 * Writes a picture as an uncompressed true-colour TGA: an 18-byte header, then the rows exactly as
 * they lie in memory. The member writer checks the bitmap's own format and storage and passes its
 * pixels on to the static writer, which works on plain rows and needs no bitmap.
 */
#include "engine/scene/Bitmap_Z.h"

#include "engine/io/ReplaceWholeFile.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kTgaHeaderBytes = 18;
constexpr uint8_t kTgaTrueColour = 2;
constexpr uint8_t kTgaTopFirst = 0x20;

// Gives 0 for a format that cannot be written, which WriteTga takes as a refusal.
uint32_t TgaBitsOf(uint8_t format)
{
    switch (format) {
    case BitmapFormat::BM_5551:
    case BitmapFormat::BM_565:
    case BitmapFormat::BM_4444:
    case BitmapFormat::BM_1555:
        return 16;
    case BitmapFormat::BM_8888:
        return 32;
    case BitmapFormat::BM_888:
        return 24;
    default:
        return 0;
    }
}

} // namespace

bool Bitmap_Z::WriteTga(const char* path) const
{
    const uint32_t bits = TgaBitsOf(format);
    if (bits == 0 || !pixels || width <= 0 || height <= 0)
        return false;
    // Computed in 64 bits so that large sizes do not wrap. A 256 × 128 picture at 16 bits needs
    // 65536 bytes; a smaller buffer is refused, since the writer would read past its end.
    const uint64_t levelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * (bits / 8);
    if (levelBytes > pixelBytes)
        return false;
    return WriteTgaFile(path, pixels.get(), static_cast<uint32_t>(width), static_cast<uint32_t>(height), bits);
}

bool Bitmap_Z::WriteTgaFile(const char* path, const void* rows, uint32_t width, uint32_t height,
                            uint32_t bitsPerPixel)
{
    // The header holds 16-bit sizes; a larger picture cannot be described.
    if (!path || !rows || width > 0xFFFF || height > 0xFFFF || bitsPerPixel == 0 || bitsPerPixel % 8 != 0 ||
        bitsPerPixel > 32)
        return false;
    // Sizes go low byte first: a width of 640 (0x0280) becomes 0x80, 0x02. The last byte declares
    // the first row to be the top one, so rows need no flipping.
    const uint8_t header[kTgaHeaderBytes] = {
        0, 0, kTgaTrueColour, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
        static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8),
        static_cast<uint8_t>(bitsPerPixel), kTgaTopFirst,
    };
    // Written beside the target and renamed, so a failed write never leaves half a picture.
    const size_t pixelBytes = size_t{width} * height * (bitsPerPixel / 8);
    return ReplaceWholeFile(path, {std::span<const uint8_t>(header), {static_cast<const uint8_t*>(rows), pixelBytes}});
}

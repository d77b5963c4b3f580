/*
 * Unpacks block-compressed images one 4x4 block at a time into a scratch array of 16 pixels, then
 * copies those inside the image to the target. Colours come from a four-entry palette built from
 * two stored endpoints, and each pixel picks an entry by a 2-bit index. For DXT3 and DXT5 a
 * separate alpha half then replaces the alpha.
 */
#include "platform/host/gfx/DxtDecoder.h"

#include "platform/host/gfx/GfxFormatInfo.h"

#include <array>

namespace host {

namespace {

using Bgra = std::array<uint8_t, 4>;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Repeats the top bits of each channel in its low bits so that the full range is reached: 31
// becomes 255, and 16 becomes 132.
Bgra Expand565(uint16_t c)
{
    const uint32_t r = (c >> 11) & 31;
    const uint32_t g = (c >> 5) & 63;
    const uint32_t b = c & 31;
    return {static_cast<uint8_t>((b << 3) | (b >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
            static_cast<uint8_t>((r << 3) | (r >> 2)), 255};
}

Bgra Mix(const Bgra& a, const Bgra& b, uint32_t wa, uint32_t wb)
{
    Bgra m{};
    // Adding half the divisor rounds to nearest: 255 and 0 at weights 2 and 1 give 170.
    for (int i = 0; i < 3; ++i)
        m[i] = static_cast<uint8_t>((wa * a[i] + wb * b[i] + (wa + wb) / 2) / (wa + wb));
    m[3] = 255;
    return m;
}

/// The 16 colours of a colour block; DXT1 blocks with c0 <= c1 have a transparent fourth colour.
void DecodeColours(const uint8_t* block, bool allowTransparent, std::array<Bgra, 16>& pixels)
{
    const uint16_t c0 = ReadU16(block);
    const uint16_t c1 = ReadU16(block + 2);
    std::array<Bgra, 4> palette{Expand565(c0), Expand565(c1), {}, {}};
    // The raw 16-bit values are compared, not the expanded colours, since the order of the
    // endpoints selects the palette mode.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = Mix(palette[0], palette[1], 2, 1);
        palette[3] = Mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1);
        palette[3] = {0, 0, 0, 0};
    }
    // Pixel 0 sits in the lowest two bits and pixel 5 in bits 10 and 11. The last byte is widened
    // first to keep its shift out of the sign bit.
    const uint32_t bits = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t{block[7]} << 24);
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = palette[(bits >> (2 * i)) & 3];
}

void DecodeExplicitAlpha(const uint8_t* block, std::array<Bgra, 16>& pixels)
{
    for (uint32_t i = 0; i < 16; ++i) {
        // Even pixels use the low half of a byte, odd ones the high half. Times 17 spreads 0–15
        // over 0–255, so 8 becomes 136.
        const uint32_t a = (block[i / 2] >> (4 * (i % 2))) & 15;
        pixels[i][3] = static_cast<uint8_t>(a * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, std::array<Bgra, 16>& pixels)
{
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    std::array<uint32_t, 8> palette{a0, a1};
    // Here a0 > a1 gives six steps between the endpoints: 255 and 0 make entry 2 equal 219.
    // Otherwise there are four steps, plus fixed 0 and 255.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    // The 48 index bits are joined first because 3-bit indices cross bytes: pixel 2 uses bits 6 to
    // 8.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t{block[2 + i]} << (8 * i);
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i][3] = static_cast<uint8_t>(palette[(bits >> (3 * i)) & 7]);
}

} // namespace

bool DxtDecoder::Decode(GfxFormat format, uint32_t width, uint32_t height, const uint8_t* source,
                        size_t sourceBytes, uint8_t* target, uint32_t targetPitch)
{
    const GfxFormatInfo info = GfxFormatInfo::Of(format);
    if (!info.IsBlock() || sourceBytes < info.LevelBytes(width, height))
        return false;
    // Partial blocks are stored whole, so a width of 5 takes 2 blocks.
    const uint32_t blocksWide = (width + 3) / 4;
    const uint32_t blocksHigh = (height + 3) / 4;
    std::array<Bgra, 16> pixels{};
    for (uint32_t by = 0; by < blocksHigh; ++by) {
        for (uint32_t bx = 0; bx < blocksWide; ++bx) {
            const uint8_t* block = source + (size_t{by} * blocksWide + bx) * info.bytesPerBlock;
            if (format == GfxFormat::Dxt1) {
                DecodeColours(block, true, pixels);
            } else {
                // Colour is the second half of the block and must be decoded first, because it
                // overwrites all four channels, alpha included.
                DecodeColours(block + 8, false, pixels);
                if (format == GfxFormat::Dxt3)
                    DecodeExplicitAlpha(block, pixels);
                else
                    DecodeInterpolatedAlpha(block, pixels);
            }
            for (uint32_t i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + i % 4;
                const uint32_t y = by * 4 + i / 4;
                // Pixels of an edge block beyond the image are dropped; a 1x1 level writes just
                // one.
                if (x < width && y < height) {
                    uint8_t* p = target + size_t{y} * targetPitch + size_t{x} * 4;
                    for (int c = 0; c < 4; ++c)
                        p[c] = pixels[i][c];
                }
            }
        }
    }
    return true;
}

} // namespace host

/*
 * Decodes hand-made DXT blocks and compares the resulting 32-bit pixels with values worked out
 * from the block layout. The blocks give each row or pixel a known palette index, so a wrong pixel
 * points at one palette entry or one bit position. Further cases cover images that are not a
 * multiple of four pixels and input the decoder must refuse.
 */
#include "platform/host/gfx/DxtDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace host;

namespace {

/// Pixel (x, y) of decoded B, G, R, A bytes as 0xAARRGGBB.
uint32_t At(const uint8_t* pixels, uint32_t pitch, uint32_t x, uint32_t y)
{
    uint32_t v = 0;
    std::memcpy(&v, pixels + y * pitch + x * 4, 4);
    return v;
}

TEST(DxtDecoder, DecodesTheColourModesOfDxt1)
{
    struct Case {
        const char* what;
        std::array<uint8_t, 8> block;
        std::array<uint32_t, 4> rowColours;     // each row uses one palette entry
    };
    // The order of the two RGB565 end points selects the mode. 0xF800 (red) above 0x001F (blue)
    // gives four colours, and entry 2 is two thirds red and one third blue, 0xAA0055. Swapped or
    // equal end points give three colours, where entry 2 is the midpoint and entry 3 is
    // transparent black.
    const Case cases[] = {
        {"four colours", {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF},
         {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        {"three colours and transparent", {0x1F, 0x00, 0x00, 0xF8, 0x00, 0x55, 0xAA, 0xFF},
         {0xFF0000FF, 0xFFFF0000, 0xFF800080, 0x00000000}},
        {"equal end points", {0xE0, 0x07, 0xE0, 0x07, 0x00, 0x55, 0xAA, 0xFF},
         {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0x00000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t pixels[4 * 4 * 4] = {};
        ASSERT_TRUE(DxtDecoder::Decode(GfxFormat::Dxt1, 4, 4, c.block.data(), c.block.size(), pixels, 16));
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 4; ++x)
                EXPECT_EQ(At(pixels, 16, x, y), c.rowColours[y]) << x << "," << y;
        }
    }
}

TEST(DxtDecoder, DecodesExplicitAndInterpolatedAlpha)
{
    // White colour block (both end points white), index 0 everywhere.
    const uint8_t white[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    // Each pixel has four alpha bits, low nibble first, so pixel i holds the value i. Multiplying
    // by 17 widens it to eight bits: 10 becomes 170, or 0xAA.
    uint8_t dxt3[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    std::memcpy(dxt3 + 8, white, 8);
    uint8_t pixels[4 * 4 * 4] = {};
    ASSERT_TRUE(DxtDecoder::Decode(GfxFormat::Dxt3, 4, 4, dxt3, sizeof dxt3, pixels, 16));
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(At(pixels, 16, i % 4, i / 4), (i * 17) << 24 | 0xFFFFFF) << i;

    // Alpha end points 200 and 100 (eight-entry mode), then 0 and 255 (six-entry mode with 0 and 255).
    struct Case {
        uint8_t a0, a1;
        std::array<uint32_t, 8> palette;
    };
    // With 200 and 100, entry 2 is (6 * 200 + 100) / 7, rounded to 186. With 0 and 255, entry 2 is
    // (4 * 0 + 255) / 5 = 51.
    const Case cases[] = {{200, 100, {200, 100, 186, 171, 157, 143, 129, 114}},
                          {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a0);
        // Indices 0..7 for the first eight pixels, 3 bits each: 0b111'110'101'100'011'010'001'000.
        uint8_t dxt5[16] = {c.a0, c.a1, 0x88, 0xC6, 0xFA, 0, 0, 0};
        std::memcpy(dxt5 + 8, white, 8);
        ASSERT_TRUE(DxtDecoder::Decode(GfxFormat::Dxt5, 4, 4, dxt5, sizeof dxt5, pixels, 16));
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(At(pixels, 16, i % 4, i / 4) >> 24, c.palette[i]) << i;
        // Pixel 12 lies in the second group of index bytes, which are all zero, so it takes entry
        // 0.
        EXPECT_EQ(At(pixels, 16, 0, 3) >> 24, c.palette[0]);
    }
}

TEST(DxtDecoder, ClipsPartialBlocksAndRefusesShortInput)
{
    const uint8_t blocks[16] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
    uint8_t pixels[6 * 2 * 4];
    // The filler differs from both expected colours, so a pixel that was never written fails the
    // comparison.
    std::memset(pixels, 0xCD, sizeof pixels);
    ASSERT_TRUE(DxtDecoder::Decode(GfxFormat::Dxt1, 6, 2, blocks, sizeof blocks, pixels, 24));
    EXPECT_EQ(At(pixels, 24, 3, 1), 0xFFFF0000u);
    // Column 4 is the first column of the second block; only two of that block's columns and two
    // of its rows fit the image.
    EXPECT_EQ(At(pixels, 24, 4, 0), 0xFF0000FFu);
    EXPECT_EQ(At(pixels, 24, 5, 1), 0xFF0000FFu);
    // A 6x2 image still needs two whole 8-byte blocks, so 15 bytes are one too few.
    EXPECT_FALSE(DxtDecoder::Decode(GfxFormat::Dxt1, 6, 2, blocks, 15, pixels, 24));
    EXPECT_FALSE(DxtDecoder::Decode(GfxFormat::Dxt5, 4, 4, blocks, 15, pixels, 16));
    EXPECT_FALSE(DxtDecoder::Decode(GfxFormat::A8R8G8B8, 1, 1, blocks, 16, pixels, 4));
}

} // namespace

/*
 * Covers bitmaps from size calculation to files: creating and filling them in several pixel
 * formats, palettes, single pixels and lines, stored records and TGA pictures. Expected bytes are
 * worked out by hand, so the tests fix channel order, bit positions and truncation. A repeated
 * rule is that a refused operation returns false or 0 and leaves the bitmap, the cursor or the
 * output image as it was. Stored records are read in two steps, ReadKey for header and palette and
 * then Load for the pixels. The TGA test writes a file and reads it back through ReadTga.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/TgaReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Returns the whole file, or an empty vector if it cannot be opened, so callers check the size
// before indexing.
std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("ridge_bitmap_") + name)).string();
}

// Joins two bytes with the low one first, the order of both the 16-bit pixels and the TGA header
// fields.
uint16_t Word16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

} // namespace

TEST(BitmapSizes, ComputesDataSizeOfLevelsAndFaces)
{
    uint32_t chain = 0;
    // The first level is 256 * 256 * 4 = 262144 bytes and each further level is a quarter of the
    // one before, down to 4 bytes for a single pixel. That makes nine levels, the first plus eight
    // mips, and 349524 bytes.
    for (uint32_t level = 262144; level >= 4; level >>= 2)
        chain += level;
    struct Case { uint8_t format; int32_t width, height; uint8_t mips; uint16_t kind; uint32_t bytes; };
    // A cube has six faces, each with its full chain. Nine 4-bit pixels are 36 bits, which rounds
    // down to 4 bytes. An 8 x 8 DXT1 picture is four blocks of 8 bytes. The empty format and the
    // unlisted code 9 have size 0.
    const Case cases[] = {
        {BitmapFormat::BM_8888, 256, 256, 8, Bitmap_Z::kKindImage, chain},
        {BitmapFormat::BM_8888, 256, 256, 8, Bitmap_Z::kKindCube, chain * 6},
        {BitmapFormat::BM_4, 3, 3, 0, Bitmap_Z::kKindImage, 4},
        {BitmapFormat::BM_888, 640, 480, 0, Bitmap_Z::kKindImage, 921600},
        {BitmapFormat::BM_DXT1, 8, 8, 0, Bitmap_Z::kKindImage, 32},
        {BitmapFormat::BM_NONE, 100, 100, 0, Bitmap_Z::kKindImage, 0},
        {9, 100, 100, 0, Bitmap_Z::kKindImage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Bitmap_Z bitmap;
        bitmap.format = c.format;
        bitmap.width = c.width;
        bitmap.height = c.height;
        bitmap.mipCount = c.mips;
        bitmap.kind = c.kind;
        EXPECT_EQ(bitmap.GetDataSize(), c.bytes);
    }
}

TEST(BitmapSizes, RefusesSizesThatDoNotFit32Bits)
{
    Bitmap_Z bitmap;
    // 65536 * 65536 pixels of 16 bytes are 2^36 bytes, more than the 32-bit result can hold, so
    // the size is reported as 0.
    bitmap.format = BitmapFormat::BM_R32G32B32A32F;
    bitmap.width = 65536;
    bitmap.height = 65536;
    EXPECT_EQ(bitmap.GetDataSize(), 0u);
    bitmap.width = -4;
    bitmap.height = 4;
    EXPECT_EQ(bitmap.GetDataSize(), 0u);
    // 2^32 pixels of 4 bytes do not fit either. Create has to refuse before changing anything, so
    // the bitmap keeps its earlier format and has no data.
    EXPECT_FALSE(bitmap.Create(BitmapFormat::BM_8888, 0x10000, 0x10000, nullptr));
    EXPECT_EQ(bitmap.GetData(), nullptr);
    EXPECT_EQ(bitmap.format, BitmapFormat::BM_R32G32B32A32F);
}

TEST(BitmapSizes, GetLevelWalksQuarterLevels)
{
    Bitmap_Z bitmap;
    ASSERT_TRUE(bitmap.Create(BitmapFormat::BM_8888, 16, 16, nullptr));
    EXPECT_EQ(bitmap.GetLevel(0), bitmap.GetData());
    // The first level takes 16 * 16 * 4 = 1024 bytes, so the next one starts there. The address is
    // only compared, never read through.
    EXPECT_EQ(bitmap.GetLevel(1), bitmap.GetData() + 1024);
}

TEST(BitmapFill, FillsTheFirstLevelInEachFormat)
{
    Bitmap_Z four;
    ASSERT_TRUE(four.Create(BitmapFormat::BM_4, 3, 3, nullptr));
    EXPECT_EQ(four.GetDataBytes(), 4u);
    // Entry 5 is the only red one, so the fill picks index 5, and two 4-bit pixels of 5 share each
    // byte as 0x55.
    four.GetPalette()[5] = 0xFF0000FFu;     // opaque red in bytes red, green, blue, alpha
    four.Fill({1.0f, 0.0f, 0.0f, 1.0f});
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(four.GetData()[i], 0x55) << i;

    struct Case { uint8_t format; uint16_t value; };
    // Channels are truncated, not rounded: 0.5 gives 15 of 31, 31 of 63 and 7 of 15. The two
    // formats with one alpha bit differ in its place: BM_5551 has it in bit 15 and BM_1555 in bit
    // 0.
    const Case cases[] = {
        {BitmapFormat::BM_5551, 0x8000 | 31 << 10 | 15 << 5 | 0},
        {BitmapFormat::BM_565, 31 << 11 | 31 << 5 | 0},
        {BitmapFormat::BM_4444, 0xF000 | 15 << 8 | 7 << 4 | 0},
        {BitmapFormat::BM_1555, 31 << 11 | 15 << 6 | 0 << 1 | 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BitmapFormat::Name(c.format));
        Bitmap_Z bitmap;
        ASSERT_TRUE(bitmap.Create(c.format, 2, 2, nullptr));
        bitmap.Fill({1.0f, 0.5f, 0.0f, 1.0f});
        for (uint32_t i = 0; i < 8; i += 2)
            EXPECT_EQ(Word16(bitmap.GetData() + i), c.value);
    }

    Bitmap_Z wide;
    ASSERT_TRUE(wide.Create(BitmapFormat::BM_8888, 2, 1, nullptr));
    wide.Fill({1.0f, 0.5f, 0.25f, 0.75f});
    // The bytes run blue, green, red, alpha. 0.25 * 255 = 63.75 truncates to 63, 127.5 to 127 and
    // 191.25 to 191.
    const uint8_t expected[] = {63, 127, 255, 191, 63, 127, 255, 191};
    EXPECT_EQ(std::vector<uint8_t>(wide.GetData(), wide.GetData() + 8), std::vector<uint8_t>(expected, expected + 8));
}

TEST(BitmapPalette, DecodesEntriesByPaletteFormat)
{
    struct Case { uint8_t paletteFormat; uint32_t entry; uint8_t rgba[4]; };
    // The full format has red in its lowest byte. A 565 entry is shifted up without filling the
    // low bits, so full white reads F8, FC, F8, with alpha 255. In the last format alpha has three
    // bits: 0x7ABC has 7 there, and 7 << 5 is 0xE0.
    const Case cases[] = {
        {Bitmap_Z::kPaletteRgba, 0x80402010u, {0x10, 0x20, 0x40, 0x80}},
        {Bitmap_Z::kPalette565, 0xFFFFu, {0xF8, 0xFC, 0xF8, 255}},
        {Bitmap_Z::kPalette565, 0x0841u, {0x08, 0x08, 0x08, 255}},
        {Bitmap_Z::kPaletteArgb4, 0x7ABCu, {0xA0, 0xB0, 0xC0, 0xE0}},
        {Bitmap_Z::kPaletteArgb4, 0x8000u, {0, 0, 0, 0}},       // bit 15 is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        uint8_t rgba[4];
        Bitmap_Z::DecodePaletteEntry(c.paletteFormat, c.entry, rgba);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rgba[i], c.rgba[i]) << i;
    }
}

TEST(BitmapPalette, NearestIndexTakesTheFirstStrictlySmallerSum)
{
    Bitmap_Z bitmap;
    ASSERT_TRUE(bitmap.Create(BitmapFormat::BM_4, 2, 2, nullptr));
    uint32_t* palette = bitmap.GetPalette();
    for (uint32_t i = 0; i < 16; ++i)
        palette[i] = 0xFFFFFFFFu;
    palette[3] = 0x000000F0u;       // red 240
    palette[7] = 0x00000010u;       // red 16, the same distance from 128 as entry 3
    palette[9] = 0x00000080u;
    // Entry 9 matches red 128 exactly. Once it is white again, entries 3 and 7 are both 112 away,
    // and the lower index wins because a later entry must be strictly nearer.
    EXPECT_EQ(bitmap.NearestPaletteIndex(128, 0, 0, 0), 9u);
    palette[9] = 0xFFFFFFFFu;
    EXPECT_EQ(bitmap.NearestPaletteIndex(128, 0, 0, 0), 3u);

    Bitmap_Z eight;
    const uint8_t source[] = {0, 0, 0, 0, 255, 255, 255, 255};
    ASSERT_TRUE(eight.Create(BitmapFormat::BM_8, 2, 1, nullptr));
    for (uint32_t i = 0; i < 256; ++i)
        eight.GetPalette()[i] = i == 200 ? 0xFFFFFFFFu : 0u;
    // A new palette is all zero: every source pixel maps to entry 0.
    Bitmap_Z withSource;
    ASSERT_TRUE(withSource.Create(BitmapFormat::BM_8, 2, 1, source));
    EXPECT_EQ(withSource.GetData()[0], 0);
    // In a palette format the pixel value is the index of the nearest entry, and only entry 200 is
    // white.
    EXPECT_EQ(eight.ColorToPixel({1.0f, 1.0f, 1.0f, 1.0f}), 200u);
}

TEST(BitmapPixels, SetAndGetClampOutsidePoints)
{
    Bitmap_Z bitmap;
    ASSERT_TRUE(bitmap.Create(BitmapFormat::BM_8888, 10, 10, nullptr));
    bitmap.SetPixel(0, 9, {1.0f, 0.0f, 0.0f, 1.0f});
    bitmap.SetPixel(10, 0, {1.0f, 1.0f, 1.0f, 1.0f});   // outside: nothing
    BitmapColor colour;
    // The point is clamped to (0, 9), the red pixel set above. The colour is still delivered, and
    // false tells the caller that the point was outside. Writing does not clamp, so (9, 0) must
    // still be black below.
    EXPECT_FALSE(bitmap.GetPixel(-5, 1000, colour));
    EXPECT_FLOAT_EQ(colour.red, 1.0f);
    EXPECT_FLOAT_EQ(colour.alpha, 1.0f);
    EXPECT_TRUE(bitmap.GetPixel(9, 0, colour));
    EXPECT_FLOAT_EQ(colour.red, 0.0f);

    Bitmap_Z rgb;
    ASSERT_TRUE(rgb.Create(BitmapFormat::BM_888, 4, 4, nullptr));
    // The right and bottom edges are excluded and 3.5 is cut to 3, so this paints columns 1 and 2
    // of row 1 and leaves column 3 alone.
    rgb.FillRect(1.0f, 1.0f, 3.5f, 2.0f, {0.0f, 0.0f, 1.0f, 0.0f});
    rgb.FillRect(1.0f, 1.0f, 4.0f, 2.0f, {0.0f, 1.0f, 0.0f, 0.0f});     // a corner outside: nothing
    // Alpha starts at 0.5, a value the bitmap could not supply, to show that reading a format
    // without alpha does not touch it.
    BitmapColor read{0.0f, 0.0f, 0.0f, 0.5f};
    EXPECT_TRUE(rgb.GetPixel(2, 1, read));
    EXPECT_FLOAT_EQ(read.blue, 1.0f);
    EXPECT_FLOAT_EQ(read.alpha, 0.5f);       // BM_888 leaves alpha as it was
    EXPECT_TRUE(rgb.GetPixel(3, 1, read));
    EXPECT_FLOAT_EQ(read.blue, 0.0f);
}

TEST(BitmapPixels, DrawLineDrawsItsStartPointFirst)
{
    Bitmap_Z bitmap;
    ASSERT_TRUE(bitmap.Create(BitmapFormat::BM_8888, 8, 8, nullptr));
    bitmap.DrawLine(6, 1, 0, 4, {1.0f, 1.0f, 1.0f, 1.0f});
    // The line covers six columns and three rows, so it takes 6 + 1 = 7 points and changes row at
    // every second column. Counting the lit pixels as well as checking these seven rules out stray
    // ones.
    const std::pair<int, int> expected[] = {{6, 1}, {5, 1}, {4, 2}, {3, 2}, {2, 3}, {1, 3}, {0, 4}};
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            BitmapColor c;
            bitmap.GetPixel(x, y, c);
            lit += c.red > 0.5f;
        }
    EXPECT_EQ(lit, 7);
    for (const auto& [x, y] : expected) {
        BitmapColor c;
        bitmap.GetPixel(x, y, c);
        EXPECT_FLOAT_EQ(c.red, 1.0f) << x << "," << y;
    }
    // A line that starts outside draws nothing there and the rest as usual.
    Bitmap_Z edge;
    ASSERT_TRUE(edge.Create(BitmapFormat::BM_888, 4, 1, nullptr));
    edge.DrawLine(-2, 0, 1, 0, {1.0f, 0.0f, 0.0f, 0.0f});
    BitmapColor c;
    edge.GetPixel(1, 0, c);
    EXPECT_FLOAT_EQ(c.red, 1.0f);
}

TEST(BitmapStored, ReadsHeaderPaletteAndPixels)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    // The header is 32 bytes: a 4-byte key, 2 bytes, five 4-byte fields beginning with width and
    // height, and six single bytes. Sixteen palette entries of 4 bytes follow, so ReadKey stops at
    // 96 and the pixels begin there.
    out.WriteU32(0x1234);
    out.WriteU16(0);
    out.WriteI32(4);
    out.WriteI32(2);
    out.WriteU32(0);
    out.WriteU32(52);
    out.WriteF32(-0.5f);
    for (uint8_t b : {BitmapFormat::BM_4, uint8_t{0}, uint8_t{4}, uint8_t{3}, BitmapFormat::BM_4, uint8_t{2}})
        out.WriteU8(b);
    for (uint32_t i = 0; i < 16; ++i)
        out.WriteU32(i);
    out.WriteU32(0xA1B2C3D4u);
    Bitmap_Z bitmap;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(bitmap.ReadKey(cursor));
    EXPECT_EQ(cursor.Position(), 32u + 64u);
    EXPECT_EQ(bitmap.GetNameKey(), 0x1234u);
    EXPECT_EQ(bitmap.width, 4);
    EXPECT_FLOAT_EQ(bitmap.lodBias, -0.5f);
    EXPECT_EQ(bitmap.transparencyKind, 2);
    EXPECT_EQ(bitmap.GetPalette()[15], 15u);
    // Load relies on the size and format that ReadKey has just set. The stored data size is 0, so
    // the length comes from the picture: 4 * 2 pixels at 4 bits are 4 bytes.
    ASSERT_TRUE(bitmap.Load(cursor));
    EXPECT_EQ(bitmap.GetDataBytes(), 4u);
    // The word was written low byte first, so the first pixel byte is D4.
    EXPECT_EQ(bitmap.GetData()[0], 0xD4);
}

TEST(BitmapStored, RefusesShortOrImpossibleRecordsUnchanged)
{
    Bitmap_Z bitmap;
    ASSERT_TRUE(bitmap.Create(BitmapFormat::BM_888, 2, 2, nullptr));
    // The cut is the number of bytes the reader may see, with 0 meaning the whole record. 20 ends
    // inside the 32-byte header, and 132 ends inside the 1024-byte palette of an 8-bit bitmap.
    struct Case { const char* name; int32_t width, height; uint32_t dataSize; uint8_t format; size_t cut; };
    const Case cases[] = {
        {"header cut", 4, 4, 0, BitmapFormat::BM_8888, 20},
        {"palette cut", 4, 4, 0, BitmapFormat::BM_8, 32 + 100},
        {"negative width", -4, 4, 0, BitmapFormat::BM_8888, 0},
        {"size past 32 bits", 0x10000, 0x10000, 0, BitmapFormat::BM_8888, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        ByteWriter out(bytes);
        out.WriteU32(7);
        out.WriteU16(0);
        out.WriteI32(c.width);
        out.WriteI32(c.height);
        out.WriteU32(c.dataSize);
        out.WriteU32(52);
        out.WriteF32(0.0f);
        for (uint8_t b : {c.format, uint8_t{0}, uint8_t{4}, uint8_t{3}, c.format, uint8_t{255}})
            out.WriteU8(b);
        // These bytes are enough for a full 256-entry palette, so an uncut record can be refused
        // only for its sizes.
        bytes.resize(bytes.size() + 1024);
        ByteReader cursor(bytes.data(), c.cut ? c.cut : bytes.size());
        EXPECT_FALSE(bitmap.ReadKey(cursor));
        // After a refusal the cursor is back where it started and the 2 x 2 bitmap from before the
        // loop is intact, so the next case starts from the same state.
        EXPECT_EQ(cursor.Position(), 0u);
        EXPECT_EQ(bitmap.width, 2);
        EXPECT_EQ(bitmap.format, BitmapFormat::BM_888);
        EXPECT_NE(bitmap.GetData(), nullptr);
    }
    // A stored data size larger than what is left is refused by Load, pixels kept.
    bitmap.dataSize = 1000;
    const uint8_t few[16] = {};
    ByteReader cursor(few, sizeof few);
    EXPECT_FALSE(bitmap.Load(cursor));
    // The pixels kept are those of the 2 x 2 bitmap at 3 bytes each. Sixteen bytes were left to
    // read, fewer than the 1000 that were asked for.
    EXPECT_EQ(bitmap.GetDataBytes(), 12u);
    EXPECT_EQ(cursor.Position(), 0u);
}

TEST(BitmapTga, WritesAHeaderAndTheRowsOfTheFirstLevel)
{
    Bitmap_Z bitmap;
    ASSERT_TRUE(bitmap.Create(BitmapFormat::BM_888, 640, 480, nullptr));
    bitmap.SetPixel(0, 0, {1.0f, 0.0f, 0.0f, 0.0f});
    const std::string path = TempPath("640.tga");
    ASSERT_TRUE(bitmap.WriteTga(path.c_str()));
    const std::vector<uint8_t> file = ReadFileBytes(path);
    ASSERT_EQ(file.size(), 18u + 921600u);
    // In the TGA header, type 2 is uncompressed true colour, width and height are at 12 and 14,
    // and 0x20 in byte 17 means that the top row comes first.
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(Word16(&file[12]), 640);
    EXPECT_EQ(Word16(&file[14]), 480);
    EXPECT_EQ(file[16], 24);
    EXPECT_EQ(file[17], 0x20);
    // Pixels are stored blue, green, red, so the red of the first pixel is the third byte after
    // the 18-byte header.
    EXPECT_EQ(file[18 + 2], 255);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    TgaImage image;
    std::string why;
    ASSERT_TRUE(ReadTga(file.data(), file.size(), image, why)) << why;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.bitsPerPixel, 24u);
    EXPECT_EQ(image.pixels, std::vector<uint8_t>(bitmap.GetData(), bitmap.GetData() + 921600));
    // The file must be gone before the next check, which uses the same path to show that refusing
    // a block-compressed bitmap creates no file.
    std::remove(path.c_str());

    Bitmap_Z blocks;
    ASSERT_TRUE(blocks.Create(BitmapFormat::BM_DXT1, 4, 4, nullptr));
    EXPECT_FALSE(blocks.WriteTga(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(bitmap.WriteTga("/nonexistent-folder/x.tga"));
}

TEST(TgaReading, ReadsRunLengthAndBottomUpRows)
{
    // 3 x 2, 24 bits, bottom row first, run-length: one run of three, then three raw pixels.
    const uint8_t rle[] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0,
                           0x82, 1, 2, 3,
                           0x02, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TgaImage image;
    std::string why;
    ASSERT_TRUE(ReadTga(rle, sizeof rle, image, why)) << why;
    // The result has the top row first, so the row that came second in the file leads and the run
    // of equal pixels ends up below it.
    const std::vector<uint8_t> expected = {4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    EXPECT_EQ(image.pixels, expected);

    struct Case { const char* name; size_t size; uint8_t type; uint8_t bits; uint8_t count; };
    // Each case spoils one thing in the good picture. A count of 0x86 is a run of 7, one more than
    // the 6 pixels there are, and leaving off the last byte cuts the final pixel short.
    const Case bad[] = {
        {"short header", 10, 10, 24, 0x82},
        {"colour-mapped", sizeof rle, 1, 24, 0x82},
        {"8-bit", sizeof rle, 10, 8, 0x82},
        {"run past the picture", sizeof rle, 10, 24, 0x86},
        {"pixels cut", sizeof rle - 1, 10, 24, 0x82},
        {"no pixels", sizeof rle, 10, 0, 0x82},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(rle, rle + sizeof rle);
        // Bytes 2, 12 and 16 are the picture type, the low byte of the width and the bits per
        // pixel; byte 18 is the first packet's count.
        bytes[2] = c.type;
        if (c.bits == 0)
            bytes[12] = 0;      // a width of 0
        else
            bytes[16] = c.bits;
        bytes[18] = c.count;
        TgaImage kept;
        // The 77 is a marker: a failed read must give a reason and leave the caller's image as it
        // was.
        kept.width = 77;
        EXPECT_FALSE(ReadTga(bytes.data(), c.size, kept, why));
        EXPECT_EQ(kept.width, 77u);
        EXPECT_FALSE(why.empty());
    }
}

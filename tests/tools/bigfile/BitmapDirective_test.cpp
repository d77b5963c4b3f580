/*
 * Checks the manifest's bitmap line, which turns a described picture or a TGA file into the key
 * and payload of a Bitmap_Z object. The tests parse a manifest, pass one of its objects to
 * LoadBitmap() and look at the sizes, transparency or single pixels of the result. Most texts are
 * written in place, while one test reads sample manifests from the data folder. Another gives
 * lines that must be refused with their line number.
 */
#include "tools/bigfile/BigFileManifest.h"

#include "engine/kernel/ByteReader.h"
#include "engine/scene/Bitmap_Z.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <string>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// The object's key and payload read back the way the loader reads them.
void LoadBitmap(const BigFileManifest::Object& object, Bitmap_Z& bitmap)
{
    // Both readers must end empty, so a bitmap line that writes too many bytes fails here. A
    // failed ASSERT_TRUE returns from this helper alone, and the calling test goes on.
    ByteReader key(object.key.data(), object.key.size());
    ASSERT_TRUE(bitmap.ReadKey(key));
    EXPECT_EQ(key.Remaining(), 0u);
    ByteReader payload(object.payload.data(), object.payload.size());
    ASSERT_TRUE(bitmap.Load(payload));
    EXPECT_EQ(payload.Remaining(), 0u);
}

TEST(BigFileBitmapLine, WritesHeaderAndEveryLevelOfEveryFace)
{
    const std::string text = "block\n"
                             "object Bitmap_Z FLAT\n    bitmap BM_8888 4 2 fill 1 0.5 0 1\n"
                             "object Bitmap_Z CHECK\n    bitmap BM_888 8 8 mips 3 checker 2 1 1 1 1 0 0 0 1\n"
                             "object Bitmap_Z SKY\n    bitmap BM_565 4 4 mips 2 cube gradient 0 0 0 1 1 1 1 1\n"
                             "object Bitmap_Z GLOW\n    bitmap BM_8888 8 8 disc 1 1 1 1 1 1 1 0\n";
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse(text, error)) << error;
    const auto& objects = manifest.blocks[0].objects;

    Bitmap_Z flat;
    LoadBitmap(objects[0], flat);
    EXPECT_EQ(flat.GetNameKey(), NameKeyOf("FLAT"));
    EXPECT_EQ(flat.format, BitmapFormat::BM_8888);
    EXPECT_EQ(flat.GetDataBytes(), 32u);
    BitmapColor c;
    EXPECT_TRUE(flat.GetPixel(3, 1, c));
    EXPECT_FLOAT_EQ(c.red, 1.0f);
    EXPECT_NEAR(c.green, 0.5f, 0.01f);

    Bitmap_Z check;
    LoadBitmap(objects[1], check);
    EXPECT_EQ(check.mipCount, 3);
    // The mips word counts the levels below the full picture, so 3 gives four sizes: 8x8, 4x4, 2x2
    // and 1x1, at 3 bytes a pixel.
    EXPECT_EQ(check.GetDataBytes(), 192u + 48u + 12u + 3u);
    check.GetPixel(0, 0, c);
    EXPECT_FLOAT_EQ(c.red, 1.0f);
    // With squares two pixels wide, x = 2 is the first pixel of the second colour.
    check.GetPixel(2, 0, c);
    EXPECT_FLOAT_EQ(c.red, 0.0f);

    Bitmap_Z sky;
    LoadBitmap(objects[2], sky);
    EXPECT_EQ(sky.kind, Bitmap_Z::kKindCube);
    // Each of the six faces carries its own levels of 4x4, 2x2 and 1x1 pixels at 2 bytes, which
    // makes 42 bytes a face and 252 in all.
    EXPECT_EQ(sky.GetDataBytes(), 6u * (32u + 8u + 2u));
    const uint8_t* data = sky.GetData();
    // Four pixels a row at 2 bytes each put row 3 of the first face at byte 24.
    EXPECT_EQ(data[0] | data[1] << 8, 0);               // top row black
    EXPECT_EQ(data[24] | data[25] << 8, 0xFFFF);        // bottom row white

    // A soft spot: nearly opaque at the centre, fading outwards, nothing left at the corners.
    Bitmap_Z glow;
    LoadBitmap(objects[3], glow);
    BitmapColor centre;
    BitmapColor between;
    BitmapColor corner;
    ASSERT_TRUE(glow.GetPixel(4, 4, centre) && glow.GetPixel(6, 4, between) && glow.GetPixel(0, 0, corner));
    EXPECT_GT(centre.alpha, 0.8f);
    EXPECT_LT(between.alpha, centre.alpha);
    EXPECT_GT(between.alpha, 0.0f);
    EXPECT_FLOAT_EQ(corner.alpha, 0.0f);
    // Both colours of the line are white, so the alpha fades while the red stays full out to the
    // corner.
    EXPECT_FLOAT_EQ(corner.red, 1.0f);
}

TEST(BigFileBitmapLine, DiscsPutASoftSpotInEachRectangleAndLeaveTheRestClear)
{
    // A big spot in the top-left quadrant, a small one in the bottom-right quadrant's top-right cell;
    // v counts from the top row.
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Bitmap_Z ATLAS\n"
                               "    bitmap BM_8888 16 16 mips 2 discs 1 1 1 1 1 1 1 0 0 0 0.5 0.5 0.75 0.5 0.25 0.25\n",
                               error))
        << error;
    Bitmap_Z atlas;
    LoadBitmap(manifest.blocks[0].objects[0], atlas);
    EXPECT_EQ(atlas.transparencyKind, Bitmap_Z::kTransparencyBlended);
    struct Texel { int32_t x, y; float low, high; };
    // The rectangle 0.75 0.5 0.25 0.25 of a 16 x 16 picture starts at x = 12, y = 8 and is 4
    // pixels on a side. So (13, 9) touches its centre and (13, 13) lies below it.
    const Texel texels[] = {
        {3, 3, 0.8f, 1.0f},       // the big spot's centre
        {0, 3, 0.05f, 0.4f},      // its left edge, fading
        {0, 0, 0.0f, 0.0f},       // its cell's corner
        {11, 3, 0.0f, 0.0f},      // the top-right quadrant holds no spot
        {13, 9, 0.6f, 1.0f},      // the small spot's centre
        {12, 8, 0.0f, 0.1f},      // its cell's corner
        {13, 13, 0.0f, 0.0f},     // the cell below it holds none
    };
    for (const Texel& t : texels) {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
        BitmapColor c;
        ASSERT_TRUE(atlas.GetPixel(t.x, t.y, c));
        EXPECT_GE(c.alpha, t.low);
        EXPECT_LE(c.alpha, t.high);
        EXPECT_FLOAT_EQ(c.red, 1.0f);
    }
}

TEST(BigFileBitmapLine, TakesATrueColourTgaFile)
{
    TempFolder folder;
    // The bytes go blue, green, red, alpha, top row first: red and green, then blue and white.
    const uint8_t rows[] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    ASSERT_TRUE(Bitmap_Z::WriteTgaFile((folder / "pic.tga").c_str(), rows, 2, 2, 32));
    BigFileManifest manifest;
    // The file name in the text is looked up from this folder, so it must be set before Parse().
    manifest.fileFolder = folder.Path();
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Bitmap_Z PIC\n    bitmap BM_888 tga pic.tga mips 1\n", error)) << error;
    Bitmap_Z pic;
    LoadBitmap(manifest.blocks[0].objects[0], pic);
    EXPECT_EQ(pic.width, 2);
    // BM_888 drops the file's alpha: 2 x 2 pixels at 3 bytes, then a single pixel for the one
    // smaller level.
    EXPECT_EQ(pic.GetDataBytes(), 12u + 3u);
    BitmapColor c;
    pic.GetPixel(0, 0, c);
    EXPECT_FLOAT_EQ(c.red, 1.0f);
    pic.GetPixel(0, 1, c);
    EXPECT_FLOAT_EQ(c.blue, 1.0f);
}

TEST(BigFileBitmapLine, RefusesWrongWordsAndFilesWithTheLine)
{
    // An 8 x 4 picture halves to 4x2, 2x1 and 1x1, so 4 mips is one too many. The discs lines lack
    // a rectangle, lack its fourth number, give it no width or let it run past the right edge.
    // Colour parts go no higher than 1, and a file path may not climb out of its folder.
    const char* lines[] = {"bitmap", "bitmap BM_DXT1 4 4 fill 0 0 0 0", "bitmap BM_8888 0 4 fill 0 0 0 0",
                           "bitmap BM_8888 4 4 fill 0 0 0", "bitmap BM_8888 4 4 fill 2 0 0 0",
                           "bitmap BM_8888 4 4 mips 13 fill 0 0 0 0", "bitmap BM_8888 4 4 checker 0 0 0 0 0 0 0 0 0",
                           "bitmap BM_8888 4 4 stripes", "bitmap BM_8888 tga", "bitmap BM_8888 tga missing.tga",
                           "bitmap BM_8888 tga ../x.tga", "bitmap BM_8888 5000 4 fill 0 0 0 0",
                           "bitmap BM_8888 8 4 mips 4 fill 0 0 0 0", "bitmap BM_8888 4 4 discs 1 1 1 1 1 1 1 0",
                           "bitmap BM_8888 4 4 discs 1 1 1 1 1 1 1 0 0 0 0.5", "bitmap BM_8888 4 4 discs 1 1 1 1 1 1 1 0 0 0 0 0.5",
                           "bitmap BM_8888 4 4 discs 1 1 1 1 1 1 1 0 0 0 1.5 1"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        BigFileManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(std::string("block\nobject Bitmap_Z A\n") + line + "\n", error));
        // A search with rfind from position 0 can match at the very start alone, so this tests the
        // prefix. The bad line comes third, after block and object.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    }
}

TEST(BigFileBitmapLine, TheSampleTexturesLoad)
{
    struct Case { const char* manifest; const char* name; int32_t width, height; uint8_t format, transparency; };
    const Case cases[] = {
        // The font page's clear ground is blended, as its glyphs need.
        {"Fonts.DPC.txt", "SAMPLE_FONT_PAGE_BITMAP", 256, 128, BitmapFormat::BM_4444, Bitmap_Z::kTransparencyBlended},
        {"DATAS/LOADING.DPC.txt", "LOADING_PIC_BITMAP", 64, 64, BitmapFormat::BM_565, Bitmap_Z::kTransparencyUnset},
        // The effects' particle atlas: soft spots on a clear ground.
        {"SampleEffects.DPC.txt", "FX_ATLAS_0_TEX", 128, 128, BitmapFormat::BM_8888, Bitmap_Z::kTransparencyBlended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = TestDataDir() + "/../../data/" + c.manifest;
        std::ifstream file(path, std::ios::binary);
        // Stopping here names the path that could not be opened, instead of going on with an empty
        // text.
        ASSERT_TRUE(file) << path;
        const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        BigFileManifest manifest;
        std::string error;
        ASSERT_TRUE(manifest.Parse(text, error)) << error;
        const BigFileManifest::Object* found = nullptr;
        // The search does not stop at a match, so the last object of that name counts. The pointer
        // refers into the manifest, which must stay unchanged while it is used.
        for (const auto& block : manifest.blocks)
            for (const auto& object : block.objects)
                if (object.name == c.name)
                    found = &object;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->className, "Bitmap_Z");
        Bitmap_Z bitmap;
        LoadBitmap(*found, bitmap);
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, c.height);
        EXPECT_EQ(bitmap.format, c.format);
        EXPECT_EQ(bitmap.transparencyKind, c.transparency);
    }
}

TEST(BigFileBitmapLine, APictureShortOfFullAlphaIsBlendedOrCutOut)
{
    struct Case { const char* line; uint8_t transparency; };
    // Alpha 0.97 in four bits is 14.55 of 15 and rounds up to full, so nothing is left to blend.
    // With its one alpha bit BM_1555 is cut out for the same checker that is blended in BM_4444.
    // BM_565 has no alpha bits, so an alpha of 0 is lost.
    const Case cases[] = {
        {"bitmap BM_4444 4 4 checker 2 1 1 1 1 0 0 0 0", Bitmap_Z::kTransparencyBlended},
        {"bitmap BM_8888 4 4 fill 1 1 1 0.5", Bitmap_Z::kTransparencyBlended},
        {"bitmap BM_8888 4 4 fill 1 1 1 1", Bitmap_Z::kTransparencyUnset},
        {"bitmap BM_4444 4 4 fill 1 1 1 0.97", Bitmap_Z::kTransparencyUnset},     // full once in four bits
        {"bitmap BM_1555 4 4 checker 2 1 1 1 1 0 0 0 0", Bitmap_Z::kTransparencyCutOut},
        {"bitmap BM_565 4 4 fill 1 1 1 0", Bitmap_Z::kTransparencyUnset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BigFileManifest manifest;
        std::string error;
        ASSERT_TRUE(manifest.Parse(std::string("block\nobject Bitmap_Z A\n    ") + c.line + "\n", error)) << error;
        Bitmap_Z bitmap;
        LoadBitmap(manifest.blocks[0].objects[0], bitmap);
        EXPECT_EQ(bitmap.transparencyKind, c.transparency);
    }
}

} // namespace

/*
 * Writes a font from the built-in glyphs as a manifest with its files, then loads it back through
 * the manifest parser and the engine's own font reader. The test therefore checks the bytes the
 * engine would see and not the manifest text. A height that the built-in cell does not divide is
 * refused with a reason.
 */
#include "tools/gui/GuiFontWriter.h"

#include "engine/kernel/ByteReader.h"
#include "engine/text/Fonts_Z.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"
#include "tools/bigfile/BigFileManifest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The font that the manifest describes, read as the game reads it from its big file.
bool LoadWrittenFont(const std::string& manifestPath, Fonts_Z& font, std::string& bitmapLine)
{
    BigFileManifest manifest;
    std::string error;
    manifest.fileFolder = manifestPath.substr(0, manifestPath.rfind('/'));
    if (!manifest.Parse(TempFolder::Read(manifestPath), error))
        return false;
    // The font is the manifest's first object and its bitmap the third; at() throws when one is
    // not there.
    const BigFileManifest::Object& object = manifest.blocks.at(0).objects.at(0);
    ByteReader key(object.key.data(), object.key.size());
    ByteReader payload(object.payload.data(), object.payload.size());
    bitmapLine = manifest.blocks.at(0).objects.at(2).className;
    // The key is read before the payload, and bytes left over after Load count as a failure.
    return font.ReadKey(key) && font.Load(payload) && payload.Remaining() == 0;
}

} // namespace

TEST(GuiFontWriter, WritesAFontOfTheBuiltInGlyphsScaledWithTheCapitalEAcute)
{
    TestConsole console;
    TempFolder temp;
    const std::string path = temp / "BIG_FONT.font.txt";
    std::string why;
    ASSERT_TRUE(WriteGuiFont("BIG_FONT", 24, path, why)) << why;
    Fonts_Z font;
    std::string bitmapClass;
    ASSERT_TRUE(LoadWrittenFont(path, font, bitmapClass));
    EXPECT_EQ(font.GetNameKey(), NameKeyOf("DB:>BIG_FONT.TFONT"));
    EXPECT_EQ(bitmapClass, "Bitmap_Z");
    EXPECT_EQ(font.GetGlyphCount(), 96u);
    // 0xC389 is the two UTF-8 bytes of the capital E acute, C3 89, put together as one number.
    const FontGlyph* capital = font.FindGlyph(0xC389);
    ASSERT_NE(capital, nullptr);
    const FontGlyph* e = font.FindGlyph('E');
    ASSERT_NE(e, nullptr);
    // Three texels a built-in pixel; the accent reaches above the plain capital.
    EXPECT_FLOAT_EQ(capital->Height(), 21.0f);
    EXPECT_LE(capital->yOffset, e->yOffset);
    // 24 / 8 = 3 texels a pixel, so the space is 4 built-in pixels wide.
    EXPECT_FLOAT_EQ(font.FindGlyph(' ')->Width(), 12.0f);
    EXPECT_GT(font.FindGlyph('m')->Width(), font.FindGlyph('i')->Width());
    EXPECT_NE(TempFolder::Read(temp / "BIG_FONT.tga").size(), 0u);
}

TEST(GuiFontWriter, RefusesAHeightThatIsNoMultipleOfTheBuiltInCell)
{
    TempFolder temp;
    std::string why;
    EXPECT_FALSE(WriteGuiFont("SMALL_FONT", 12, temp / "SMALL_FONT.font.txt", why));
    EXPECT_NE(why.find("multiple of 8"), std::string::npos) << why;
}

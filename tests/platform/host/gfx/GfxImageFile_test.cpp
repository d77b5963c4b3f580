/*
 * Writes a tiny image with GfxImageFile, reads the file back and compares it byte for byte, then
 * checks calls that must fail.
 */
#include "platform/host/gfx/GfxImageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace host;

namespace {

TEST(GfxImageFile, WritesTopFirstThirtyTwoBitTga)
{
    const std::string path = (std::filesystem::temp_directory_path() / "ridge_gfx_image_test.tga").string();
    // Two rows of two pixels with a padded pitch of 12 bytes.
    const uint8_t pixels[24] = {1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE,
                                9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_TRUE(GfxImageFile::WriteTga(path, 2, 2, pixels, 12));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 18-byte header says uncompressed true colour, 2x2, 32 bits; 0x28 combines eight alpha
    // bits with the top-left origin flag. The 0xEE row padding must not appear.
    const std::vector<uint8_t> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28,
                                           1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(file, expected);
    std::remove(path.c_str());
    EXPECT_FALSE(GfxImageFile::WriteTga(path, 0, 2, pixels, 12));
    // Four pixels need 16 bytes a row, more than the pitch of 12.
    EXPECT_FALSE(GfxImageFile::WriteTga(path, 4, 2, pixels, 12));
    EXPECT_FALSE(GfxImageFile::WriteTga("/nonexistent-folder/x.tga", 2, 2, pixels, 12));
}

} // namespace

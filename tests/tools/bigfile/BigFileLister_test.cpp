/*
 * Checks the text listing of a big file by writing a small one in memory and comparing what the
 * lister prints. Written() builds the same bytes for each test, which then lists them whole, cuts
 * them short or alters one byte. A good listing returns true and fills the text; a refused one
 * returns false and fills the error.
 */
#include "tools/bigfile/BigFileLister.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/bigfile/BigFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

std::vector<uint8_t> Written()
{
    BigFileManifest manifest;
    manifest.blocks.push_back({{{"Object_Z", "ROCK", false, {1, 2, 3, 4}, {}},
                                {"Binary_Z", "NOTE", true, {5, 6, 7, 8}, std::vector<uint8_t>(100, 'n')}}});
    manifest.blocks.push_back({{{"Object_Z", "SIGN", false, {0, 0, 0, 0}, {1, 2}}}});
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(BigFileWriter::Write(manifest, bytes, error)) << error;
    return bytes;
}

} // namespace

TEST(BigFileLister, PrintsEachObjectsClassAndName)
{
    const std::vector<uint8_t> bytes = Written();
    std::string listing;
    std::string error;
    ASSERT_TRUE(BigFileLister::List(bytes.data(), bytes.size(), listing, error)) << error;
    // Block 0 holds 24 + 4 bytes for ROCK and 24 + 4 + 19 for NOTE, 75 in all, and is padded to
    // 2,048.
    EXPECT_EQ(listing, "version: " + BigFileWriter::EngineVersion() +
                           "\n"
                           "flags: 0x0, blocks: 2, buffers: 2048 2048\n"
                           "block 0: 2 objects, 2048 bytes, unpack area 0\n"
                           "  Object_Z ROCK  key 4 bytes, payload 0 bytes\n"
                           "  Binary_Z NOTE  key 4 bytes, payload 100 bytes packed in 19\n"
                           "block 1: 1 objects, 2048 bytes, unpack area 0\n"
                           "  Object_Z SIGN  key 4 bytes, payload 2 bytes\n");
}

TEST(BigFileLister, ShowsNameKeysWithoutTheNameTable)
{
    std::vector<uint8_t> bytes = Written();
    // The header and the two blocks take 2,048 bytes each, so this cuts off the name table behind
    // them and leaves just the keys to print.
    bytes.resize(3 * 2048);
    std::string listing;
    std::string error;
    ASSERT_TRUE(BigFileLister::List(bytes.data(), bytes.size(), listing, error)) << error;
    char expected[64];
    std::snprintf(expected, sizeof(expected), "  #%08X #%08X  key 4", NameKeyOf("Object_Z"), NameKeyOf("SIGN"));
    EXPECT_NE(listing.find(expected), std::string::npos) << listing;
}

TEST(BigFileLister, RefusesADamagedFile)
{
    std::vector<uint8_t> bytes = Written();
    // ROCK's 24 header bytes and 4 key bytes put NOTE's header at byte 28 of the block; the third
    // byte of its little-endian count adds 0x100000.
    bytes[2048 + 24 + 4 + 2] = 0x10;    // the second object's byte count runs past its block
    std::string listing;
    std::string error;
    EXPECT_FALSE(BigFileLister::List(bytes.data(), bytes.size(), listing, error));
    EXPECT_EQ(error, ">? object past the end of the block (block 0, byte 28)");
    bytes.resize(1000);
    EXPECT_FALSE(BigFileLister::List(bytes.data(), bytes.size(), listing, error));
    EXPECT_EQ(error, ">? the file is shorter than its 2,048-byte header");
}

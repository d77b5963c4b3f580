/*
 * Checks how manifest text becomes blocks of objects with key and payload bytes, and how a bad
 * line is refused. One test compares the exact bytes made from a longer text; the other runs a
 * table of short faulty texts and compares the exact messages. Lines build on those before them:
 * an object needs a block, and a key line needs an object.
 */
#include "tools/bigfile/BigFileManifest.h"

#include "engine/kernel/NameKey_Z.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(BigFileManifest, ReadsEveryKindOfLine)
{
    const char* text = R"(// a comment line
version "v0 test"
preallocate
block
object Probe_Z FIRST packed   // words after the line are a comment
    key namekey FIRST
    key u8 1 0xFF
    data u16 0x1234
    data u32 4000000000
    data i32 -2
    data f32 1.5
    data text "a b" c
    data cstring x
    data zeros 3
block
object Other_Z "SECOND NAME"
)";
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse(text, error)) << error;
    EXPECT_EQ(manifest.version, "v0 test");
    EXPECT_TRUE(manifest.preallocate);
    ASSERT_EQ(manifest.blocks.size(), 2u);
    ASSERT_EQ(manifest.blocks[0].objects.size(), 1u);
    const BigFileManifest::Object& first = manifest.blocks[0].objects[0];
    EXPECT_EQ(first.className, "Probe_Z");
    EXPECT_EQ(first.name, "FIRST");
    EXPECT_TRUE(first.packed);
    // Key lines add up in order: the name key as four bytes, low byte first, then the two u8
    // values of one line.
    const NameKey_Z key = NameKeyOf("FIRST");
    EXPECT_EQ(first.key, (std::vector<uint8_t>{static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                                               static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 24), 1, 0xFF}));
    float f = 1.5f;
    uint8_t fb[4];
    std::memcpy(fb, &f, 4);
    // 4000000000 is 0xEE6B2800, stored as 00 28 6B EE. The text words are joined with no space or
    // end byte, whereas cstring adds a zero, which comes before the three from zeros.
    const std::vector<uint8_t> payload = {0x34, 0x12, 0x00, 0x28, 0x6B, 0xEE, 0xFE, 0xFF, 0xFF, 0xFF, fb[0], fb[1], fb[2],
                                          fb[3], 'a',  ' ',  'b',  'c',  'x',  0,    0,    0,    0};
    EXPECT_EQ(first.payload, payload);
    ASSERT_EQ(manifest.blocks[1].objects.size(), 1u);
    EXPECT_EQ(manifest.blocks[1].objects[0].name, "SECOND NAME");
    EXPECT_FALSE(manifest.blocks[1].objects[0].packed);
}

TEST(BigFileManifest, RefusesALineItDoesNotUnderstandAndNamesIt)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"object A B", "line 1: an object before the first block"},
        {"block\nkey u32 1", "line 2: \"key\" before the first object"},
        {"block\nobject C N\n\nkey u8 256", "line 4: \"256\" is not a u8 value"},
        {"block\nobject C N\ndata f32 1,5", "line 3: \"1,5\" is not a f32 value"},
        {"block\nobject C N\ndata u64 1", "line 3: unknown type \"u64\""},
        {"block\nobject C N compressed", "line 2: \"object\" line not understood"},
        {"version \"open", "line 1: a double quote is not closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BigFileManifest manifest;
        // A value set beforehand shows that a failed parse leaves the manifest as it was, even
        // when good block and object lines came first.
        manifest.version = "kept";
        std::string error;
        EXPECT_FALSE(manifest.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(manifest.version, "kept");
        EXPECT_TRUE(manifest.blocks.empty());
    }
}

/*
 * Pins the keys computed from names to fixed reference values, since a changed key would no longer
 * match them. Letter case is folded for ASCII only, and a key can be continued with more text.
 */
#include "engine/kernel/NameKey_Z.h"

#include <gtest/gtest.h>

TEST(NameKey, MatchesReferenceKeys)
{
    struct Case { const char* name; uint32_t key; };
    const Case cases[] = {
        {"", 0u}, {"a", 0xA864DB20u}, {"ab", 0x3DAC2FC2u}, {"abc", 0xF5D3E796u},
        {"ABC", 0xF5D3E796u}, {"World_Z", 0x39B67ECBu}, {"Node_Z", 0x85D02528u},
        {"BaseObject_Z", 0xCF1F59B9u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameKeyOf(c.name), c.key);
        EXPECT_EQ(ComputeNameKey(0, std::string_view(c.name)), c.key);
    }
    EXPECT_EQ(NameKeyOf(nullptr), 0u);
}

TEST(NameKey, ContinuesAKeyWithASuffix)
{
    // The key of a prefix is the whole state needed, so a suffix can be added without the prefix
    // text.
    EXPECT_EQ(ComputeNameKey(NameKeyOf("ab"), "c"), NameKeyOf("abc"));
    EXPECT_EQ(ComputeNameKey(NameKeyOf("Node"), "_Z"), NameKeyOf("Node_Z"));
}

TEST(NameKey, NeverFoldsHighBytes)
{
    // 0xC9 and 0xE9 are the same letter in one code page and differ only in case there.
    EXPECT_NE(NameKeyOf("\xC9t\xE9"), NameKeyOf("\xE9t\xE9"));
    EXPECT_NE(NameKeyOf("\xC0"), NameKeyOf("\xE0"));
}

TEST(NameKey, BlockKeyCountsZeroBytesAndNameKeyStopsAtThem)
{
    EXPECT_EQ(ComputeBlockKey(3, "abc"), 0x2C17398Cu);
    EXPECT_EQ(ComputeBlockKey(2, "ab"), 0x16DB664Fu);
    EXPECT_EQ(ComputeBlockKey(3, "ABC"), 0x2C17398Cu);
    EXPECT_EQ(ComputeBlockKey(0, nullptr), 0u);

    const char withZero[] = {'a', '\0', 'b'};
    EXPECT_NE(ComputeBlockKey(3, withZero), ComputeBlockKey(1, withZero));
    // The name key stops at the zero byte, so only the "a" before it counts.
    EXPECT_EQ(ComputeNameKey(0, std::string_view(withZero, 3)), NameKeyOf("a"));
}

TEST(NameKey, CompareKeysIsUnsignedAndNeverZero)
{
    // As signed numbers 0xFFFFFFFF would be -1 and sort below 1. Equal keys give 1, so equality
    // needs a test of its own.
    EXPECT_EQ(CompareKeys(1u, 0xFFFFFFFFu), -1);
    EXPECT_EQ(CompareKeys(0xFFFFFFFFu, 1u), 1);
    EXPECT_EQ(CompareKeys(7u, 7u), 1);
}

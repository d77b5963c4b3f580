/*
 * Tests the free functions beneath text drawing and name handling: UTF-8 decoding, inline codes,
 * comparisons, letter codes and separated fields. They are independent calls on plain strings, and
 * many cases probe input that ends early or does not fit.
 */
#include "engine/text/TextUtilities.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextUtilities, DecodesPackedCodes)
{
    struct Case {
        const char* text;
        uint32_t code;
        int32_t length;
    };
    // The code is the sequence's raw bytes packed together, not the Unicode code point: the euro
    // sign gives 0xE282AC, not 0x20AC. Malformed input gives code 1 and length 1, so a caller
    // still moves forward.
    const Case cases[] = {
        {"A", 'A', 1},
        {"\xC2\xA7" "050", 0xC2A7, 2},
        {"\xE2\x82\xAC", 0xE282AC, 3},
        {"\xF0\x9F\x98\x80", 0xF09F9880, 4},
        {"\x80", 1, 1},            // a continuation byte starts no sequence
        {"\xFF", 1, 1},
        {"\xE2\x82", 1, 1},        // cut short by the terminator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t length = 0;
        EXPECT_EQ(Utf8_Decode(c.text, length), c.code);
        EXPECT_EQ(length, c.length);
    }
    EXPECT_EQ(Utf8_SeqLength(0x7F), 1);
    EXPECT_EQ(Utf8_SeqLength(0xC3), 2);
    EXPECT_EQ(Utf8_SeqLength(0xE0), 3);
    EXPECT_EQ(Utf8_SeqLength(0xF4), 4);
    EXPECT_EQ(Utf8_SeqLength(0xBF), 1);
    EXPECT_EQ(Utf8_SeqLength(0xF8), 1);
}

TEST(TextUtilities, ReadsInlineCodesWithoutPassingTheTerminator)
{
    EXPECT_EQ(ReadTextToken("^123A").bytes, 4);
    EXPECT_EQ(ReadTextToken("^1").bytes, 2);
    EXPECT_EQ(ReadTextToken("|A").kind, TextToken::Kind::Skipped);
    // The literal is split because a hex escape would otherwise take in the digits after it. Two
    // marker bytes and three digits make 5 bytes.
    const TextToken size = ReadTextToken("\xC2\xA7" "075x");
    EXPECT_EQ(size.kind, TextToken::Kind::Size);
    EXPECT_EQ(size.sizePercent, 75);
    EXPECT_EQ(size.bytes, 5);
    const TextToken cut = ReadTextToken("\xC2\xA7" "1");
    EXPECT_EQ(cut.bytes, 3);
    EXPECT_EQ(cut.sizePercent, 1);
}

TEST(TextUtilities, ComparesNames)
{
    // The result is 0 for a match and 1 for a mismatch, so it can't serve as a sort order.
    EXPECT_EQ(ComparePrefix(3, "abcd", "abcx"), 0);
    EXPECT_EQ(ComparePrefix(4, "abcd", "abcx"), 1);
    EXPECT_EQ(ComparePrefix(3, "ab", "ab"), 1);    // a terminator within the n characters
    EXPECT_EQ(ComparePrefix(0, "", ""), 0);
    EXPECT_EQ(CompareNamesNoCase("Font_Big", "FONT_big"), 0);
    EXPECT_EQ(CompareNamesNoCase("Font", "Fonts"), 1);
    EXPECT_EQ(CompareNamesNoCase("", ""), 0);
}

TEST(TextUtilities, WritesLetterCodes)
{
    char buffer[17];
    // Each value gives eight letters, lowest four bits first, counted from 'A': 8 becomes I, 7
    // becomes H, and 0xF0 starts with A, P. The buffer needs a 17th byte for the terminator.
    WriteLetterCode(buffer, 0x12345678u, 0xF0u);
    EXPECT_STREQ(buffer, "IHGFEDCBAPAAAAAA");
}

TEST(TextUtilities, GetsFields)
{
    char out[8];
    EXPECT_TRUE(GetField(0, "one;two;three", out, sizeof(out), ';'));
    EXPECT_STREQ(out, "one");
    EXPECT_TRUE(GetField(2, "one;two;three", out, sizeof(out), ';'));
    EXPECT_STREQ(out, "three");
    EXPECT_FALSE(GetField(3, "one;two;three", out, sizeof(out), ';'));
    // An empty field fails just like a missing one.
    EXPECT_FALSE(GetField(1, "one;;three", out, sizeof(out), ';'));
    EXPECT_TRUE(GetField(1, "a;a long field", out, sizeof(out), ';'));
    EXPECT_STREQ(out, "a long ");    // cut to the buffer
    EXPECT_FALSE(GetField(-1, "a", out, sizeof(out), ';'));
}

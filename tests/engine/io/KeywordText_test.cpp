/*
 * Builds byte blocks of a 32-bit count followed by text, loads them with LoadKeywordText and
 * checks the text, the position and the refusals. A load that succeeds turns ';' into "\n\r",
 * drops the square brackets and moves the position just past the stored text; one that fails has
 * to leave both the text and the position as they were.
 */
#include "engine/io/KeywordText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Stored(const std::string& text, uint32_t count)
{
    std::vector<uint8_t> bytes;
    // The count goes lowest byte first, so 3 becomes 3, 0, 0, 0; it is passed apart from the text
    // so that a test can make the two disagree.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(count >> shift));
    for (char c : text)
        bytes.push_back(static_cast<uint8_t>(c));
    return bytes;
}

} // namespace

TEST(KeywordText, LoadsAndConvertsSeparators)
{
    struct Case { const char* stored; const char* loaded; };
    const Case cases[] = {
        {"A=1;B=2", "A=1\n\rB=2"}, {"[X]", "X"}, {";;", "\n\r\n\r"}, {"", ""}, {"[a;b]c", "a\n\rbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string stored = c.stored;
        std::vector<uint8_t> bytes = Stored(stored, static_cast<uint32_t>(stored.size()));
        bytes.push_back(0xEE);  // the next field of the payload
        KeywordText text;
        size_t position = 0;
        ASSERT_TRUE(LoadKeywordText(text, bytes, position, "test"));
        EXPECT_EQ(text.bytes, c.loaded);
        EXPECT_EQ(text.bytes.c_str()[text.bytes.size()], '\0');
        // Only the extra byte may be left over: for "[X]" the block has 4 + 3 + 1 bytes and the
        // position ends at 7.
        EXPECT_EQ(position, bytes.size() - 1);
    }
}

TEST(KeywordText, RefusesCountsBeyondTheBytesLeft)
{
    struct Case { std::vector<uint8_t> bytes; size_t position; };
    const Case cases[] = {
        {Stored("abc", 4), 0},           // one byte short
        {Stored("abc", 0xFFFFFFFFu), 0}, // a count that would wrap a position
        {{1, 0, 0}, 0},                  // no room for the count
        {Stored("abc", 3), 8},           // already past the end
    };
    for (const Case& c : cases) {
        KeywordText text{"kept"};
        size_t position = c.position;
        EXPECT_FALSE(LoadKeywordText(text, c.bytes, position, "test"));
        EXPECT_EQ(text.bytes, "kept");
        EXPECT_EQ(position, c.position);
    }
}

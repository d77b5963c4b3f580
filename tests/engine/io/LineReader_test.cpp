/*
 * Runs ReadLine over texts in memory and ReadDecimal over short strings. A reader is a text, a
 * size and a position; each ReadLine call yields a pointer and a length, until a null pointer with
 * length 0 says that no line is left.
 */
#include "engine/io/LineReader.h"

#include "engine/io/KeywordText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> AllLines(LineReader reader)
{
    std::vector<std::string> lines;
    int32_t length = 0;
    while (const char* line = ReadLine(reader, length))
        lines.emplace_back(line, static_cast<size_t>(length));
    EXPECT_EQ(length, 0);
    return lines;
}

} // namespace

TEST(LineReader, ReadsConvertedLines)
{
    KeywordText text{"A=1;B=2"};
    ConvertTextSeparators(text);
    EXPECT_EQ(AllLines(MakeLineReader(text)), (std::vector<std::string>{"A=1", "B=2"}));
}

TEST(LineReader, SkipsBlankLinesAndIndentation)
{
    struct Case { std::string text; std::vector<std::string> lines; };
    // '\n' ends a line and '\r' does not, so "A\r\n" gives "A\r"; at the start of a line '\r' is
    // skipped together with the spaces.
    const Case cases[] = {
        {"A\r\n\r\n  B", {"A\r", "B"}},
        {"\n\r  \n X\n", {"X"}},
        {"", {}},
        {" \n\r \n", {}},
        {"x y  \nz", {"x y  ", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KeywordText text{c.text};
        EXPECT_EQ(AllLines(MakeLineReader(text)), c.lines);
    }
}

TEST(LineReader, StaysInsideItsSize)
{
    const char buffer[] = "AB\nCD";  // the reader sees only "AB\nC"
    LineReader reader{buffer, 4, 0};
    EXPECT_EQ(AllLines(reader), (std::vector<std::string>{"AB", "C"}));
    LineReader outside{buffer, 4, 9};
    // Starts at 7 so that the 0 below shows that the failed call wrote it.
    int32_t length = 7;
    EXPECT_EQ(ReadLine(outside, length), nullptr);
    EXPECT_EQ(length, 0);
    LineReader negative{buffer, 4, -3};
    EXPECT_EQ(ReadLine(negative, length), nullptr);
}

TEST(LineReader, ReadsDecimals)
{
    struct Case { const char* text; float value; int advance; };
    // The character that stops a number is passed too: "123x" advances 4, while "42" advances 2
    // because the terminator is not passed. A sign is no digit, so "-5" stops at once with 0.
    const Case cases[] = {{"123x", 123.0f, 4}, {"42", 42.0f, 2}, {"x1", 0.0f, 1}, {"", 0.0f, 0}, {"-5", 0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* cursor = c.text;
        EXPECT_EQ(ReadDecimal(cursor), c.value);
        EXPECT_EQ(cursor - c.text, c.advance);
    }
}

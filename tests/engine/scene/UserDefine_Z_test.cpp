#include "engine/scene/UserDefine_Z.h"

#include "engine/kernel/ByteReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(UserDefine_Z& text)
{
    std::vector<std::string> lines;
    text.Rewind();
    while (const char* line = text.NextLine()) {
        const char* end = line;
        while (end < text.GetLineEnd() && *end != '\n')
            ++end;
        lines.emplace_back(line, end);
    }
    return lines;
}

TEST(UserDefineText, LinesSkipBlankLinesAndIndentsButKeepCarriageReturns)
{
    UserDefine_Z text;
    text.SetText("  FIRST 1\r\n\r\n   SECOND\n\n\tTHIRD");
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"  FIRST 1\r", "SECOND", "\tTHIRD"}));
    text.SetText("");
    EXPECT_TRUE(Lines(text).empty());
}

TEST(UserDefineText, LoadConvertsSeparatorsAndRefusesShortData)
{
    const uint8_t stored[] = {7, 0, 0, 0, 'A', ' ', '1', ';', '[', 'B', ']'};
    UserDefine_Z text;
    ByteReader cursor(stored, sizeof(stored));
    ASSERT_TRUE(text.Load(cursor));
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"A 1", "B"}));

    const uint8_t shortData[] = {9, 0, 0, 0, 'A'};
    ByteReader shortCursor(shortData, sizeof(shortData));
    EXPECT_FALSE(text.Load(shortCursor));
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"A 1", "B"}));
}

} // namespace

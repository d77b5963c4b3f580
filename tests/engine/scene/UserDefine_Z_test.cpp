/*
 * Checks a text object that is read line by line. SetText takes text as it is, while Load reads a
 * length and converts separators first; the lookups for whole lines, prefixes and DISTACTIVE
 * values then work on the resulting lines.
 */
#include "engine/scene/UserDefine_Z.h"

#include "engine/kernel/ByteReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the lines by walking the text's own read position, hence the Rewind first. A line is
// not null-terminated, so its end is the next newline or GetLineEnd.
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
    // Spaces are skipped only after a line break, so the first line keeps its indent. A tab is not
    // skipped, and a line holding just a carriage return counts as blank.
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"  FIRST 1\r", "SECOND", "\tTHIRD"}));
    text.SetText("");
    EXPECT_TRUE(Lines(text).empty());
}

TEST(UserDefineText, LoadConvertsSeparatorsAndRefusesShortData)
{
    // A four-byte length with the low byte first, then 7 characters: "A 1;[B]".
    const uint8_t stored[] = {7, 0, 0, 0, 'A', ' ', '1', ';', '[', 'B', ']'};
    UserDefine_Z text;
    ByteReader cursor(stored, sizeof(stored));
    ASSERT_TRUE(text.Load(cursor));
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"A 1", "B"}));

    // The length claims 9 characters but one follows. Load fails and the earlier text stays.
    const uint8_t shortData[] = {9, 0, 0, 0, 'A'};
    ByteReader shortCursor(shortData, sizeof(shortData));
    EXPECT_FALSE(text.Load(shortCursor));
    EXPECT_EQ(Lines(text), (std::vector<std::string>{"A 1", "B"}));
}

/// Loads the stored form of the text (its separators converted).
UserDefine_Z& LoadUserDefine(UserDefine_Z& text, const std::string& stored)
{
    // The length is written into one byte, so the text must stay under 256 characters.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(stored.size()), 0, 0, 0};
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    ByteReader cursor(bytes.data(), bytes.size());
    EXPECT_TRUE(text.Load(cursor));
    return text;
}

TEST(UserDefineText, LinesAreFoundWholeOrByPrefixIgnoringCase)
{
    UserDefine_Z text;
    LoadUserDefine(text, "DYN_XFILTER 0;[NoShadow];  dyn_mass 2");
    EXPECT_TRUE(text.HasLine("noshadow")) << "brackets are dropped, ';' splits lines";
    EXPECT_FALSE(text.HasLine("NOSHADOWS"));
    EXPECT_FALSE(text.HasLine("DYN_XFILTER")) << "a whole line only";
    char line[8] = {};
    // Eight bytes hold seven characters and the terminator, so "dyn_mass 2" is cut after
    // "dyn_mas".
    EXPECT_TRUE(text.FindLine("DYN_MASS", line, sizeof(line)));
    EXPECT_STREQ(line, "dyn_mas") << "cut to the buffer";
    EXPECT_TRUE(text.FindLine("dyn_x"));
    EXPECT_FALSE(text.FindLine("DYN_XFILTER 0 1"));
}

TEST(UserDefineText, DistActiveLinesYieldTheirNonNegativeValuesWithinTheList)
{
    int32_t values[4] = {};
    UserDefine_Z a, b, c;
    EXPECT_EQ(LoadUserDefine(a, "DISTACTIVE_10_20").ReadDistActive(values, 4), 2);
    EXPECT_EQ(values[0], 10);
    EXPECT_EQ(values[1], 20);
    // A negative number and a word that is no number both add nothing.
    EXPECT_EQ(LoadUserDefine(b, "DISTACTIVE_-5;DISTACTIVE_x").ReadDistActive(values, 4), 0);
    // The first line gives 1, 2, 3 and the second fills the last place with 4.
    EXPECT_EQ(LoadUserDefine(c, "distactive_1_2_3;DISTACTIVE_4_5").ReadDistActive(values, 4), 4);
    EXPECT_EQ(values[3], 4) << "the fifth value finds the list full";

    // A rest longer than the line buffer is read within it: the value past it is cut.
    std::string longLine = "DISTACTIVE_7" + std::string(UserDefine_Z::kLineBufferBytes, ' ') + "_9";
    UserDefine_Z text;
    text.SetText(longLine);
    EXPECT_EQ(text.ReadDistActive(values, 4), 1);
}

} // namespace

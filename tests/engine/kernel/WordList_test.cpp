/*
 * Checks how a line is cut into upper-case words at blanks and tabs, with quotes keeping blanks
 * inside a word, and within fixed limits on word length and word count. Split also checks the
 * returned flag and copies the words out as strings.
 */
#include "engine/kernel/WordList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, bool expected = true)
{
    WordList list;
    EXPECT_EQ(SplitWords(text.data(), static_cast<int32_t>(text.size()), list), expected);
    return std::vector<std::string>(list.words, list.words + list.count);
}

} // namespace

TEST(WordList, SplitsAndUpperCases)
{
    struct Case { std::string text; std::vector<std::string> words; };
    // A quote neither starts nor ends a word by itself: x="a b"c stays one word, while an empty
    // pair still makes an empty one.
    const Case cases[] = {
        {"wheel \"left front\" 2", {"WHEEL", "LEFT FRONT", "2"}},
        {"\t a\tb  ", {"A", "B"}},
        {"x=\"a b\"c d", {"X=A BC", "D"}},
        {"\"open to the end", {"OPEN TO THE END"}},
        {"\"\" z", {"", "Z"}},
        {"\xE9t\xE9", {"\xE9T\xE9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Split(c.text), c.words);
    }
    EXPECT_TRUE(Split(" \t ", false).empty());
}

TEST(WordList, KeepsItsLimits)
{
    const std::string longWord(300, 'q');
    // The 45 letters past the limit are dropped; they do not start a second word.
    const std::vector<std::string> cut = Split(longWord + " next");
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], std::string(255, 'Q'));
    EXPECT_EQ(cut[1], "NEXT");

    std::string many;
    for (int i = 1; i <= 18; ++i)
        many += std::to_string(i) + " ";
    const std::vector<std::string> words = Split(many);
    ASSERT_EQ(words.size(), 16u);
    EXPECT_EQ(words[14], "15");
    EXPECT_EQ(words[15], "18");  // words past the 16th overwrite it
}

TEST(WordList, ReadsOnlyItsLength)
{
    const char text[] = "ab cd";
    WordList list;
    // Length 4 ends inside "cd", so the second word is just C.
    ASSERT_TRUE(SplitWords(text, 4, list));
    ASSERT_EQ(list.count, 2);
    EXPECT_STREQ(list.words[1], "C");
    // Null text also clears the count of 2 left by the call before.
    EXPECT_FALSE(SplitWords(nullptr, 5, list));
    EXPECT_EQ(list.count, 0);
}

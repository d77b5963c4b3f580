#include "engine/kernel/Console_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PopupMenu_Z.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the last handler saw: its name and the word table of its line.
struct Seen {
    std::string command;
    std::vector<std::string> words;
    std::vector<bool> numbers;
    std::vector<float> values;
    int calls = 0;
};
Seen seen;

void Record(const char* command)
{
    const Console_Z& con = *gData.console;
    seen.command = command;
    seen.words.clear();
    seen.numbers.clear();
    seen.values.clear();
    for (int i = 0; i < con.WordCount(); ++i) {
        seen.words.emplace_back(con.Word(i));
        seen.numbers.push_back(con.IsNumber(i));
        seen.values.push_back(con.Value(i));
    }
    ++seen.calls;
}

bool CmdFirst() { Record("first"); return true; }
bool CmdSecond() { Record("second"); return true; }
bool CmdFails() { Record("fails"); return false; }

class ConsoleTest : public ::testing::Test {
protected:
    TestConsole console;
    void SetUp() override { seen = Seen{}; }
    void Register(const char* name, CommandHandler handler) { console->RegisterCommand(name, &*console, handler); }
};

} // namespace

TEST_F(ConsoleTest, FindsCommandsByNameOrAbbreviationInAnyCase)
{
    Register("BSouRCe", &CmdFirst);
    Register("StartLoadingLEVEL", &CmdSecond);
    for (const char* line : {"bsrc User.tsc", "BSOURCE User.tsc", "BSource User.tsc", "BsRc User.tsc"}) {
        SCOPED_TRACE(line);
        seen = Seen{};
        EXPECT_TRUE(console.Run(line));
        EXPECT_EQ(seen.command, "first");
        ASSERT_EQ(seen.words.size(), 2u);
        EXPECT_EQ(seen.words[1], "User.tsc");
    }
    EXPECT_TRUE(console.Run("StartLoadingLevel"));
    EXPECT_EQ(seen.command, "second");
    EXPECT_TRUE(console.Run("sllevel"));
    EXPECT_EQ(seen.command, "second");
}

TEST_F(ConsoleTest, AbbreviationsAreTheCapitalsAndDigits)
{
    struct Case { const char* name; const char* abbreviation; };
    const Case cases[] = {
        {"SouRCe", "SRC"}, {"SwitchFUllScreen", "SFUS"}, {"eXit", "X"}, {"Help", "H"}, {"Test2D", "T2D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestConsole fresh;
        fresh->RegisterCommand(c.name, &*fresh, &CmdFirst);
        EXPECT_NE(fresh->FindCommand(c.abbreviation), nullptr);
        EXPECT_EQ(fresh->FindCommand(c.abbreviation), fresh->FindCommand(c.name));
    }
}

TEST_F(ConsoleTest, LaterRegistrationShadowsEarlier)
{
    Register("Foo", &CmdFirst);
    EXPECT_TRUE(console.Run("Foo"));
    EXPECT_EQ(seen.command, "first");
    Register("FOO", &CmdSecond);
    EXPECT_TRUE(console.Run("foo"));
    EXPECT_EQ(seen.command, "second");
}

TEST_F(ConsoleTest, UnknownOrEmptyCommandsFail)
{
    Register("help", &CmdFirst);    // no capitals: its abbreviation is empty
    EXPECT_FALSE(console.Run("Nothing"));
    EXPECT_FALSE(console.Run(""));
    EXPECT_FALSE(console.Run("\"\""));
    EXPECT_TRUE(console.Run("  \t "));
    EXPECT_EQ(seen.calls, 0);
    Register("Fails", &CmdFails);
    EXPECT_FALSE(console.Run("Fails"));
    EXPECT_FALSE(console->RunCommand(nullptr, "Nothing"));
    EXPECT_TRUE(console->RunCommand(console->FindCommand("HELP"), "ignored"));
}

TEST_F(ConsoleTest, ReadsNumbersAndTruthWords)
{
    Register("Cmd", &CmdFirst);
    ASSERT_TRUE(console.Run("Cmd -2.5 TRUE off 3.f 1.2.3"));
    ASSERT_EQ(seen.words.size(), 6u);
    const bool numbers[] = {false, true, true, true, true, false};
    const float values[] = {0.0f, -2.5f, 1.0f, 0.0f, 3.0f, 1.2f};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen.numbers[i], numbers[i]);
        EXPECT_FLOAT_EQ(seen.values[i], values[i]);
    }
}

TEST(ConsoleNumbers, FollowsTheNumberRule)
{
    struct Case { const char* word; bool isNumber; float value; };
    const Case cases[] = {
        {"12", true, 12.0f}, {"-0.5", true, -0.5f}, {"3.f", true, 3.0f}, {"2.5fxyz", true, 2.5f},
        {"-", true, 0.0f}, {".", true, 0.0f}, {".25", true, 0.25f},
        {"+5", false, 0.0f}, {"1e3", false, 1.0f}, {"5f", false, 5.0f}, {"12abc", false, 12.0f},
        {"1.2.3", false, 1.2f}, {"--1", false, 0.0f}, {"-7x", false, -7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const Console_Z::Number n = Console_Z::ParseNumber(c.word);
        EXPECT_EQ(n.isNumber, c.isNumber);
        EXPECT_FLOAT_EQ(n.value, c.value);
    }
}

TEST_F(ConsoleTest, SplitsWordsWithQuotes)
{
    Register("Say", &CmdFirst);
    struct Case { const char* line; std::vector<std::string> words; };
    const Case cases[] = {
        {"Say \"two words\" x", {"Say", "two words", "x"}},
        {"Say a\"b c\"d", {"Say", "ab cd"}},
        {"Say \\\"q\\\" \"in \\\" side\"", {"Say", "\"q\"", "in \" side"}},
        {"Say \"\" x", {"Say", "", "x"}},
        {"\tSay  a\t\tb ", {"Say", "a", "b"}},
        {"Say \"open to the end", {"Say", "open to the end"}},
        {"Say back\\slash", {"Say", "back\\slash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        seen = Seen{};
        EXPECT_TRUE(console.Run(c.line));
        EXPECT_EQ(seen.words, c.words);
    }
}

TEST_F(ConsoleTest, KeepsThirtyTwoWordsOfAtMost1023Characters)
{
    Register("W", &CmdFirst);
    std::string line = "W";
    for (int i = 1; i < 40; ++i)
        line.append(" ").append(std::to_string(i));
    ASSERT_TRUE(console.Run(line.c_str()));
    ASSERT_EQ(seen.words.size(), 32u);
    EXPECT_EQ(seen.words[31], "31");

    const std::string longWord(5000, 'x');
    std::string longLine = "W ";
    longLine.append(longWord).append(" \"").append(longWord).append("\" after");
    ASSERT_TRUE(console.Run(longLine.c_str()));
    ASSERT_EQ(seen.words.size(), 4u);
    EXPECT_EQ(seen.words[1], longWord.substr(0, 1023));
    EXPECT_EQ(seen.words[2], longWord.substr(0, 1023));
    EXPECT_EQ(seen.words[3], "after");
}

TEST_F(ConsoleTest, WordAccessorsAnswerNothingOutOfRange)
{
    Register("W", &CmdFirst);
    ASSERT_TRUE(console.Run("W 5"));
    EXPECT_STREQ(console->Word(2), "");
    EXPECT_STREQ(console->Word(-1), "");
    EXPECT_FALSE(console->IsNumber(2));
    EXPECT_EQ(console->Value(7), 0.0f);
}

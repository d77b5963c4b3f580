/*
 * Checks a console from splitting a line into words and finding its command to running it, then
 * its history, printing, flags and menu. In the command tests a handler copies the word table into
 * a shared record, which the test compares with the line it ran. A second console class records
 * what reaches the status, log and refresh hooks. History has to be set up by Init before text can
 * be kept.
 */
#include "engine/kernel/Console_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/PopupMenu_Z.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the last handler saw: its name and the word table of its line.
struct Seen {
    // The vectors run in parallel: entry i of each describes word i, with word 0 being the command
    // itself.
    std::string command;
    std::vector<std::string> words;
    std::vector<bool> numbers;
    std::vector<float> values;
    std::vector<int32_t> ints;
    // Record adds to this and never resets it; assigning a new Seen does.
    int calls = 0;
};
Seen seen;

// Copies the words instead of keeping pointers, because the next line replaces the console's
// table.
void Record(const char* command)
{
    const Console_Z& con = *gData.console;
    seen.command = command;
    seen.words.clear();
    seen.numbers.clear();
    seen.values.clear();
    seen.ints.clear();
    for (int i = 0; i < con.WordCount(); ++i) {
        seen.words.emplace_back(con.Word(i));
        seen.numbers.push_back(con.IsNumber(i));
        seen.values.push_back(con.Value(i));
        seen.ints.push_back(con.IntValue(i));
    }
    ++seen.calls;
}

bool CmdFirst() { Record("first"); return true; }
bool CmdSecond() { Record("second"); return true; }
// Records before failing, so a test can tell a handler that ran and failed from a command that was
// not found.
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
    // The capitals give the abbreviations: B, S, R, C make "BSRC", and S, L, L, E, V, E, L make
    // "SLLEVEL".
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
        // A new console for each name, so that no earlier registration can answer to the
        // abbreviation.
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
    // Differs from "Foo" in case alone, so both answer to "foo" and the newer one wins.
    Register("FOO", &CmdSecond);
    EXPECT_TRUE(console.Run("foo"));
    EXPECT_EQ(seen.command, "second");
}

TEST_F(ConsoleTest, LookupHistoryNeverChangesTheAnswer)
{
    Register("eXit", &CmdFirst);     // answers to "x"
    Register("x", &CmdSecond);       // more recent: wins "x"
    // Finding "eXit" first must not make it win the next lookup: "X" matches its abbreviation too,
    // but the later registration "x" takes it.
    EXPECT_TRUE(console.Run("exit"));
    EXPECT_EQ(seen.command, "first");
    EXPECT_TRUE(console.Run("X"));
    EXPECT_EQ(seen.command, "second");
    EXPECT_TRUE(console.Run("eXit"));
    EXPECT_EQ(seen.command, "first");
}

TEST_F(ConsoleTest, UnknownOrEmptyCommandsFail)
{
    Register("help", &CmdFirst);    // no capitals: its abbreviation is empty
    EXPECT_FALSE(console.Run("Nothing"));
    EXPECT_FALSE(console.Run(""));
    // One empty word, which must not match the empty abbreviation of "help".
    EXPECT_FALSE(console.Run("\"\""));
    // A line of blanks holds no word at all and counts as success, unlike the empty string above.
    EXPECT_TRUE(console.Run("  \t "));
    EXPECT_EQ(seen.calls, 0);
    Register("Fails", &CmdFails);
    EXPECT_FALSE(console.Run("Fails"));
    // A null command fails, while a found one runs whatever the line's first word is.
    EXPECT_FALSE(console->RunCommand(nullptr, "Nothing"));
    EXPECT_TRUE(console->RunCommand(console->FindCommand("HELP"), "ignored"));
}

TEST_F(ConsoleTest, ReadsNumbersAndTruthWords)
{
    Register("Cmd", &CmdFirst);
    // Truth words count as numbers, 1 or 0. "1.2.3" is not a number, yet its value is what was
    // read up to the second point.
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
    // A number is an optional minus, digits and at most one point. An 'f' ends it when a point
    // came before, and what follows is ignored, so "2.5fxyz" passes and "5f" does not. A sign or
    // point alone counts as 0. A word that fails still gives the value of its leading part:
    // "12abc" gives 12, and "1e3" gives 1.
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
    // A quote inside a word joins the quoted text to it and keeps the blanks, so a"b c"d is one
    // word. A backslash escapes a quote and is otherwise kept. An open quote runs to the end of
    // the line, and an empty pair makes an empty word.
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
    // The command and 39 numbers make 40 words; the 8 past the limit are dropped and the line
    // still runs.
    for (int i = 1; i < 40; ++i)
        line.append(" ").append(std::to_string(i));
    ASSERT_TRUE(console.Run(line.c_str()));
    ASSERT_EQ(seen.words.size(), 32u);
    EXPECT_EQ(seen.words[31], "31");

    // The rest of an overlong word is dropped, not carried into a new word, so the line gives 4
    // words and "after" stays intact.
    const std::string longWord(5000, 'x');
    std::string longLine = "W ";
    longLine.append(longWord).append(" \"").append(longWord).append("\" after");
    ASSERT_TRUE(console.Run(longLine.c_str()));
    ASSERT_EQ(seen.words.size(), 4u);
    EXPECT_EQ(seen.words[1], longWord.substr(0, 1023));
    EXPECT_EQ(seen.words[2], longWord.substr(0, 1023));
    EXPECT_EQ(seen.words[3], "after");
}

TEST_F(ConsoleTest, WholeNumbersAreTruncatedAndHeldToTheIntRange)
{
    Register("W", &CmdFirst);
    const std::string huge(60, '9'); // past the largest float: read as infinity
    // 2147483520 is the largest float below 2^31, so it converts unchanged; larger values are held
    // at INT32_MAX or INT32_MIN. Words without a number give 0, and so does the command.
    ASSERT_TRUE(console.Run(("W 3.9 -3.9 2147483520 99999999999 -99999999999 " + huge + " -" + huge + " word").c_str()));
    const std::vector<int32_t> expected{0, 3, -3, 2147483520, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, 0};
    EXPECT_EQ(seen.ints, expected);
}

TEST_F(ConsoleTest, WordAccessorsAnswerNothingOutOfRange)
{
    Register("W", &CmdFirst);
    // The word table stays readable after the line has run, so the console can be asked directly.
    ASSERT_TRUE(console.Run("W 5"));
    EXPECT_STREQ(console->Word(2), "");
    EXPECT_STREQ(console->Word(-1), "");
    EXPECT_FALSE(console->IsNumber(2));
    EXPECT_EQ(console->Value(7), 0.0f);
}

namespace {

// Records what the base console hands to its platform hooks.
class RecordingConsole : public Console_Z {
public:
    void SetStatus(int line, const char* text) override { status.push_back(std::to_string(line) + ":" + text); }
    void WriteLog(const char* text) override { log.emplace_back(text); }
    void Refresh(bool) override { ++refreshes; }
    std::vector<std::string> status;
    std::vector<std::string> log;
    int refreshes = 0;
};

// The attribute lets the compiler check the arguments against the format; it counts from 1, so the
// format is parameter 2 and its arguments start at 3.
[[gnu::format(printf, 2, 3)]] void Print(Console_Z& console, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    console.PrintV(false, kLogChannel, 0, format, args);
    va_end(args);
}

class CountingMenu : public PopupMenu_Z {
public:
    // Counts in the test's own variable, which is still there to be read once the menu is gone.
    explicit CountingMenu(int& deletions) : deletions(deletions) {}
    ~CountingMenu() override { ++deletions; }
    void Update(float dt) override { updated += dt; }
    void Draw(float x, float y) override { drawnAt = {x, y}; }
    float updated = 0.0f;
    std::pair<float, float> drawnAt{0.0f, 0.0f};

private:
    int& deletions;
};

} // namespace

TEST(ConsoleHistory, KeepsTheNewestLinesThatFit)
{
    Console_Z console;
    console.Init();
    for (int i = 0; i < 1000; ++i) {
        std::string line(99, static_cast<char>('a' + i % 26));
        line.replace(0, 4, std::to_string(1000 + i));
        console.AppendHistory(line.c_str(), false);
    }
    const std::string history = console.History();
    // 245 whole lines of 100 bytes; older lines go as a whole, so the history starts at the
    // beginning of a line.
    EXPECT_EQ(history.size(), 24500u);
    EXPECT_EQ(history.substr(0, 4), "1755");    // 245 lines: 755 to 999
    EXPECT_EQ(history.substr(history.size() - 100, 4), "1999");
}

TEST(ConsoleHistory, ReplacesTheLastLine)
{
    Console_Z console;
    console.Init();
    // The flag replaces the line before it, and with an empty history it simply adds. "three"
    // therefore replaces "two", which came after "one".
    console.AppendHistory("one", true);
    console.AppendHistory("two", false);
    console.AppendHistory("three", true);
    EXPECT_STREQ(console.History(), "one\nthree\n");
    console.AppendHistory("four", true);
    console.AppendHistory("five", true);
    EXPECT_STREQ(console.History(), "one\nfive\n");
}

TEST(ConsoleHistory, CutsATextLongerThanTheHistory)
{
    Console_Z console;
    console.Init();
    console.AppendHistory("old", false);
    // Too long for the buffer: "old" goes, and the text is cut so that its newline still fits.
    const std::string huge(30000, 'h');
    console.AppendHistory(huge.c_str(), false);
    const std::string history = console.History();
    EXPECT_EQ(history.size(), static_cast<size_t>(Console_Z::kHistoryBytes - 2));
    EXPECT_EQ(history.back(), '\n');
    // To make room, the oldest line goes whole, and here that is the entire cut text.
    console.AppendHistory("next", false);
    EXPECT_STREQ(console.History(), "next\n");
}

TEST(ConsoleHistory, NothingWithoutAHistory)
{
    RecordingConsole console;
    // Before Init and after Shutdown there is no buffer: appending does nothing, and a print does
    // not reach the log either.
    console.AppendHistory("dropped", false);
    Print(console, "dropped");
    EXPECT_EQ(console.History(), nullptr);
    EXPECT_TRUE(console.log.empty());
    console.Init();
    console.Shutdown();
    Print(console, "dropped");
    EXPECT_EQ(console.History(), nullptr);
}

TEST(ConsolePrint, WritesTheLineToHistoryAndLog)
{
    RecordingConsole console;
    console.Init();
    Print(console, "speed %.1f", 2.5);
    EXPECT_STREQ(console.History(), "speed 2.5\n");
    // The log's line ends in "\r\n", the history's in "\n".
    EXPECT_EQ(console.log, (std::vector<std::string>{"speed 2.5\r\n"}));
    EXPECT_EQ(console.refreshes, 1);
    console.SetStatusF(2, "%d objects", 12);
    EXPECT_EQ(console.status, (std::vector<std::string>{"2:12 objects"}));
}

TEST(ConsolePrint, DisableConsoleBitSilencesPrintAndStatus)
{
    RecordingConsole console;
    console.Init();
    // The flags are global, so they are put back before the checks; otherwise later tests would
    // print nothing.
    const uint32_t saved = gData.debugFlags[0];
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    Print(console, "dropped");
    console.SetStatusF(0, "dropped");
    gData.debugFlags[0] = saved;
    // Empty but not null: the history exists, and nothing was written to it.
    EXPECT_STREQ(console.History(), "");
    EXPECT_TRUE(console.log.empty());
    EXPECT_TRUE(console.status.empty());
}

TEST(ConsoleFlags, SetAndClearBits)
{
    Console_Z console;
    EXPECT_EQ(console.Flags(), 0u);
    EXPECT_EQ(console.Levels(), 2u);
    console.SetFlags(Console_Z::kFlagGameHold | Console_Z::kFlagEngineHold);
    console.ClearFlags(Console_Z::kFlagGameHold);
    EXPECT_EQ(console.Flags(), Console_Z::kFlagEngineHold);
    // The console starts at level bits 0x2, which 0x5 does not contain; once 0x2 is cleared,
    // exactly the bits of 0x5 are left.
    console.SetLevels(0x5);
    console.ClearLevels(0x2);
    EXPECT_EQ(console.Levels(), 0x5u);
}

TEST(ConsoleMenu, IsUpdatedDrawnAndDeletedWithTheConsole)
{
    // Declared outside the block, so it can be read after the console and its menu are destroyed.
    int deletions = 0;
    {
        Console_Z console;
        EXPECT_EQ(console.GetMenu(), nullptr);
        auto menu = std::make_unique<CountingMenu>(deletions);
        // Taken before the move: the console then owns the menu, and this pointer is valid as long
        // as the console lives.
        CountingMenu* raw = menu.get();
        console.SetMenu(std::move(menu));
        EXPECT_EQ(console.GetMenu(), raw);
        console.Update(0.25f);
        // Provides nothing more than an address to form the reference from.
        alignas(16) unsigned char context[64] = {};    // the base console never reads the context
        console.Draw(*reinterpret_cast<DrawContext*>(context));
        EXPECT_FLOAT_EQ(raw->updated, 0.25f);
        EXPECT_EQ(raw->drawnAt, std::make_pair(16.0f, 32.0f));
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST_F(ConsoleTest, ExecTextRunsEachPiece)
{
    Register("Say", &CmdFirst);
    Register("Fails", &CmdFails);
    struct Case { const char* text; bool result; int calls; std::vector<std::string> lastWords; };
    // A semicolon outside quotes ends a piece, and empty pieces call nothing. A failure followed
    // by a semicolon does not show in the result: "Fails;" gives true, "Say a;Fails" gives false.
    // In the last case the escaped quote opens no quotation, so the text splits there, and the
    // second piece, x", is an unknown command.
    const Case cases[] = {
        {"Say a; Say b", true, 2, {"Say", "b"}},
        {"Say \"a;b\";Say c", true, 2, {"Say", "c"}},
        {"Say a;Fails", false, 2, {"Fails"}},
        {"Fails;", true, 1, {"Fails"}},
        {"Say a;;Say b", true, 2, {"Say", "b"}},
        {"Say a;;", true, 1, {"Say", "a"}},
        {"", true, 0, {}},
        {"Say \\\";x\"", false, 1, {"Say", "\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        seen = Seen{};
        EXPECT_EQ(console->ExecText(c.text), c.result);
        EXPECT_EQ(seen.calls, c.calls);
        EXPECT_EQ(seen.words, c.lastWords);
    }
}

namespace {
bool CmdRelay()
{
    // Runs its own parameter as a line: the nested line replaces the word table.
    return gData.console->ExecLine(gData.console->Word(1));
}
} // namespace

TEST_F(ConsoleTest, AHandlerMayRunOneOfItsWordsAsALine)
{
    Register("Relay", &CmdRelay);
    Register("Say", &CmdFirst);
    // The nested line is itself a word of the table it replaces, so this checks that its text
    // survives being split into that table.
    EXPECT_TRUE(console.Run("Relay \"Say nested words\""));
    EXPECT_EQ(seen.words, (std::vector<std::string>{"Say", "nested", "words"}));
}

/*
 * Drives the console through a pipe in place of the terminal's input and a temporary stream in
 * place of its output. A test writes lines into the pipe, calls PollCommandLine to run them, and
 * then looks at the stream, the log file or the words that CmdRecord left in gRan. Tests that log
 * or run lines first put their console into gData.console, where the command functions look it up,
 * and call Open and Init.
 */
#include "platform/os/WinConsole_Z.h"

#include "platform/os/InputCommands.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Arguments stored by CmdRecord in the order its lines ran. It is a global because commands are
// plain functions without a context argument; SetUp clears it for each test.
std::vector<std::string> gRan;

bool CmdRecord()
{
    // Word 0 is the command itself, so an argument exists only from a count of 2; a bare command
    // records an empty string.
    const Console_Z& con = *gData.console;
    gRan.push_back(con.WordCount() > 1 ? con.Word(1) : "");
    return true;
}

// Fails without printing, so a line about the failure can only come from the console.
bool CmdRefuse()
{
    return false;
}

// Fails after printing its own reason, which lets a test see that the console adds no second line.
bool CmdRefuseSayingWhy()
{
    LogF(kLogChannel, 0, ">? RefuseSayingWhy: %s", gData.console->Word(1));
    return false;
}

std::string ReadStream(std::FILE* stream)
{
    std::string text;
    // The flush brings pending output into the file, and the rewind makes each call return
    // everything printed since the start of the test. Reading on to the end of the file also
    // allows the console to go on writing to the same stream afterwards.
    std::fflush(stream);
    std::rewind(stream);
    char buffer[1024];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, got);
    return text;
}

class WinConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(pipe(ends), 0);
        output = std::tmpfile();
        ASSERT_NE(output, nullptr);
        gRan.clear();
    }
    void TearDown() override
    {
        close(ends[0]);
        // A test that closes the write end itself, to signal the end of input, sets it to -1 so
        // that it is not closed twice.
        if (ends[1] >= 0)
            close(ends[1]);
        std::fclose(output);
    }
    // The pipe buffers these short texts, so a test can type first and poll later in the same
    // thread.
    void Type(const std::string& text) { ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size())); }

    TempFolder folder;
    int ends[2] = {-1, -1};
    std::FILE* output = nullptr;
};

} // namespace

TEST_F(WinConsoleTest, PrintedLinesGoToTheTerminalAndTheLog)
{
    const std::string log = folder.Write("logfile.txt", "old run\r\n");
    WinConsole_Z console(log, ends[0], output);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    // Constructing the console is enough to remove the log of an earlier run; Open has not been
    // called yet.
    EXPECT_FALSE(std::filesystem::exists(log));
    ASSERT_TRUE(console.Open());
    console.Init();

    LogF(kLogChannel, 0, "first %d", 1);
    LogF(kLogChannel, 0, "%s", "second");
    EXPECT_EQ(ReadStream(output), "first 1\nsecond\n");
    // The log ends its lines with "\r\n", while the terminal and the history use "\n".
    EXPECT_EQ(TempFolder::Read(log), "first 1\r\nsecond\r\n");
    EXPECT_EQ(std::string(console.History()), "first 1\nsecond\n");

    // WriteLog2 appends its text as it stands, without a line ending. The terminal's text checked
    // further down does not contain it.
    console.WriteLog2("raw");
    EXPECT_EQ(TempFolder::Read(log), "first 1\r\nsecond\r\nraw");

    // Every line of a text of several lines reaches the terminal.
    LogF(kLogChannel, 0, "third\nfourth");
    EXPECT_EQ(ReadStream(output), "first 1\nsecond\nthird\nfourth\n");
    // Refresh prints the last line again, here "fourth" and not the whole two-line message.
    console.Refresh(false);
    EXPECT_EQ(ReadStream(output), "first 1\nsecond\nthird\nfourth\nfourth\n");
}

TEST_F(WinConsoleTest, WithoutALogPathNothingIsWritten)
{
    WinConsole_Z console("", ends[0], output);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    ASSERT_TRUE(console.Open());
    console.Init();
    LogF(kLogChannel, 0, "to the terminal only");
    console.WriteLog("dropped");
    EXPECT_EQ(ReadStream(output), "to the terminal only\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    // A log file that cannot be opened drops the text without a report.
    WinConsole_Z unwritable(folder / "missing/logfile.txt", ends[0], output);
    unwritable.WriteLog("dropped");
}

TEST_F(WinConsoleTest, TypedLinesRunAsConsoleLines)
{
    WinConsole_Z console("", ends[0], output);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    ASSERT_TRUE(console.Open());
    console.Init();
    console.RegisterCommand("RecordWord", &console, &CmdRecord);

    // The empty line runs nothing, the quotes keep "two words" as one argument, and the last line
    // is held back because its newline has not arrived yet.
    Type("RecordWord one\n\nRecordWord \"two words\"\nRecordWord half");
    console.PollCommandLine();
    EXPECT_EQ(gRan, (std::vector<std::string>{"one", "two words"}));
    Type("\n");
    console.PollCommandLine();
    EXPECT_EQ(gRan, (std::vector<std::string>{"one", "two words", "half"}));

    // After Shutdown a poll runs nothing more, so the count stays at 3.
    console.Shutdown();
    Type("RecordWord late\n");
    console.PollCommandLine();
    EXPECT_EQ(gRan.size(), 3u);
}

TEST_F(WinConsoleTest, LinesAfterWaitFramesRunOnceTheFramesHavePassed)
{
    WinConsole_Z console("", ends[0], output);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    ASSERT_TRUE(console.Open());
    console.Init();
    console.RegisterCommand("RecordWord", &console, &CmdRecord);
    RegisterInputCommands(console);

    // A wrong count is refused and holds nothing; the piped end of input waits for the held lines.
    Type("RecordWord one\nWaitFrames -1\nWaitFrames 2\nRecordWord two\nWaitFrames 1\nRecordWord three\n");
    close(ends[1]);
    ends[1] = -1;
    console.PollCommandLine();
    EXPECT_EQ(gRan, (std::vector<std::string>{"one"}));
    EXPECT_NE(ReadStream(output).find(">? WaitFrames answered false: \"WaitFrames -1\"\n"), std::string::npos);
    EXPECT_FALSE(console.InputEnded());
    // Each poll counts as one frame. WaitFrames 2, met in the first poll, holds "two" back until
    // the third; WaitFrames 1, met there, holds "three" until the fourth. Only then does the input
    // count as ended, although the pipe was closed before the first poll.
    console.PollCommandLine();
    EXPECT_EQ(gRan.size(), 1u);
    console.PollCommandLine();
    EXPECT_EQ(gRan, (std::vector<std::string>{"one", "two"}));
    console.PollCommandLine();
    EXPECT_EQ(gRan, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(console.InputEnded());
}

TEST_F(WinConsoleTest, ChooseMenuItemChoosesTheDebugMenusItemOfThatId)
{
    WinConsole_Z console("", ends[0], output);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    ASSERT_TRUE(console.Open());
    console.Init();
    RegisterInputCommands(console);
    bool chosen = false;
    console.GetMenu()->AddCheck("Probe", 51234, [&chosen] { chosen = true; }, {});
    EXPECT_TRUE(console.ExecLine("ChooseMenuItem 51234"));
    EXPECT_TRUE(chosen);
    // An id no item has, a missing id and a word that is not a number each make the line fail.
    for (const char* line : {"ChooseMenuItem 51235", "ChooseMenuItem", "ChooseMenuItem x"})
        EXPECT_FALSE(console.ExecLine(line)) << line;
    EXPECT_NE(ReadStream(output).find(">? ChooseMenuItem: no menu item 51235\n"), std::string::npos);
}

TEST_F(WinConsoleTest, ATypedLineThatFailsGetsOneLineSayingWhy)
{
    WinConsole_Z console("", ends[0], output);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    ASSERT_TRUE(console.Open());
    console.Init();
    console.RegisterCommand("RecordWord", &console, &CmdRecord);
    console.RegisterCommand("Refuse", &console, &CmdRefuse);
    console.RegisterCommand("RefuseSayingWhy", &console, &CmdRefuseSayingWhy);
    // SetSecret shares its function with Refuse, so the difference in their reports comes from the
    // secret mark alone.
    console.RegisterCommand("SetSecret", &console, &CmdRefuse);
    console.MarkCommandSecret("SetSecret");

    // One line per failed line, in order; good, blank and self-explaining lines add none, and a
    // secret line's words are never repeated.
    Type("NoSuchCommand 1\nRecordWord ok\n  \nrefuse \"some words\"\nRefuseSayingWhy bad\nSetSecret hunter2\n"
         "\"Quoted Name\" x\n");
    console.PollCommandLine();
    // The lower-case "refuse" finds the command registered as Refuse, and its report repeats the
    // line as typed, inner quotes included. An unknown quoted name is reported without its quotes.
    EXPECT_EQ(ReadStream(output), ">? NoSuchCommand: no such command\n"
                                  ">? refuse answered false: \"refuse \"some words\"\"\n"
                                  ">? RefuseSayingWhy: bad\n"
                                  ">? SetSecret answered false\n"
                                  ">? Quoted Name: no such command\n");
    EXPECT_EQ(gRan, (std::vector<std::string>{"ok"}));
}

TEST_F(WinConsoleTest, NeverSetsTheShownFlag)
{
    WinConsole_Z console("", ends[0], output);
    // The shown flag is dropped while the others set in the same call are kept.
    console.SetFlags(WinConsole_Z::kFlagShown | WinConsole_Z::kFlagB | Console_Z::kFlagEngineHold);
    EXPECT_EQ(console.Flags(), WinConsole_Z::kFlagB | Console_Z::kFlagEngineHold);
    console.ClearFlags(WinConsole_Z::kFlagB);
    EXPECT_EQ(console.Flags(), Console_Z::kFlagEngineHold);

    console.SetStatus(2, "frame 7");
    // Indexes 3 and -1 are out of range; writing to them must leave slot 2 as it was.
    console.SetStatus(3, "ignored");
    console.SetStatus(-1, "ignored");
    EXPECT_EQ(console.Status(2), "frame 7");
}

TEST_F(WinConsoleTest, OpenFailsWithoutATerminal)
{
    // Open needs both ends: a descriptor of -1 or a null output stream makes it fail.
    EXPECT_FALSE(WinConsole_Z("", -1, output).Open());
    EXPECT_FALSE(WinConsole_Z("", ends[0], nullptr).Open());
    EXPECT_TRUE(WinConsole_Z("", ends[0], output).Open());
}

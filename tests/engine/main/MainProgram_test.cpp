/*
 * Feeds semicolon-separated command lists to the runner and checks which commands ran, in what
 * order, and what was logged. A recording console is placed in gData.console for each test, and
 * its commands share one handler that appends to gRan, while WriteLog fills gLog. SetUp clears
 * both lists because they are globals that outlast a test.
 */
#include "engine/main/MainProgram.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineHooks.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gRan;
std::vector<std::string> gLog;
bool gSymbolSetWhenRun = false;

// One handler serves four command names. Word 0 is the name it was called by, so gRan ends up as
// the order of execution. The symbol flag is overwritten on each run and reflects the last command
// only.
bool CmdRecord()
{
    const Console_Z& con = *gData.console;
    gRan.push_back(con.Word(0));
    gSymbolSetWhenRun = con.IsSymbolSet("CD_MAKE_BF");
    return true;
}

// Keeps every log line (without its line end) that reaches the console.
class RecordingConsole : public Console_Z {
public:
    void WriteLog(const char* text) override
    {
        std::string line = text;
        // Strips a "\r\n" pair as well as a single "\n". The empty check comes first because
        // back() on an empty string is undefined.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        gLog.push_back(line);
    }
};

class CommandListTest : public ::testing::Test {
protected:
    RecordingConsole console;
    // Declared after console, so it is built when the console already exists and destroyed before
    // it.
    ScopedSlot<Console_Z> slot{gData.console, &console};

    void SetUp() override
    {
        gRan.clear();
        gLog.clear();
        console.Init();
        for (const char* name : {"a", "b", "first", "second"})
            console.RegisterCommand(name, &console, &CmdRecord);
    }
};

} // namespace

TEST_F(CommandListTest, EmptyPiecesAndATrailingSemicolonRunNothing)
{
    struct Case {
        const char* list;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"a;;b;", {"a", "b"}},
        {"a", {"a"}},
        {";", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        gRan.clear();
        RunCommandList(c.list);
        EXPECT_EQ(gRan, c.ran);
    }
    gRan.clear();
    RunCommandList(nullptr);
    // The null list must add nothing, and the piece of 1024 characters must be dropped without
    // losing the "a" behind the semicolon.
    RunCommandList((std::string(1024, 'x') + ";a").c_str());
    EXPECT_EQ(gRan, std::vector<std::string>{"a"}) << "an oversized piece is refused, the rest runs";
}

TEST_F(CommandListTest, BatchJobsRunTheSecondListThenTheFirstAndReportEachCommand)
{
    gData.ParseCommandLine("-I");
    SetEngineHooks(EngineHooks{});
    RunBatchJobs("first;a", "second");
    // Parses an empty line so that the -I option does not carry over into later tests.
    gData.ParseCommandLine("");
    EXPECT_EQ(gRan, (std::vector<std::string>{"second", "first", "a"}));
    EXPECT_TRUE(gSymbolSetWhenRun);
    const std::vector<std::string> expected = {
        "MYMSG_JOB_INFO;#set CD_MAKE_BF", "MYMSG_JOB_INFO;second", "MYMSG_JOB_INFO;first", "MYMSG_JOB_INFO;a"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(gData.renderer, nullptr) << "the kernel is shut down again";
}

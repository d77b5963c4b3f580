/*
 * Tests the message pump from two sides: single window events through HandleWindowEvent, and whole
 * Pump calls with no window open. Both return true when the frame loop should end. A close goes
 * through the console's "eXit" command when there is one, while a quit ends the loop directly.
 * Sleeps go to a recorder, so the tests can check the waiting times without waiting. The exit and
 * quit requests are process-wide, and the fixture clears them before and after each test.
 */
#include "platform/os/MessagePump.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Movie_Z.h"
#include "platform/os/WinConsole_Z.h"
#include "platform/os/WinGlobals.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace {

using host::WindowEventKind;

// The pump is handed a plain function for sleeping, so what it records has to live outside the
// fixture.
std::vector<int> gSleeps;
int gExitRuns = 0;

void RecordSleep(int milliseconds)
{
    gSleeps.push_back(milliseconds);
}

bool CmdExit()
{
    ++gExitRuns;
    gData.exitRequest = 1;
    return true;
}

class MessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSleeps.clear();
        gExitRuns = 0;
        gData.exitRequest = 0;
        // A quit request left by an earlier test would make the first Pump here return true.
        MessagePump::ClearQuitRequest();
    }
    void TearDown() override
    {
        gData.exitRequest = 0;
        MessagePump::ClearQuitRequest();
    }
    bool Handle(WindowEventKind kind) { return MessagePump::HandleWindowEvent(globals, host::WindowEvent{kind}); }

    WinGlobals globals;
};

} // namespace

TEST_F(MessagePumpTest, WindowEventsKeepTheActiveAndMinimizedFlags)
{
    // Each row gives an event and the two flags expected after it. The rows share one WinGlobals,
    // so their order matters: Maximized makes the window active when it comes straight after
    // Minimized, but leaves it inactive after FocusLost.
    struct Step {
        WindowEventKind kind;
        uint8_t active;
        uint8_t minimized;
    };
    // A restore from the minimised state leaves the window inactive until focus comes back.
    const Step steps[] = {
        {WindowEventKind::FocusGained, 1, 0}, {WindowEventKind::Minimized, 0, 1},
        {WindowEventKind::Restored, 0, 0},    {WindowEventKind::FocusGained, 1, 0},
        {WindowEventKind::Restored, 1, 0},    {WindowEventKind::Minimized, 0, 1},
        {WindowEventKind::Maximized, 1, 0},   {WindowEventKind::FocusLost, 0, 0},
        {WindowEventKind::Maximized, 0, 0},   {WindowEventKind::Exposed, 0, 0},
        {WindowEventKind::Other, 0, 0},
    };
    for (const Step& step : steps) {
        EXPECT_FALSE(Handle(step.kind));
        EXPECT_EQ(globals.windowActive, step.active);
        EXPECT_EQ(globals.minimized, step.minimized);
    }
    EXPECT_EQ(gData.exitRequest, 0);
}

TEST_F(MessagePumpTest, MoviesPauseWhileTheWindowIsInTheBackground)
{
    struct PauseRecorder : Movie_Z {
        void PauseAll(bool paused) override { calls.push_back(paused); }
        std::vector<bool> calls;
    } movies;
    ScopedSlot<Movie_Z> slot(gData.movieManager, &movies);
    Handle(WindowEventKind::FocusLost);
    Handle(WindowEventKind::Minimized);
    Handle(WindowEventKind::FocusGained);
    // Three events give two calls: FocusLost pauses, Minimized finds the window already inactive
    // and adds nothing, and FocusGained resumes.
    EXPECT_EQ(movies.calls, (std::vector<bool>{true, false}));
}

TEST_F(MessagePumpTest, ACloseRunsTheExitCommand)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    WinConsole_Z console("", ends[0], stdout);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    console.RegisterCommand("eXit", &console, &CmdExit);

    EXPECT_TRUE(Handle(WindowEventKind::Close));
    EXPECT_EQ(globals.windowActive, 1);
    EXPECT_EQ(gExitRuns, 1);
    EXPECT_EQ(gData.exitRequest, 1);

    // A quit message ends the loop without the exit command.
    EXPECT_TRUE(Handle(WindowEventKind::Quit));
    // The count is still 1 from the close above, which shows that the quit did not run the
    // command.
    EXPECT_EQ(gExitRuns, 1);
    close(ends[0]);
    close(ends[1]);
}

TEST_F(MessagePumpTest, ACloseWithoutAnExitCommandStillRequestsTheExit)
{
    ScopedSlot<Console_Z> slot(gData.console, nullptr);
    EXPECT_TRUE(Handle(WindowEventKind::Close));
    // With no console to run "eXit", the handler has to set the request itself.
    EXPECT_EQ(gData.exitRequest, 1);
}

TEST_F(MessagePumpTest, HeadlessPumpRunsTerminalLinesAndAnswersTheExitRequest)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    WinConsole_Z console("", ends[0], stdout);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    // The pump needs the console in both places, globals.console and gData.console; the end of
    // this test empties the second one to show it.
    globals.console = &console;
    ASSERT_TRUE(console.Open());
    console.Init();
    console.RegisterCommand("eXit", &console, &CmdExit);

    EXPECT_FALSE(MessagePump::Pump(globals, &RecordSleep));
    // An idle pump without a window sleeps 1 ms, which keeps the headless loop from spinning.
    EXPECT_EQ(gSleeps, std::vector<int>{1});

    // Both lines are in the pipe before the pump runs, 14 + 5 = 19 bytes, so one Pump has to read
    // them both, and the unknown command must not stop the "eXit" behind it.
    ASSERT_EQ(write(ends[1], "NoSuchCommand\neXit\n", 19), 19);
    EXPECT_TRUE(MessagePump::Pump(globals, &RecordSleep));
    EXPECT_EQ(gExitRuns, 1);

    // The console that gData no longer holds is not read.
    gData.exitRequest = 0;
    // This slot is nested in the outer one and is undone first, so gData.console gets its values
    // back in the right order.
    ScopedSlot<Console_Z> other(gData.console, nullptr);
    ASSERT_EQ(write(ends[1], "eXit\n", 5), 5);
    EXPECT_FALSE(MessagePump::Pump(globals, &RecordSleep));
    EXPECT_EQ(gExitRuns, 1);
    close(ends[0]);
    close(ends[1]);
}

TEST_F(MessagePumpTest, AHeadlessRunEndsAFewPumpsAfterTheTerminalsInputEnds)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    WinConsole_Z console("", ends[0], stdout);
    ScopedSlot<Console_Z> slot(gData.console, &console);
    globals.console = &console;
    ASSERT_TRUE(console.Open());
    console.Init();

    // Input still open: nothing ends the loop, however many pumps pass.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(MessagePump::Pump(globals, &RecordSleep));
    // Closing the write end is what the console sees as the end of its input. The next two pumps
    // still return false, and the third sets nothingLeftToRun and ends the loop.
    close(ends[1]);
    EXPECT_FALSE(MessagePump::Pump(globals, &RecordSleep));
    EXPECT_FALSE(MessagePump::Pump(globals, &RecordSleep));
    EXPECT_FALSE(globals.nothingLeftToRun);
    EXPECT_TRUE(MessagePump::Pump(globals, &RecordSleep));
    EXPECT_TRUE(globals.nothingLeftToRun);
    close(ends[0]);
}

TEST_F(MessagePumpTest, ALostDeviceSlowsAnEmptyPumpAndAQuitRequestEndsIt)
{
    globals.deviceLost = 1;
    EXPECT_FALSE(MessagePump::Pump(globals, &RecordSleep));
    // The lost device adds a 100 ms sleep to the usual 1 ms, so an empty pump waits 101 ms in all.
    EXPECT_EQ(gSleeps, (std::vector<int>{1, 100}));

    // The request is kept until a Pump sees it, and it ends the loop even while the device is
    // still lost.
    MessagePump::RequestQuit();
    EXPECT_TRUE(MessagePump::Pump(globals, &RecordSleep));
}

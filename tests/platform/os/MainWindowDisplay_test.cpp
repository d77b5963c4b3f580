// The main window on a real display (Xvfb in CI): its size from the options, and its close box.

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "platform/os/MainWindow.h"
#include "platform/os/MessagePump.h"
#include "platform/os/WinGlobals.h"
#include "platform/os/WinMain.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kMaxPumps = 10000;

std::string gHome;
WinGlobals* gGlobals = nullptr;
int gExitRuns = 0;
int gWidth = 0;
int gHeight = 0;
bool gFullScreen = true;
int gPumpsToEnd = -1;

const char* FakeEnvironment(const char* name)
{
    return std::strcmp(name, "HOME") == 0 ? gHome.c_str() : nullptr;
}

void SetTestIdentity()
{
    MainWindow::SetAppName("ridgerun", "ridgerun");
}

void NoSleep(int)
{
}

// The kernel's "eXit": holds the interpreter and asks the loop to end.
bool CmdExit()
{
    ++gExitRuns;
    gData.console->SetFlags(Console_Z::kFlagEngineHold);
    gData.exitRequest = 1;
    return true;
}

// The frame loop with empty frames: pumps until the pump reports the end.
bool FrameLoopUntilClosed()
{
    WinGlobals& globals = *gGlobals;
    gData.console->RegisterCommand("eXit", gData.console, &CmdExit);
    if (!globals.window)
        return false;
    globals.window->GetSize(gWidth, gHeight);
    gFullScreen = globals.window->IsFullScreen();
    // Whatever the display sent so far (exposure, focus) does not end the loop.
    for (int i = 0; i < 100; ++i) {
        if (MessagePump::Pump(globals, &NoSleep))
            return false;
    }
    globals.window->PostCloseRequest();
    for (int i = 1; i <= kMaxPumps; ++i) {
        if (MessagePump::Pump(globals, &NoSleep)) {
            gPumpsToEnd = i;
            break;
        }
    }
    return true;
}

std::string OptionsFile(uint32_t resolution)
{
    std::string bytes(56, '\0');
    for (int shift = 0; shift < 32; shift += 8)
        bytes[8 + shift / 8] = static_cast<char>((resolution >> shift) & 0xFFu);
    return bytes;
}

} // namespace

TEST(MainWindowDisplay, OpensAtTheOptionsSizeAndItsCloseEndsTheLoopAsTheExitRequestDoes)
{
    ASSERT_TRUE(std::getenv("DISPLAY") && std::getenv("DISPLAY")[0]);
    ScopedPaths paths;
    TempFolder folder;
    gHome = folder / "home";
    std::filesystem::create_directories(gHome + "/.config/ridgerun");
    folder.Write("home/.config/ridgerun/config.opt", OptionsFile(0x03000400u));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);

    WinGlobals globals;
    gGlobals = &globals;
    ProgramHooks hooks;
    hooks.setGameIdentity = &SetTestIdentity;
    hooks.mainProgram = &FrameLoopUntilClosed;
    hooks.inputDescriptor = ends[0];
    hooks.environment = &FakeEnvironment;
    const char* argv[] = {"ridgerun", "-W"};
    EXPECT_EQ(WinMain(globals, 2, argv, hooks), kExitNormal);

    EXPECT_EQ(gWidth, 1024);
    EXPECT_EQ(gHeight, 768);
    EXPECT_FALSE(gFullScreen);
    EXPECT_GT(gPumpsToEnd, 0);
    EXPECT_EQ(gExitRuns, 1);
    EXPECT_EQ(gData.exitRequest, 1);
    EXPECT_EQ(globals.windowActive, 1);
    EXPECT_FALSE(globals.window);
    gData.exitRequest = 0;
    close(ends[0]);
    close(ends[1]);
}

TEST(MainWindowDisplay, TheGameRunsTheSampleDataInAWindow)
{
    TempFolder folder;
    std::filesystem::create_directories(folder / "run");
    ChildProcess game;
    game.program = RIDGERUN_PROGRAM;
    game.arguments = {"-W"};
    game.environment = {"HOME=" + (folder / "home"), "XDG_RUNTIME_DIR=" + (folder / "run"),
                        std::string("DISPLAY=") + std::getenv("DISPLAY")};
    if (const char* authority = std::getenv("XAUTHORITY"))
        game.environment.push_back(std::string("XAUTHORITY=") + authority);
    // Under the sanitizers the game checks its leaks at exit as this test does: it keeps the GL driver
    // loaded to the end too (the preloaded library comes before a shared sanitizer runtime, which is
    // fine here), and it takes this test's leak suppressions.
    game.environment.push_back("LD_PRELOAD=" RIDGE_KEEP_LIBRARIES_LOADED);
    game.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    if (const char* leakOptions = std::getenv("LSAN_OPTIONS"))
        game.environment.push_back(std::string("LSAN_OPTIONS=") + leakOptions);
    game.folder = CopySampleData(RIDGE_SAMPLE_DATA, folder.Path());
    ASSERT_TRUE(game.Run());
    EXPECT_EQ(game.exitCode, kExitNormal) << game.out << game.err;
}

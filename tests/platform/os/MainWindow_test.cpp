/*
 * Checks how the main window gets its size, its names and its presence or absence, without a real
 * display. The size comes from the options in WinGlobals, the names from SetAppName, and the
 * choice between window and headless from the environment and the command line. The last test runs
 * the SourceByDisplay command, which picks one of two scripts by whether gWinGlobals holds a
 * window. Names, command line and script reader are process-wide, so tests that change them have
 * to put them back.
 */
#include "platform/os/MainWindow.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "platform/os/DisplayModeCommands.h"
#include "platform/os/WinGlobals.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(MainWindow, ResolutionComesFromTheOptionsThenTheStoreThenTheDefault)
{
    struct Case {
        const char* store;
        int width;
        int height;
    };
    // The value packs height and width as two 16-bit halves: 0x03000400 is 0x0300 = 768 high and
    // 0x0400 = 1024 wide. If either half is 0, both fall back to 800 x 600, so a stored 1024 is
    // not paired with a default height. A text value or a missing one gives the default too.
    const Case cases[] = {
        {"[Software\\ridgerun]\n\"VideoResolution\"=dword:03000400\n", 1024, 768},
        {"[Software\\ridgerun]\n\"VideoResolution\"=dword:03000000\n", 800, 600},
        {"[Software\\ridgerun]\n\"VideoResolution\"=dword:00000400\n", 800, 600},
        {"[Software\\ridgerun]\n\"VideoResolution\"=\"1024x768\"\n", 800, 600},
        {"[Software\\ridgerun]\n", 800, 600},
    };
    TestConsole console;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        TempFolder folder;
        folder.Write("settings.txt", c.store);
        WinGlobals globals;
        // No config.opt was written to the folder, so the value has to come from settings.txt.
        globals.options.Read(folder / "config.opt", folder / "settings.txt", "ridgerun");
        int width = 0;
        int height = 0;
        MainWindow::ReadResolution(globals, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }

    WinGlobals fromFile;
    uint8_t bytes[56] = {};
    // The resolution sits at byte 8 with its lowest byte first: 80 07 is 0x0780 = 1920 and 38 04
    // is 0x0438 = 1080.
    bytes[8] = 0x80;
    bytes[9] = 0x07;
    bytes[10] = 0x38;
    bytes[11] = 0x04;
    ASSERT_TRUE(fromFile.options.ReadFileBytes(bytes, sizeof bytes));
    int width = 0;
    int height = 0;
    MainWindow::ReadResolution(fromFile, width, height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
}

TEST(MainWindow, NamesAndHeadlessCreation)
{
    ScopedPaths paths;
    // The 300-character title is longer than its buffer and is cut to kPathBytes - 1 characters,
    // which leaves room for the terminator. The short name is the part after the last backslash,
    // or the whole name if there is none.
    MainWindow::SetAppName("Studio\\ridgerun", std::string(300, 't').c_str());
    EXPECT_STREQ(MainWindow::AppName(), "Studio\\ridgerun");
    EXPECT_STREQ(MainWindow::ShortAppName(), "ridgerun");
    EXPECT_STREQ(MainWindow::ShortAppName("plain"), "plain");
    EXPECT_EQ(std::string(MainWindow::WindowTitle()), std::string(Globals::kPathBytes - 1, 't'));

    // Without a display the game runs headless: no window, and that is no failure.
    ScopedHeadless headless;
    WinGlobals globals;
    EXPECT_TRUE(MainWindow::CreateMainWindow(globals));
    EXPECT_FALSE(globals.window);
    // With no window open this call has nothing to act on and must simply return.
    MainWindow::ApplyWindowMode(globals);
}

TEST(MainWindow, TheHeadlessSwitchLeavesTheWindowClosedOnADisplay)
{
    // SDL's dummy video driver stands for a display; the null renderer needs no OpenGL of it.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless);
        gData.ParseCommandLine(headless ? "-NullRender -Headless" : "-NullRender");
        WinGlobals globals;
        EXPECT_TRUE(MainWindow::CreateMainWindow(globals));
        // Creation succeeds in both runs; the window pointer alone tells them apart.
        EXPECT_EQ(globals.window != nullptr, !headless);
    }
    // The parsed switches stay in gData, so they are cleared for the tests that follow.
    gData.ParseCommandLine("");
}

namespace {

std::vector<std::string> gScriptsRead;

// Replaces the script reader: it notes which script was asked for and returns a fixed text, so no
// script file is needed.
bool RecordScriptName(const char* name, std::string& text)
{
    gScriptsRead.emplace_back(name);
    text = "Help %1\n";
    return true;
}

} // namespace

TEST(MainWindow, SourceByDisplayRunsTheWindowsScriptOrTheHeadlessOne)
{
    TestConsole console;
    TestClassManager classes;
    classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", [] { return static_cast<BaseObject_Z*>(new ConsoleInterp_Z()); });
    ConsoleInterp_Z::SetScriptReader(&RecordScriptName);
    RegisterDisplayModeCommands(*console);
    gScriptsRead.clear();

    // The first run must find no window, or it would pick the other script.
    ASSERT_FALSE(gWinGlobals.window);
    EXPECT_TRUE(console.Run("SourceByDisplay Window.tsc Headless.tsc 7"));
    // A window, never opened, is enough for the command to tell the modes apart.
    gWinGlobals.window = std::make_unique<host::SdlWindow>();
    EXPECT_TRUE(console.Run("SourceByDisplay Window.tsc Headless.tsc"));
    gWinGlobals.window.reset();
    // The first name belongs to the windowed mode and the second to the headless one, so the run
    // without a window reads the second.
    EXPECT_EQ(gScriptsRead, (std::vector<std::string>{"Headless.tsc", "Window.tsc"}));
    EXPECT_STREQ(GetConsoleInterp().GetScriptData(), "Help %1\n");
    for (const char* line : {"SourceByDisplay", "SourceByDisplay Window.tsc"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(console.Run(line));
    }
    // The calls with fewer than two names failed before a script was read.
    EXPECT_EQ(gScriptsRead.size(), 2u);

    // The interpreter's class is registered with this test's class manager, so the interpreter
    // goes before the classes are deleted. The reader is static and would otherwise stay in use
    // after the test.
    ReleaseConsoleInterp();
    ConsoleInterp_Z::SetScriptReader(nullptr);
    classes.DeleteAll();
}

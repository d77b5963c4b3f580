/*
 * Runs WinMain inside the test process, with hooks standing in for the game's identity, main
 * function, console input, output and environment. The fixture gives it a temporary home folder,
 * and the tests compare the exit code, the folders and log on disk, and the state left in gData
 * and globals. What holds only during the run is recorded by the fake main function in file-scope
 * variables, which SetUp resets. The last two tests call helpers directly.
 */
#include "platform/os/WinMain.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "platform/os/MainWindow.h"
#include "platform/os/StartupChecks.h"
#include "platform/os/WinGlobals.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string gHome;
int gMainRuns = 0;
bool gMainResult = true;
// Sampled while FakeMain runs, because gData.console is null again once WinMain has returned.
bool gConsoleReady = false;

// Answers null for all names but HOME, so what WinMain asks for through this hook depends on the
// test's home folder and not on the user's settings.
const char* HomeOnlyEnvironment(const char* name)
{
    if (std::strcmp(name, "HOME") == 0)
        return gHome.c_str();
    return nullptr;
}

void SetTestIdentity()
{
    MainWindow::SetAppName("ridgerun", "ridgerun title");
}

bool FakeMain()
{
    ++gMainRuns;
    Console_Z* console = gData.console;
    gConsoleReady = console && console->History() && console->IsSymbolSet("_PC") &&
                    console->FindCommand("SwitchFUllScreen") && console->FindCommand("sfus");
    return gMainResult;
}

class WinMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing writes to the pipe, so the console gets a valid descriptor with no input
        // waiting.
        ASSERT_EQ(pipe(ends), 0);
        gHome = folder / "home";
        gMainRuns = 0;
        gMainResult = true;
        gConsoleReady = false;
        hooks.setGameIdentity = &SetTestIdentity;
        hooks.mainProgram = &FakeMain;
        hooks.inputDescriptor = ends[0];
        hooks.output = output;
        hooks.environment = &HomeOnlyEnvironment;
    }
    void TearDown() override
    {
        close(ends[0]);
        close(ends[1]);
        std::fclose(output);
        // Runs write to gData, which outlives the fixture; without this the flags and arguments
        // would leak into later tests.
        gData.buildFlags = savedBuildFlags;
        gData.buildFlagsSet = savedBuildFlagsSet;
        std::memcpy(gData.arguments, savedArguments, sizeof savedArguments);
    }
    // Puts the program path in front, so the first word passed is argument 1: {"-L", "two words"}
    // gives a count of 3 with "two words" at index 2.
    int Run(std::initializer_list<const char*> words)
    {
        std::vector<const char*> argv{"/usr/games/ridgerun"};
        argv.insert(argv.end(), words);
        return WinMain(globals, static_cast<int>(argv.size()), argv.data(), hooks);
    }

    ScopedPaths paths;
    ScopedHeadless headless;
    TempFolder folder;
    int ends[2] = {-1, -1};
    std::FILE* output = std::tmpfile();
    ProgramHooks hooks;
    WinGlobals globals;
    uint32_t savedBuildFlags = gData.buildFlags;
    uint32_t savedBuildFlagsSet = gData.buildFlagsSet;
    char savedArguments[Globals::kArgumentCount][Globals::kArgumentBytes] = {};

public:
    // An array member cannot be initialised from another array, so the copy is made here, before
    // SetUp and before WinMain can change the arguments.
    WinMainTest() { std::memcpy(savedArguments, gData.arguments, sizeof savedArguments); }
};

} // namespace

TEST_F(WinMainTest, ANormalRunReachesTheMainFunctionWithEverythingReady)
{
    EXPECT_EQ(Run({"-L", "two words"}), kExitNormal);
    EXPECT_EQ(gMainRuns, 1);
    EXPECT_TRUE(gConsoleReady);
    EXPECT_EQ(gData.console, nullptr);
    EXPECT_EQ(globals.console, nullptr);
    EXPECT_FALSE(globals.window);
    EXPECT_FALSE(globals.instanceLock.IsHeld());

    EXPECT_STREQ(gData.paths[8], "ridgerun");
    EXPECT_STREQ(gData.arguments[0], "/usr/games/ridgerun");
    EXPECT_STREQ(gData.arguments[2], "two words");
    EXPECT_EQ(globals.executableName, "ridgerun");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(globals.aliasPath, std::string(cwd) + "/");
    EXPECT_EQ(std::string(gData.paths[1]), globals.aliasPath);
    EXPECT_EQ(std::string(gData.paths[6]), gHome + "/.local/share/ridgerun/");
    EXPECT_TRUE(std::filesystem::is_directory(gHome + "/.config/ridgerun"));
    EXPECT_TRUE(std::filesystem::is_directory(gHome + "/.cache/ridgerun"));

    // The options were looked for, and said so in the log that "-L" asked for.
    const std::string log = TempFolder::Read(gHome + "/.local/share/ridgerun/logfile.txt");
    EXPECT_NE(log.find(">! No options file " + gHome + "/.config/ridgerun/config.opt\r\n"), std::string::npos) << log;
}

void SetIdentityWithoutGameFolder()
{
    MainWindow::SetAppName("ridgerun", "ridgerun");
    // 0x80000 is 1 << 19. The assignment replaces the whole flag word, which TearDown puts back.
    gData.buildFlags = 0x80000u;
}

TEST_F(WinMainTest, BuildFlagBit19LeavesTheDataFolderUnmade)
{
    hooks.setGameIdentity = &SetIdentityWithoutGameFolder;
    EXPECT_EQ(Run({}), kExitNormal);
    EXPECT_TRUE(std::filesystem::is_directory(gHome + "/.config/ridgerun"));
    EXPECT_FALSE(std::filesystem::exists(gHome + "/.local/share/ridgerun"));
}

TEST_F(WinMainTest, AFailedMainFunctionIsNotASuccess)
{
    gMainResult = false;
    EXPECT_EQ(Run({}), kExitMainFailed);
    EXPECT_FALSE(std::filesystem::exists(gHome + "/.local/share/ridgerun/logfile.txt"));
}

TEST_F(WinMainTest, ASecondInstanceSaysSoAndLeavesTheFirstOnesLog)
{
    const std::string data = gHome + "/.local/share/ridgerun/";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(gHome + "/.cache/ridgerun");
    folder.Write("home/.local/share/ridgerun/logfile.txt", "first instance\r\n");
    InstanceLock first;
    // The call takes the lock as well as asking, and first holds it until the test ends. Both
    // holders are in one process, so the lock must be of a kind that conflicts there; POSIX fcntl
    // record locks would not.
    ASSERT_FALSE(first.IsAnotherInstanceRunning(gHome + "/.cache/ridgerun/ridgerun.lock"));

    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"-L"}), kExitRefused);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ridgerun title: The game is already running!\n"), std::string::npos) << err;
    EXPECT_EQ(gMainRuns, 0);
    EXPECT_EQ(gData.console, nullptr);
    EXPECT_EQ(TempFolder::Read(data + "logfile.txt"), "first instance\r\n");
}

TEST_F(WinMainTest, StartUpFailuresEndWithTheirOwnCodes)
{
    // An invalid descriptor stops start-up at the console; the valid one set below lets the second
    // run get as far as the window.
    hooks.inputDescriptor = -1;
    EXPECT_EQ(Run({}), kExitConsoleFailed);
    EXPECT_EQ(gData.console, nullptr);

    hooks.inputDescriptor = ends[0];
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({}), kExitWindowFailed);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ridgerun title: Failed to create the window\n"), std::string::npos) << err;
    EXPECT_EQ(gMainRuns, 0);

    // Without these the checks above would also pass if two codes had the same value.
    EXPECT_NE(kExitConsoleFailed, kExitWindowFailed);
    EXPECT_NE(kExitConsoleFailed, kExitNormal);
    EXPECT_NE(kExitWindowFailed, kExitNormal);
}

TEST(CommandLine, QuotesWordsWithBlanks)
{
    // A space, a tab or an empty word brings quotes, while "-W" stays bare. Without quotes the
    // empty word would vanish from the joined line.
    const char* argv[] = {"/bin/ridgerun", "-W", "a b", "", "tab\there"};
    EXPECT_EQ(JoinCommandLine(5, argv), "/bin/ridgerun -W \"a b\" \"\" \"tab\there\"");
}

// The search is for a case-sensitive substring, so "x-mcey" counts and "-MCE" does not.
TEST(StartupChecksMediaCenter, FindsTheSwitchInsideLongerWords)
{
    EXPECT_TRUE(StartupChecks::HasMediaCenterSwitch("game -mce"));
    EXPECT_TRUE(StartupChecks::HasMediaCenterSwitch("game x-mcey"));
    EXPECT_FALSE(StartupChecks::HasMediaCenterSwitch("game -MCE"));
}

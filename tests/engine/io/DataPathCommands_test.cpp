/*
 * Runs the console commands that set the data folders and big file switches, and checks the global
 * state they change. SetUp registers the commands on a new console and sets a program folder,
 * against which relative folders are resolved. The switches are global too, so the tests that use
 * them put back the defaults themselves.
 */
#include "engine/io/DataPathCommands.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/File_Z.h"
#include "engine/io/MirrorFile.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/ScopedPaths.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DataPathCommandsTest : public ::testing::Test {
protected:
    ScopedPaths paths;
    TestConsole console;
    void SetUp() override
    {
        RegisterDataPathCommands(*console);
        ScopedPaths::Set(kPathProgramFolder, "C:\\GAME\\BIN\\");
    }
};

} // namespace

TEST_F(DataPathCommandsTest, SetDBPathResolvesAgainstTheProgramFolder)
{
    struct Case {
        const char* line;
        bool ok;
        const char* dbPath;
    };
    // Too long for a path, so it must be refused whole, not cut. It is a named string because the
    // table keeps only a pointer to its text.
    const std::string tooLong = "SetDBPath " + std::string(300, 'x');
    const Case cases[] = {
        {"SetDBPath ..\\data", true, "C:\\GAME\\DATA"},
        {"SetDBPath .", true, ""},
        {"SetDBPath D:\\Root\\", true, "D:\\ROOT"},
        {"SetDBPath", false, "KEPT"},
        {"SetDBPath a b", false, "KEPT"},
        {tooLong.c_str(), false, "KEPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set again for each line, so a refused command can be seen to leave the old path alone.
        ScopedPaths::Set(kPathDbRoot, "KEPT");
        EXPECT_EQ(console.Run(c.line), c.ok);
        EXPECT_STREQ(gData.paths[kPathDbRoot], c.dbPath);
    }
}

TEST_F(DataPathCommandsTest, SetDBPathLetsDataNamesFindFilesOnAHostDisk)
{
    FakeFileSystem fs;
    fs.AddTextFile("/game/Data/World/x.dpc", "x");
    ScopedPaths::Set(kPathProgramFolder, "/game/bin/");
    ASSERT_TRUE(console.Run("SetDBPath ../data"));
    EXPECT_STREQ(gData.paths[kPathDbRoot], "/GAME/DATA");
    File_Z file(fs);
    // The > in a data name separates folders, so this finds World/x.dpc despite the different
    // case.
    EXPECT_TRUE(file.Open(0, kFileRead, "DB:\\WORLD>X.DPC"));
}

TEST_F(DataPathCommandsTest, SetsTheOtherFoldersAndSwitches)
{
    EXPECT_TRUE(console.Run("SetDFPath defs\\"));
    // This folder is put in capitals but not resolved against the program folder, and it keeps its
    // last separator.
    EXPECT_STREQ(gData.paths[kPathDefinitions], "DEFS\\");

    EXPECT_TRUE(console.Run("SetBFPath ..\\BF"));
    EXPECT_STREQ(gData.paths[kPathBigFileSecond], "C:\\GAME\\BF");
    // Without a second argument the prefix is the program folder.
    EXPECT_STREQ(gData.paths[kPathBigFilePrefix], "C:\\GAME\\BIN\\");
    EXPECT_TRUE(console.Run("SetBFPath ..\\BF WORLDS\\"));
    EXPECT_STREQ(gData.paths[kPathBigFilePrefix], "WORLDS\\");
    EXPECT_FALSE(console.Run("SetBFPath"));

    GetBigFileSwitches() = BigFileSwitches{};
    EXPECT_FALSE(console.Run("EnableBF Maybe"));
    EXPECT_TRUE(console.Run("EnableBF rEAD"));
    EXPECT_TRUE(GetBigFileSwitches().read);
    EXPECT_FALSE(GetBigFileSwitches().write);
    EXPECT_TRUE(console.Run("EnableBF Write"));
    EXPECT_TRUE(GetBigFileSwitches().write);
    GetBigFileSwitches() = BigFileSwitches{};

    const uint32_t before = gData.debugFlags[0];
    EXPECT_TRUE(console.Run("DisableFileMirroring any words"));
    // The exclusive or leaves just the bits that changed, so no other flag may move.
    EXPECT_EQ(gData.debugFlags[0] ^ before, kDebugFlagNoMirroring);
}

TEST_F(DataPathCommandsTest, WriteModeReachesTheClassManager)
{
    TestClassManager classes;
    EXPECT_FALSE(classes->IsBigFileWrite());
    EXPECT_TRUE(console.Run("EnableBF write"));
    // The manager was built before the command ran, so it must follow the switch as it changes.
    EXPECT_TRUE(classes->IsBigFileWrite());
    GetBigFileSwitches() = BigFileSwitches{};
}

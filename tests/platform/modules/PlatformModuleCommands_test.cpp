/*
 * Runs the platform's console commands by their text and checks the answer, the console history
 * and the global slots they fill. The fixture registers the commands on a test console and starts
 * with an empty network manager slot. Commands leave raw owning pointers in gData, so the teardown
 * or the test itself has to delete them and clear the slot.
 */
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/SaveGame_Z.h"
#include "platform/modules/LivesockVDP_Z.h"
#include "platform/modules/ComDBodbc_Z.h"
#include "platform/modules/PlatformModuleCommands.h"
#include "platform/modules/ScoreDatabaseSettings.h"
#include "platform/os/WinGlobals.h"
#include "platform/modules/WinLiveNetManager_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A save device that notes the console's flags while it installs.
class InstallingSaveDevice : public SaveGame_Z {
public:
    // Reads the flags from inside the call, the one moment at which the hold set by the command
    // can be seen.
    void InstallFiles() override { flagsSeen.push_back(gData.console->Flags()); }
    std::vector<uint32_t> flagsSeen;
};

class PlatformModuleCommandsTest : public ::testing::Test {
protected:
    TestConsole console;
    ScopedSlot<NetManager_Z> net{gData.netManager, nullptr};

    void SetUp() override { RegisterPlatformModuleCommands(*console); }
    // Runs before the fixture's members are destroyed, so the slot is emptied while `net` still
    // stands. Deleting a null pointer does nothing, so tests that fill neither slot need no
    // special case.
    void TearDown() override
    {
        delete gData.netManager;
        gData.netManager = nullptr;
        delete static_cast<ComDBodbc_Z*>(gData.netSecondary);
        gData.netSecondary = nullptr;
    }
};

} // namespace

TEST_F(PlatformModuleCommandsTest, RegisterNetManagerFillsAnEmptyNetworkSlotOnce)
{
    EXPECT_TRUE(console.Run("RegisterNetManager"));
    auto* manager = dynamic_cast<WinLiveNetManager_Z*>(gData.netManager);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->userCount, 1);
    EXPECT_EQ(manager->sessionState, 0);
    EXPECT_TRUE(console.Run("RegisterNetManager"));
    // The same pointer after a second run shows that the command also succeeds on a filled slot,
    // without replacing the manager.
    EXPECT_EQ(gData.netManager, manager);
}

TEST_F(PlatformModuleCommandsTest, StartingTheNetManagerMakesTheProcessWideTransportOnce)
{
    ScopedSlot<NetTransport_Z> transportSlot{gData.netTransport, nullptr};
    ASSERT_TRUE(console.Run("RegisterNetManager"));
    EXPECT_TRUE(gData.netManager->TryStart());
    NetTransport_Z* transport = gData.netTransport;
    EXPECT_NE(dynamic_cast<LivesockVDP_Z*>(transport), nullptr) << "voice-and-data framing over sockets";
    EXPECT_FALSE(gData.netManager->TryStart()) << "a transport exists";
    EXPECT_EQ(gData.netTransport, transport);
    // The transport sits in the global slot and the fixture's teardown doesn't touch it, so the
    // test deletes it.
    delete transport;
}

TEST_F(PlatformModuleCommandsTest, StartDataBaseConnectsOneDatabaseOfTheSettingsAndRefusesASecond)
{
    TempFolder folder;
    const std::string previous = gWinGlobals.folders.data;
    // The database file is created below the data folder, so pointing that at the temporary folder
    // keeps the test's file out of the real one.
    gWinGlobals.folders.data = folder.Path();
    EXPECT_TRUE(console.Run("StartDataBase"));
    auto* database = static_cast<ComDBodbc_Z*>(gData.netSecondary);
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->IsConnected());
    const std::string file = folder / ScoreDatabaseSettings::kDefaultName;
    EXPECT_NE(std::string(console->History()).find(">! Score database: driver SQLite3, file " + file + ", 10 workers"),
              std::string::npos)
        << console->History();
    EXPECT_FALSE(console.Run("StartDataBase"));
    EXPECT_EQ(gData.netSecondary, database);
    // `folder` is a local and goes before TearDown runs, so the database is closed here while its
    // file's folder still exists. Clearing the slot keeps TearDown from deleting the client twice.
    delete database;
    gData.netSecondary = nullptr;
    gWinGlobals.folders.data = previous;
}

TEST_F(PlatformModuleCommandsTest, StartDataBaseSaysSoWhenTheDatabaseCannotBeReached)
{
    TempFolder folder;
    const std::string previous = gWinGlobals.folders.data;
    // SQLite creates a missing file but not missing directories, so this path makes the connection
    // fail.
    gWinGlobals.folders.data = folder / "no/such/folder/";
    EXPECT_FALSE(console.Run("StartDataBase"));
    auto* database = static_cast<ComDBodbc_Z*>(gData.netSecondary);
    ASSERT_NE(database, nullptr) << "the client stays, unconnected";
    EXPECT_FALSE(database->IsConnected());
    EXPECT_NE(std::string(console->History()).find(">? StartDataBase: no connection to the score database (driver "
                                                   "SQLite3, file " + folder.Path() + "no/such/folder/scores.db)"),
              std::string::npos)
        << console->History();
    gWinGlobals.folders.data = previous;
}

TEST_F(PlatformModuleCommandsTest, StartIGAAnswersTrue)
{
    EXPECT_TRUE(console.Run("StartIGA"));
}

TEST_F(PlatformModuleCommandsTest, InstallGameFilesHoldsTheConsoleOnlyDuringTheCall)
{
    InstallingSaveDevice device;
    ScopedSlot<SaveGame_Z> slot{gData.saveManager, &device};
    ASSERT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    EXPECT_TRUE(console.Run("InstallGameFiles"));
    // Checks the count first because the next line reads element 0; it also shows that one command
    // installs once.
    ASSERT_EQ(device.flagsSeen.size(), 1u);
    EXPECT_NE(device.flagsSeen[0] & 0x20u, 0u);
    EXPECT_EQ(console->Flags() & 0x20u, 0u);
}

/*
 * Checks that a career written by SaveSections into a packed buffer comes back unchanged, and that
 * saves which do not fit the current data are reported. The state is spread over the module's
 * commands, the game manager, the hub list and the vehicle entries, so the tests change it between
 * store and restore to show what was really read. Message boxes are diverted into a list, which
 * lets a test count the reports. The last test compares a new career's packed bytes with a stored
 * seed file.
 */
#include "game/level/SaveSections.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Log_Z.h"
#include "game/career/BufferPack_G.h"
#include "game/career/HubInfo.h"
#include "game/level/GameMgr_G.h"
#include "tests/support/LevelAgentFixture.h"
#include "tests/support/TestData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gSaveMessages;

// Stands in for the message box and keeps only the text. It returns at once, so a reported
// mismatch does not stop the test run.
int RecordSaveMessage(uint32_t, const char*, const char* text)
{
    gSaveMessages.emplace_back(text);
    return 0;
}

class SaveSectionsTest : public LevelAgentFixture {
protected:
    SaveSectionsTest()
    {
        // The hub list is shared by the whole program, not owned by the module, so it is filled
        // here and emptied again in the destructor.
        HubInfo::List() = {HubInfo{}, HubInfo{}};
        for (const char* name : {"Dune Runner X", "Mud Hog 4"}) {
            VehiclesDataMgr_G::Entry entry;
            std::snprintf(entry.pictureName, sizeof(entry.pictureName), "%s", name);
            module->vehicles.entries.push_back(entry);
        }
        // The earlier hook is kept so that the destructor can put it back; otherwise later tests
        // would go on writing into this list.
        previousHook = SetMessageBoxHook(&RecordSaveMessage);
        gSaveMessages.clear();
    }
    ~SaveSectionsTest() override
    {
        SetMessageBoxHook(previousHook);
        HubInfo::List().clear();
        module->vehicles.entries.clear();
    }

    GameMgr_G& State() { return module->GetGameMgr(); }

    static bool Holds(const std::vector<uint8_t>& bytes, const char* text)
    {
        // The length leaves out the terminator, so the text is also found when other bytes follow
        // it directly in the buffer.
        const size_t length = std::strlen(text);
        return std::search(bytes.begin(), bytes.end(), text, text + length) != bytes.end();
    }

    MessageBoxHook previousHook = nullptr;
};

} // namespace

TEST_F(SaveSectionsTest, AStoreReadBackGivesTheCareerAgainButNeverTheSecretWord)
{
    // Sets a login name and a secret word. The name is expected in the stored bytes and the secret
    // is not.
    ASSERT_TRUE(console.Run("SetLoginPassword rider hushword7"));
    module->commands.yurnBalance = 1234;
    State().savedHub = 1;
    State().savedVehicle = 0;
    State().savedView = 1;
    State().SetMusicVolume(3);
    HubInfo::List()[1].visited = 1;
    module->vehicles.entries[1].owned = 1;
    State().editedRaces[20] = 42;
    BufferPack_G buffer;
    SaveSections::StoreGame(buffer, *module);
    ASSERT_TRUE(buffer.HasPacked());

    // Works on a copy, because unpacking adds working data to a buffer and the original is
    // restored from later.
    BufferPack_G check = buffer;
    ASSERT_TRUE(check.Unpack(BufferPack_G::kExactSize, false));
    EXPECT_TRUE(Holds(check.Work(), "rider"));
    EXPECT_FALSE(Holds(check.Work(), "hushword7")) << "the secret word stays in memory";
    ASSERT_TRUE(check.FindSection("SAVESTRUCT_INFOS"));
    EXPECT_EQ(check.FoundLength(), static_cast<int32_t>(SaveSections::kProfileBytes));
    ASSERT_TRUE(check.FindSection("EDITEDRACE_INFOS"));
    EXPECT_EQ(check.FoundLength(), static_cast<int32_t>(GameMgr_G::kEditedRaceBytes));
    ASSERT_TRUE(check.FindSection("VEHICLES_INFOS"));
    // Four bytes come first, then 12 for each vehicle: with two vehicles that makes 28.
    EXPECT_EQ(check.FoundLength(), 4 + 2 * 12);
    ASSERT_TRUE(check.FindSection("HUB_INFOS"));
    // FindSection leaves the read position at the start of the section, so the first word read is
    // the hub count, 2.
    EXPECT_EQ(check.ReadU32(), 2u);

    // Everything stored is overwritten with different values, so each later check can succeed only
    // if the restore wrote the field. The secret word is left alone, since the save cannot bring
    // it back.
    module->commands.yurnBalance = 0;
    State().savedHub = -1;
    State().savedVehicle = -1;
    State().savedView = 5;
    State().SetMusicVolume(16);
    HubInfo::List()[1].visited = 0;
    module->vehicles.entries[1].owned = 0;
    State().editedRaces[20] = 0;
    // The restore must run exactly one unlock pass, so the count is taken just before it.
    const int32_t passes = module->Progression().unlockPasses;
    ASSERT_TRUE(SaveSections::RestoreGame(buffer, *module));
    EXPECT_EQ(module->commands.yurnBalance, 1234);
    EXPECT_EQ(State().savedHub, 1);
    EXPECT_EQ(State().savedVehicle, 0);
    EXPECT_EQ(State().savedView, 1) << "the chosen camera view survives the save";
    EXPECT_EQ(State().GetMusicVolume(), 3);
    EXPECT_EQ(HubInfo::List()[1].visited, 1);
    EXPECT_EQ(module->vehicles.entries[1].owned, 1);
    EXPECT_EQ(module->vehicles.entries[1].unlocked, 1) << "an owned vehicle is unlocked too";
    EXPECT_EQ(State().editedRaces[20], 42);
    EXPECT_STREQ(module->commands.loginSecret, "hushword7") << "a restore leaves the secret as it is";
    EXPECT_EQ(module->Progression().unlockPasses, passes + 1);
    // The unpacked working data is gone after a restore while the packed form remains, so the same
    // buffer can be restored again.
    EXPECT_FALSE(buffer.HasWork());
    EXPECT_TRUE(buffer.HasPacked()) << "the packed form stays";
    EXPECT_TRUE(gSaveMessages.empty());
}

TEST_F(SaveSectionsTest, ASaveOfOtherVehiclesOrHubsIsReportedAndTheRestStays)
{
    BufferPack_G buffer;
    SaveSections::StoreGame(buffer, *module);
    // The save holds the old vehicle name and two hubs, while the game now has a renamed vehicle
    // and one hub. Only the vehicle leads to a message; the surplus hub is passed over quietly.
    std::snprintf(module->vehicles.entries[0].pictureName, VehiclesDataMgr_G::kDisplayChars, "%s", "Renamed");
    HubInfo::List().pop_back();
    // Changed after the store, so that the 0 found below must come from the save.
    HubInfo::List()[0].visited = 1;
    ASSERT_TRUE(SaveSections::RestoreGame(buffer, *module));
    ASSERT_EQ(gSaveMessages.size(), 1u);
    EXPECT_EQ(gSaveMessages[0].rfind("Vehicule inconnu dans la sauvegarde ", 0), 0u) << gSaveMessages[0];
    EXPECT_EQ(HubInfo::List()[0].visited, 0) << "the first hub is read";

    // A hub index out of step stops the mission section.
    BufferPack_G damaged;
    // Builds a save with a single section by hand: a section has to be begun, written and
    // compacted before the buffer is packed. The hub index 5 cannot match, as the list holds one
    // hub by now.
    damaged.Reset();
    damaged.BeginSection("MISSION_INFOS");
    damaged.WriteU32(1);
    damaged.WriteU32(5);
    damaged.CompactSection();
    damaged.Pack();
    gSaveMessages.clear();
    ASSERT_TRUE(SaveSections::RestoreGame(damaged, *module));
    ASSERT_EQ(gSaveMessages.size(), 1u);
    EXPECT_EQ(gSaveMessages[0].rfind("Nb de mission differents dans la sauvegarde", 0), 0u) << gSaveMessages[0];
    BufferPack_G empty;
    // A buffer with no packed data is the one case here in which RestoreGame returns false; the
    // mismatches above still return true.
    EXPECT_FALSE(SaveSections::RestoreGame(empty, *module)) << "nothing packed";
}

TEST_F(SaveSectionsTest, TheWorldSectionsJoinTheEmptySaveAfterTheWorldScriptsAndRestartsReadIt)
{
    ASSERT_TRUE(console.Run("InitEmptySave"));
    // Changed after the empty save was made, so the restart at the end has something to undo: 999
    // must become 0.
    module->commands.yurnBalance = 999;
    // The first read-back succeeds and the second is refused, so the sections are checked after a
    // single pass. Both the normal save and the empty one must hold them.
    ASSERT_TRUE(State().ReadBackSave());
    EXPECT_FALSE(State().ReadBackSave()) << "once per run";
    for (BufferPack_G* packed : {&State().saveBuffer, &State().emptySave}) {
        BufferPack_G check = *packed;
        ASSERT_TRUE(check.Unpack(BufferPack_G::kExactSize, false));
        for (const char* section : {"SAVESTRUCT_INFOS", "TUTORIAL", "HUB_INFOS", "VISTAPOINT_INFOS",
                                    "EDITEDRACE_INFOS", "MISSION_INFOS", "TRAFFIC_INFOS", "VEHICLES_LIVERIES_INFOS",
                                    "PILOT_LIVERIES_INFOS"})
            EXPECT_TRUE(check.FindSection(section)) << section;
    }
    // The world is started before the restart command, as the test name's order asks.
    module->StartWorld(MakeGame("TRACK").GetHandle());
    ASSERT_TRUE(console.Run("RestartFromEmptySave"));
    EXPECT_EQ(module->commands.yurnBalance, 0) << "a new career's balance";
}

// The save fuzz target's seed is a new career's store; with RIDGE_WRITE_SEEDS set to the seeds
// folder the test writes it.
TEST_F(SaveSectionsTest, TheCommittedSaveSeedIsANewCareersStore)
{
    BufferPack_G buffer;
    SaveSections::StoreGame(buffer, *module);
    const char* writeRoot = std::getenv("RIDGE_WRITE_SEEDS");
    // Without the variable, the path is taken relative to the test data folder and the file is
    // only read.
    const std::string root = writeRoot != nullptr ? writeRoot : TestDataDir() + "/../fuzz/seeds";
    const std::string path = root + "/SaveSections_fuzz/new_career";
    if (writeRoot != nullptr) {
        std::filesystem::create_directories(root + "/SaveSections_fuzz");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(buffer.Packed().data()),
                   static_cast<std::streamsize>(buffer.Packed().size()));
        // A writing run ends here without comparing, since the file would only be checked against
        // the bytes just written.
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // A missing file gives an empty vector, so the comparison fails and prints the path. Any
    // change to the bytes of a new career's store fails here as well, until the seed is written
    // again.
    const std::vector<uint8_t> committed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(committed, buffer.Packed()) << path;
}

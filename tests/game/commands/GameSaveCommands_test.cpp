/*
 * Drives the commands for saves, login texts, vehicle choice, sound curves and play state by their
 * console lines, then checks the fields, queues and posted lines they change. The fixture fills
 * the module's catalogue with three vehicles whose positions 0 to 2 serve as their numbers in the
 * vehicle tests. Commands that act on player 0 need MakePlayerZero first, and several tests run
 * them once before that to check the case without a player. The hub list is static and outlives a
 * test, so the fixture empties it before and after. The race check at the end calls its host
 * directly instead of the console.
 */
#include "game/commands/GameSaveCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Log_Z.h"
#include "game/career/CareerClasses.h"
#include "game/career/HubInfo.h"
#include "game/ai/RaceStatusHost.h"
#include "game/items/MissionInfo.h"
#include "game/level/MissionManager_G.h"
#include "game/player/PlayerAgents.h"
#include "tests/support/LevelAgentFixture.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The hook is a plain function without a context argument, so its results have to live in globals.
// A test must reset the counter before relying on it.
int gVehicleMessageBoxes = 0;
std::string gVehicleMessageText;

// Stands in for the message box: it counts the call, keeps the third argument and returns 0
// without waiting for anyone.
int CountVehicleMessageBox(uint32_t, const char*, const char* text)
{
    ++gVehicleMessageBoxes;
    gVehicleMessageText = text;
    return 0;
}

class SaveCommandTest : public LevelAgentFixture {
protected:
    SaveCommandTest()
    {
        HubInfo::List().clear();
        for (const char* name : {"Dune Runner X", "Mud Hog 4", "Road King S"}) {
            VehiclesDataMgr_G::Entry entry;
            std::snprintf(entry.pictureName, sizeof(entry.pictureName), "%s", name);
            // The size is read before push_back, so it equals the index the entry is about to get.
            entry.infoNumberA = static_cast<int32_t>(module->vehicles.entries.size());
            entry.vehicleClass = VehiclesDataMgr_G::kDefaultCategory;
            entry.roadKind = VehiclesDataMgr_G::kAnyClass;
            module->vehicles.entries.push_back(entry);
        }
        // Entry 1 is made the odd one out in both category and road kind, so "SUV OFF 1" can find
        // it and "SUV ROAD 1" cannot.
        module->vehicles.entries[1].vehicleClass = 4;
        module->vehicles.entries[1].roadKind = 0;
    }
    ~SaveCommandTest() override
    {
        HubInfo::List().clear();
        module->vehicles.entries.clear();
    }

    // Creates the game, adds one player and returns it as player 0. Callers check the pointer
    // before using it.
    Player_G* MakePlayerZero()
    {
        Game_Z& game = MakeLogicGame("WONE", "");
        AddPlayer(game, {0.0f, 0.0f, 0.0f});
        return Get<Player_G>(game.GetPlayer(0));
    }
};

} // namespace

TEST_F(SaveCommandTest, SaveGameDataTwiceQueuesOneRequest)
{
    ASSERT_TRUE(console.Run("SaveGameData"));
    ASSERT_TRUE(console.Run("SaveGameData"));
    // The second request is dropped because the same one is still waiting in the queue.
    ASSERT_EQ(manipulator->SaveQueue().GetCount(), 1u);
    EXPECT_EQ(manipulator->SaveQueue()[0], LevelManipulator_G::kSaveProgress);
    classes->SetBigFileWrite(true);
    EXPECT_FALSE(console.Run("SaveGameData")) << "no saves while big files are built";
    classes->SetBigFileWrite(false);
}

TEST_F(SaveCommandTest, LoginTextsNeedExactlyTwoWordsAndTheSecretStaysOutOfTheHistory)
{
    const GameCommandState& state = module->commands;
    ASSERT_TRUE(console.Run("SetLoginPassword rider hushword7"));
    EXPECT_STREQ(state.loginName, "rider");
    EXPECT_STREQ(state.loginSecret, "hushword7");
    EXPECT_FALSE(console.Run("SetLoginPassword other"));
    EXPECT_FALSE(console.Run("SetLoginPassword a b c"));
    // Two words, but the second has 34 characters and is refused for its length. The name must
    // stay as it was, so the line has to be checked in full before either text is stored.
    EXPECT_FALSE(console.Run("SetLoginPassword name 0123456789012345678901234567890123"));
    EXPECT_STREQ(state.loginName, "rider") << "refused lines keep the stored texts";
    EXPECT_STREQ(state.loginSecret, "hushword7");
    EXPECT_TRUE(console->IsSecretLine("SetLoginPassword rider hushword7")) << "traces keep only the command word";
    // The history can be null, and strstr must not be called with that, hence the test before the
    // search.
    const char* history = console->History();
    EXPECT_TRUE(history == nullptr || std::strstr(history, "hushword7") == nullptr);
}

TEST_F(SaveCommandTest, EmptySaveIsPackedAndSurvivesItsRoundTrip)
{
    ASSERT_TRUE(console.Run("PackUnPackSaveBuffer")) << "nothing packed yet";
    ASSERT_TRUE(console.Run("InitEmptySave"));
    BufferPack_G buffer = module->GetGameMgr().saveBuffer;
    EXPECT_FALSE(buffer.HasWork()) << "the work buffer is freed";
    EXPECT_TRUE(console.Run("PackUnPackSaveBuffer"));
    // The work buffer was freed after packing, so the sections can be searched only once the data
    // is unpacked again.
    ASSERT_TRUE(buffer.Unpack(BufferPack_G::kExactSize, false));
    for (const char* section : {"SAVESTRUCT_INFOS", "VEHICLES_INFOS", "INPUT", "TUTORIAL"})
        EXPECT_TRUE(buffer.FindSection(section)) << section;
    EXPECT_FALSE(buffer.FindSection("HUB_INFOS")) << "the world's sections come after its scripts";
}

// The restart queues four teleport lines, which are read here and not run. The saved hub selects
// an entry of the list, while the line carries that entry's number: -4 reads as entry 0, whose
// number is 3, hence "StartHubHUD 3".
TEST_F(SaveCommandTest, RestartFromEmptySaveGoesToTheSavedHubAndFadesInThere)
{
    HubInfo hub;
    hub.number = 3;
    HubInfo::List().push_back(hub);
    module->StartWorld(MakeGame("TRACK").GetHandle());
    module->GetGameMgr().savedHub = -4;
    ASSERT_TRUE(console.Run("RestartFromEmptySave"));
    ASSERT_EQ(manipulator->GetTeleportLineCount(), 4);
    EXPECT_STREQ(manipulator->GetTeleportLine(1), "StartHubHUD 3") << "a negative hub reads as hub 0";
    EXPECT_STREQ(manipulator->GetTeleportLine(3), "StartFadeFromBlack 0");
}

TEST_F(SaveCommandTest, LoadResetsEveryWorldReactivatesItsGameAndReadsTheProfile)
{
    Game_Z& game = MakeLogicGame("WONE", "");
    Activate(game);
    auto* missions = Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission));
    // The mission manager is attached to the world so that the reset, which goes through the
    // world's manipulators, reaches it. Its busy value of 1 is the mark that must be gone
    // afterwards.
    Get<World_Z>(game.GetWorld())->AddManipulator(missions->GetHandle());
    missions->busy = 1;
    ASSERT_TRUE(console.Run("Load"));
    EXPECT_TRUE(game.IsActive());
    EXPECT_EQ(missions->busy, 0) << "the world's manipulators start over";
    EXPECT_EQ(Get<MemoryCardManager_C>(module->GetGameManager(GameManagerSlot::MemoryCard))->profileLoads, 1);
}

TEST_F(SaveCommandTest, PlayerParametersStartAt3000WithoutPlayerZero)
{
    ASSERT_TRUE(console.Run("PlayerPP 5 1.5"));
    // The posted number is the base plus the first argument: 3000 + 5 without a player, and 4000 +
    // 2 below once the player has a base of its own. The value is written with six decimals.
    EXPECT_EQ(CountPosted("PP 3005 1.500000"), 1);
    Player_G* player = MakePlayerZero();
    ASSERT_NE(player, nullptr);
    player->parameterBase = 4000;
    ASSERT_TRUE(console.Run("PlayerPP 2 -1"));
    EXPECT_EQ(CountPosted("PP 4002 -1.000000"), 1);
}

TEST_F(SaveCommandTest, VehicleStepsNeedPlayerZeroAndWrapWithinTheCatalogue)
{
    EXPECT_FALSE(console.Run("SwitchToNextVehicle"));
    EXPECT_FALSE(console.Run("SwitchToPreviousVehicle"));
    Player_G* player = MakePlayerZero();
    ASSERT_NE(player, nullptr);
    // With three vehicles, 2 is the last. The next step wraps to 0, and the step back from 0 wraps
    // to 2.
    player->vehicleChoice = 2;
    ASSERT_TRUE(console.Run("SwitchToNextVehicle"));
    EXPECT_EQ(player->vehicleChoice, 0);
    ASSERT_TRUE(console.Run("SwitchToPreviousVehicle"));
    EXPECT_EQ(player->vehicleChoice, 2);
}

TEST_F(SaveCommandTest, SwitchToVehicleFindsCategoryClassAndNumberAndReportsUnknownCategories)
{
    Player_G* player = MakePlayerZero();
    ASSERT_NE(player, nullptr);
    // Installed after the last ASSERT of this test. An ASSERT that fails returns at once and would
    // skip the line that puts the previous hook back.
    const MessageBoxHook previous = SetMessageBoxHook(&CountVehicleMessageBox);
    gVehicleMessageBoxes = 0;
    EXPECT_TRUE(console.Run("SwitchToVehicle SUV OFF 1"));
    EXPECT_EQ(player->vehicleChoice, 1);
    EXPECT_FALSE(console.Run("SwitchToVehicle SUV ROAD 1"));
    EXPECT_TRUE(console.Run("SwitchToVehicle NONE ALL 2"));
    EXPECT_EQ(gVehicleMessageBoxes, 0);
    // An unknown category is reported in one message box but does not stop the search. The number
    // 0.4 comes out as 0, so entry 0 is chosen.
    EXPECT_TRUE(console.Run("SwitchToVehicle BLIMP ALL 0.4")) << "an unknown word reads as category 2";
    EXPECT_EQ(player->vehicleChoice, 0);
    EXPECT_EQ(gVehicleMessageBoxes, 1);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(gVehicleMessageText.rfind("Type Inconnu BLIMP", 0), 0u) << gVehicleMessageText;
    EXPECT_FALSE(console.Run("SwitchToVehicle SUV OFF"));
    SetMessageBoxHook(previous);
}

TEST_F(SaveCommandTest, StartVehicleMatchesTheLeadingCharactersOfTheDisplayNameWords)
{
    struct Case {
        const char* line;
        bool found;
        int32_t start;
    };
    // The cases fit a match, ignoring case, on two characters of the first word and one of each
    // other word. "mud hat 4x4" finds Mud Hog 4 by "mu", "h" and "4", whereas "M H 4" has too
    // short a first word and "du ru y" fails on its last letter. A line that finds nothing keeps
    // the earlier start vehicle, so the last three rows still show 2.
    const Case cases[] = {
        {"StartVehicle mud hat 4x4", true, 1}, {"StartVehicle ROx Kx Sx", true, 2}, {"StartVehicle D R", false, 2},
        {"StartVehicle M H 4", false, 2},      {"StartVehicle du ru y", false, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(console.Run(c.line), c.found) << c.line;
        EXPECT_EQ(module->vehicles.startVehicle, c.start) << c.line;
    }
}

TEST_F(SaveCommandTest, ResettingTheBaseMeshLiveryClearsTheLiveryItsRequestAndItsPendingMark)
{
    EXPECT_TRUE(console.Run("ResetBaseMeshLiveryID")) << "no player: nothing to clear";
    Player_G* player = MakePlayerZero();
    auto* vehicle = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    // The command reaches the vehicle through player 0, so the handle must be set before it runs.
    player->vehicle = vehicle->GetHandle();
    // All three fields start away from their reset values. The applied livery goes back to -1, the
    // other two to 0.
    vehicle->bodyLivery.applied = 3;
    vehicle->bodyLivery.requested = 2;
    vehicle->bodyLivery.force = 1;
    EXPECT_TRUE(console.Run("ResetBaseMeshLiveryID"));
    EXPECT_EQ(vehicle->bodyLivery.applied, -1);
    EXPECT_EQ(vehicle->bodyLivery.requested, 0);
    EXPECT_EQ(vehicle->bodyLivery.force, 0);
}

TEST_F(SaveCommandTest, VehicleObjectCommandsFailWithoutAVehicle)
{
    for (const char* line : {"StopPlayerAnimation 0", "UpdateSoundParameters"})
        EXPECT_FALSE(console.Run(line)) << line;
    // The missing argument is what gets refused here; with -1 the line is accepted even though
    // there is no vehicle.
    EXPECT_FALSE(console.Run("ForceMeshIA"));
    EXPECT_TRUE(console.Run("ForceMeshIA -1"));
    EXPECT_TRUE(console.Run("TestRagDOLL"));
    auto* layer = Get<InGamePlayer_G>(classes->NewObjectAutoName("InGamePlayer_G"));
    module->SetPlayerLayer(layer->GetHandle());
    ASSERT_TRUE(console.Run("ChangeDebugInGamePlayer"));
    EXPECT_EQ(layer->debug, 1);
    // A limit above the maximum is accepted and cut to 4 instead of being refused.
    EXPECT_TRUE(console.Run("SetPlayerCountLimit 9"));
    EXPECT_EQ(module->commands.playerCountLimit, 4);
}

TEST_F(SaveCommandTest, UpdateSoundParametersRebuildsTheFirstVehiclesEngineCurves)
{
    auto* vehicle = Get<MVehicle_G>(classes->NewObjectAutoName("MVehicle_G"));
    // No player is created in this test: being added to the world is enough for the command to
    // find the vehicle. It is taken out again at the end.
    vehicle->AddToWorld(Handle_Z());
    vehicle->params[635] = 1000.0f;
    vehicle->params[636] = 2000.0f;
    vehicle->params[648] = 1.0f;
    // The 5.0 values are marks at the first and the last point checked, and a rebuild must
    // overwrite both.
    vehicle->engineCurves[0].volume[0] = 5.0f;
    vehicle->engineCurves[0].pitch[14] = 5.0f;
    EXPECT_TRUE(console.Run("UpdateSoundParameters"));
    EXPECT_FLOAT_EQ(vehicle->engineCurves[0].volume[0], 1.0f);
    // The result fits fifteen equal steps from parameter 635 to 636: 1000 + 14 * 1000 / 15 is
    // about 1933.3, and divided by 1000 that gives about 1.933.
    EXPECT_FLOAT_EQ(vehicle->engineCurves[0].pitch[14], 1.0f + 14.0f / 15.0f);
    vehicle->RemoveFromWorld();
}

TEST_F(SaveCommandTest, KillPlayerSpendsAThousandAndRestoresTheCurrentValue)
{
    GameCommandState& state = module->commands;
    state.lifeCounter = 2500;
    state.lifeStart = 3.0f;
    state.lifeCurrent = 0.5f;
    ASSERT_TRUE(console.Run("KillPlayer"));
    // One call takes 1000 from the counter, 2500 to 1500, and sets the current value back to the
    // start value of 3.
    EXPECT_EQ(state.lifeCounter, 1500);
    EXPECT_FLOAT_EQ(state.lifeCurrent, 3.0f);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int. The
    // counter starts 10 above it, so taking off 1000 would overflow and has to stop at the limit.
    state.lifeCounter = -2147483647 - 1 + 10;
    ASSERT_TRUE(console.Run("KillPlayer"));
    EXPECT_EQ(state.lifeCounter, -2147483647 - 1) << "the counter saturates instead of wrapping";
}

TEST_F(SaveCommandTest, InitGameMgrResetsThePlayFieldsAndLeavesTheOptions)
{
    // A reference, so the checks below see what the command writes into the module's own record.
    GameMgr_G& record = module->GetGameMgr();
    record.playFlag = 0;
    record.playWord = 9;
    record.playValues[1] = 4;
    record.SetVolume(0, 0.25f);
    record.SetMusicVolume(3);
    ASSERT_TRUE(console.Run("InitGameMgr"));
    EXPECT_EQ(record.playFlag, 1);
    EXPECT_EQ(record.playWord, 0);
    EXPECT_EQ(record.playValues[0], 0);
    // The middle value resets to -1, unlike its neighbours, which reset to 0.
    EXPECT_EQ(record.playValues[1], -1);
    EXPECT_EQ(record.playValues[2], 0);
    EXPECT_FLOAT_EQ(record.GetVolumeFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(record.GetVolumeFactor(1), 1.0f);
    EXPECT_EQ(record.GetMusicVolume(), 3) << "the options stay";
}

TEST_F(SaveCommandTest, RaceVehicleCheckTakesPlayerZerosCatalogueChoice)
{
    // The fixture leaves the mesh keys unset, so each entry gets one here, made from its picture
    // name.
    for (size_t i = 0; i < module->vehicles.entries.size(); ++i)
        module->vehicles.entries[i].meshKey = NameKeyOf(module->vehicles.entries[i].pictureName);
    RaceStatusHost& host = *module->raceStatusHost;
    MissionInfo race;
    race.forbiddenVehicles.Add(1);
    race.furtherVehicles.Add(2);
    EXPECT_FALSE(host.PlayerVehicleAllowed(race, false)) << "no player 0";
    Player_G* player = MakePlayerZero();
    ASSERT_NE(player, nullptr);
    struct Case {
        int32_t choice;
        bool online;
        bool allowed;
    };
    // Offline, choice 1 is refused as forbidden, while 0 and 2 pass. Online, 2 passes because it
    // is on the further list, but 0 is refused. Choice 7 lies outside the three entries and must
    // be refused rather than used as an index.
    const Case cases[] = {{0, false, true}, {1, false, false}, {2, false, true}, {2, true, true},
                          {0, true, false}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << (c.online ? " online" : " offline"));
        player->vehicleChoice = c.choice;
        EXPECT_EQ(host.PlayerVehicleAllowed(race, c.online), c.allowed);
    }
}

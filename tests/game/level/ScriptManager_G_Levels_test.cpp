/*
 * Runs console command lines against a test module and checks the lines that the module posts in
 * answer, together with the state it keeps. The fixtures declare levels, characters and libraries
 * through Define, a test runs one command, and Posted or PostedFromLoadingStart then returns the
 * queued text. Posted lines are not carried out here, so a test that needs the effect of a queued
 * command runs that command itself. ReleaseConsoleInterp empties the queue between two steps of
 * one test. Level indices follow the order of the AddLevel lines. Settings that outlive a fixture,
 * such as the big file switches, the hub list and the debug flags, are put back in destructors.
 */
#include "engine/io/DataPathCommands.h"
#include "game/module/GameStartup.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/main/GlobalCommands.h"
#include "game/career/CareerClasses.h"
#include "game/career/HubInfo.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/LoadingDraw_C.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/ModuleClasses.h"
#include "game/commands/GameLog.h"
#include "tests/support/LevelFlowFixture.h"

#include <algorithm>

namespace {

class LevelLoadingTest : public LevelFlowFixture {
protected:
    // MENU becomes level 0 and TRACK level 1, and the tests below index Levels() on that basis.
    // The world name of TRACK is given in lower case on purpose, because the expected lines carry
    // it as WTRACK. Only TRACK gets a LOADING library, so MENU has no picture lines to post.
    LevelLoadingTest()
    {
        Define({"SetGameTSCFolder Story", "AddLevel MENU WMENU 0 0", "AddLevel TRACK wtrack 1 3",
                "AddCharacter HERO", "AddMaterialLib TRACK LOAD01 DATAS\\ LOADING"});
    }
};

// Holds 21 lines in posting order. The first eight load the level and bind its logic agent, the
// next eleven exist only because a character was named, and the last two activate the game and end
// the loading. Dropping those eleven gives the ten lines expected for a playable level without a
// character.
const std::vector<std::string> kPlayableWithCharacter = {
    "StartLoadingLevel",
    "BSource GameTsc\\Story\\LoadMissionsTsc.tsc Story",
    "LoadObjectLib GAMEOBJ\\TRACK",
    "OpenBF WORLD\\WTRACK",
    "LoadMap LEVELS\\TRACK\\TRACK",
    "CloseBF",
    "SetGame TRACK 1 CameraAgent_G",
    "SetGameLogicAgent TRACK GameLogicAgent_G",
    "LoadObjectLib GAMEOBJ\\HERO",
    "LoadMaterialLib CHARACTERS\\LIVERY_LIBS\\HERO",
    "LoadObjectLib GAMEOBJ\\IT_PILOT_SKIN",
    "AddGamePlayer TRACK 1 HERO",
    "BSource GameTsc\\Story\\hubinfos.tsc",
    "BSource GameTsc\\Story\\poi.tsc",
    "BSource GameTsc\\Story\\VehiclesUnlock.tsc",
    "DeltaTime",
    "BSource GameTsc\\interface\\InterfacesInfosPacked.tsc interface",
    "DisableConsole off",
    "DeltaTime",
    "ActivateGame TRACK",
    "EndLoadingLevel",
};

TEST_F(LevelLoadingTest, APlayableLevelWithACharacterPostsTheWholeSequenceAfterTheStreamedScripts)
{
    // Both words are in lower case while the declarations use capitals, so this also covers the
    // lookup of level and character without regard to case.
    ASSERT_TRUE(console.Run("PlayLevel track hero"));
    EXPECT_EQ(PostedFromLoadingStart(), kPlayableWithCharacter);
    const std::vector<std::string> all = Posted();
    // The 21 extra lines come before StartLoadingLevel: three for the loading picture at indices 0
    // to 2, then 18 at indices 3 to 20. Since a streamed script posts a BSource line and an
    // EndOfScriptStreamedBigfile line, 18 lines make nine scripts. The total here is 21 + 21 = 42.
    ASSERT_EQ(all.size(), kPlayableWithCharacter.size() + 21);
    // The loading picture's library comes from its own big file first.
    EXPECT_EQ(all[0], "OpenBF DATAS\\LOAD01");
    EXPECT_EQ(all[1], "LoadMaterialLib DATAS\\LOAD01");
    EXPECT_EQ(all[2], "CloseBF");
    EXPECT_EQ(all[3], "BSource GameTsc\\Story\\MuscleLib.tsc");
    EXPECT_EQ(all[4], "EndOfScriptStreamedBigfile GameTsc\\Story\\MuscleLib.tsc");
    EXPECT_EQ(all[20], "EndOfScriptStreamedBigfile GameTsc\\Story\\PilotLib.tsc");
    EXPECT_EQ(module->GetCurrentLevel(), module->Levels()[1]);
    EXPECT_EQ(Level(1)->unlocksApplied, 1);
    // The scripts stay pending because their EndOfScriptStreamedBigfile lines are only queued. A
    // script becomes done when that line is run, not when it is posted.
    EXPECT_TRUE(module->AnyStreamedScriptPending());
    const auto* loading =
        Get<LoadingDraw_C>(module->GetGameManager(GameManagerSlot::LoadingDraw));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->displayFlags[0], 1);
}

// Compares from the loading start only, as the picture and the streamed scripts come ahead of it
// here too. The two hub scripts, the vehicle unlock script and the interface script are absent,
// which ties them to the character and not to the level.
TEST_F(LevelLoadingTest, APlayableLevelWithoutACharacterKeepsTheMissionsScriptAndActivation)
{
    ASSERT_TRUE(console.Run("PlayLevel TRACK"));
    const std::vector<std::string> expected = {
        "StartLoadingLevel", "BSource GameTsc\\Story\\LoadMissionsTsc.tsc Story", "LoadObjectLib GAMEOBJ\\TRACK",
        "OpenBF WORLD\\WTRACK", "LoadMap LEVELS\\TRACK\\TRACK", "CloseBF", "SetGame TRACK 1 CameraAgent_G",
        "SetGameLogicAgent TRACK GameLogicAgent_G", "ActivateGame TRACK", "EndLoadingLevel"};
    EXPECT_EQ(PostedFromLoadingStart(), expected);
}

// HERO is a declared character, yet a menu level drops it without failing the command. The camera
// and logic classes differ from those of a playable level, CameraAgent_Z and MenuLogicAgent_G, and
// the missions script is not read.
TEST_F(LevelLoadingTest, AMenuLevelGetsTheLoadingStartTwiceAndNoCharacterLine)
{
    ASSERT_TRUE(console.Run("PlayLevel menu HERO"));
    const std::vector<std::string> expected = {
        "StartLoadingLevel", "StartLoadingLevel", "LoadObjectLib GAMEOBJ\\MENU", "OpenBF WORLD\\WMENU",
        "LoadMap LEVELS\\MENU\\MENU", "CloseBF", "SetGame MENU 1 CameraAgent_Z",
        "SetGameLogicAgent MENU MenuLogicAgent_G", "ActivateGame MENU", "EndLoadingLevel"};
    // A menu level runs no streamed script either.
    EXPECT_EQ(Posted(), expected);
    EXPECT_EQ(module->GetCurrentLevel(), module->Levels()[0]);
}

// AddStreamLevel changes the command that opens the world file from OpenBF to OpenBFS. The test
// looks for that one line, so it does not depend on the rest of the sequence.
TEST_F(LevelLoadingTest, AStreamedLevelIsOpenedInStreamedFormAndALevelIsFoundByItsGameName)
{
    Define({"AddStreamLevel BIG wbig 0 0"});
    ASSERT_TRUE(console.Run("PlayLevel BIG"));
    const std::vector<std::string> lines = PostedFromLoadingStart();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OpenBFS WORLD\\WBIG"), lines.end());
}

// A playable level is loaded first so that there is a current level to lose. The unknown name
// still counts as a handled command and returns true. The failure shows in the log and in the null
// pending level, while TRACK stays current.
TEST_F(LevelLoadingTest, AnUnknownLevelIsLoggedAndLeavesNoPendingLevel)
{
    ASSERT_TRUE(console.Run("PlayLevel TRACK"));
    ASSERT_TRUE(console.Run("PlayLevel NOWHERE"));
    EXPECT_TRUE(HasLog("Nom de big File inconu NOWHERE"));
    EXPECT_TRUE(module->GetPendingLevel().IsNull());
    EXPECT_EQ(module->GetCurrentLevel(), module->Levels()[1]);
}

// A wrong number of words is refused before anything is posted, which is why the queue must still
// be empty after both calls.
TEST_F(LevelLoadingTest, PlayLevelTakesOneOrTwoWords)
{
    EXPECT_FALSE(console.Run("PlayLevel"));
    EXPECT_FALSE(console.Run("PlayLevel TRACK HERO EXTRA"));
    EXPECT_TRUE(Posted().empty());
}

TEST_F(LevelLoadingTest, EndLoadingAsksForTheLoadMenuAfterAPlayableLevelOnly)
{
    ASSERT_TRUE(console.Run("PlayLevel MENU"));
    // Throws away the lines that PlayLevel queued. Without this the later check for an empty queue
    // would see the loading sequence instead of what EndLoadingLevel posts.
    ReleaseConsoleInterp();
    // The argument is stored as the pending value and the flag goes up to 1. EndLoadingLevel
    // brings the pair back to rest, which is flag 0 and value -1, so -1 means that no loading step
    // is set.
    ASSERT_TRUE(console.Run("StartLoadingLevel 0.25"));
    EXPECT_EQ(module->GetPendingLoadFlag(), 1);
    EXPECT_FLOAT_EQ(module->GetPendingLoadValue(), 0.25f);
    ASSERT_TRUE(console.Run("EndLoadingLevel"));
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(module->GetPendingLoadFlag(), 0);
    EXPECT_FLOAT_EQ(module->GetPendingLoadValue(), -1.0f);

    // Same steps with a playable level as the current one. The kind of the current level decides
    // whether StartLoadMenu is posted, so PlayLevel has to come before EndLoadingLevel.
    ASSERT_TRUE(console.Run("PlayLevel TRACK"));
    ReleaseConsoleInterp();
    ASSERT_TRUE(console.Run("EndLoadingLevel"));
    EXPECT_EQ(Posted(), std::vector<std::string>{"StartLoadMenu"});
}

TEST_F(LevelLoadingTest, TheLoadingStepMovesOnlyWithExactlyOneArgument)
{
    ASSERT_TRUE(console.Run("StartLoadingLevel"));
    EXPECT_FLOAT_EQ(module->GetPendingLoadValue(), -1.0f);
    // The cases share one module and build on each other. The first sets 0.5, the next two have
    // zero and two arguments and must leave that 0.5 alone, and the last shows that the value can
    // still move. A wrong count is ignored, not refused, so Run returns true in each case.
    const struct {
        const char* line;
        float value;
    } cases[] = {{"SetLoadingStep 0.5", 0.5f}, {"SetLoadingStep", 0.5f}, {"SetLoadingStep 0.7 0.9", 0.5f},
                 {"SetLoadingStep 0.75", 0.75f}};
    for (const auto& c : cases) {
        EXPECT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_FLOAT_EQ(module->GetPendingLoadValue(), c.value) << c.line;
    }
}

TEST_F(LevelLoadingTest, StartLoadingWithAKnownLevelShowsItsLoadingPicture)
{
    auto* loading = Get<LoadingDraw_C>(module->GetGameManager(GameManagerSlot::LoadingDraw));
    ASSERT_NE(loading, nullptr);
    // With a value but no level name the picture stays hidden. The second call names the level by
    // its world name, WTRACK, and that raises the display flag. Its value of 0 is a real step and
    // is kept as 0, distinct from the resting -1.
    ASSERT_TRUE(console.Run("StartLoadingLEVEL 0.5"));
    EXPECT_EQ(loading->displayFlags[0], 0);
    ASSERT_TRUE(console.Run("StartLoadingLEVEL 0 WTRACK"));
    EXPECT_EQ(loading->displayFlags[0], 1);
    EXPECT_FLOAT_EQ(module->GetPendingLoadValue(), 0.0f);
    ASSERT_TRUE(console.Run("EndDrawLoadingBitmap"));
    EXPECT_EQ(loading->displayFlags[0], 0);
}

TEST_F(LevelLoadingTest, ThePublicDemoModeQueuesThreeScriptsUnderItsOwnName)
{
    // The fixture's constructor has already queued the scripts of the Story folder, so the new
    // entries are counted from this offset instead of from zero.
    const uint32_t before = module->StreamedScripts().GetCount();
    ASSERT_TRUE(console.Run("SetGameTSCFolder Demo_PublicDemo"));
    EXPECT_EQ(module->GetGameMode(), ScriptManager_G::kModePublicDemo);
    ASSERT_EQ(module->StreamedScripts().GetCount(), before + 3);
    EXPECT_STREQ(module->StreamedScripts()[before].name, "GameTsc\\Demo_PublicDemo\\VehDemoLib.tsc");
    EXPECT_STREQ(module->StreamedScripts()[before + 2].name, "GameTsc\\Demo_PublicDemo\\PilotLib.tsc");
    // With one word, that word is both the folder and the mode. With two, the first is only the
    // folder and the second chooses the mode, so the folder reads back as "Folder" while the mode
    // is the preview one.
    ASSERT_TRUE(console.Run("SetGameTSCFolder Folder demo_preview"));
    EXPECT_EQ(module->GetGameMode(), ScriptManager_G::kModePreview);
    EXPECT_STREQ(module->GetGameTscFolder(), "Folder");
}

TEST_F(LevelFlowFixture, StreamedScriptsRunFromIdleEntriesOnlyAndAreDoneByAnyCaseOfTheirName)
{
    // Each call appends three entries, so folder A holds indices 0 to 2 and folder B holds 3 to 5.
    // Two folders are used so that an entry can be told apart from another with the same file
    // name.
    module->SetGameTscFolder("A", "Demo_PublicDemo");
    module->SetGameTscFolder("B", "Demo_PublicDemo");
    ASSERT_TRUE(console.Run("EndOfScriptStreamedBigfile gametsc\\a\\BONUS1LIB.TSC"));
    EXPECT_EQ(module->StreamedScripts()[1].done, 1);
    // An entry that has not been started does not count as pending. Pending means that its lines
    // were posted and its end line has not been run yet, so five idle entries and one done entry
    // give false.
    EXPECT_FALSE(module->AnyStreamedScriptPending());
    // Entries now idle, done, idle, idle, idle, idle.
    module->RunStreamedScripts(2);
    const std::vector<std::string> expected = {
        "BSource GameTsc\\A\\VehDemoLib.tsc", "EndOfScriptStreamedBigfile GameTsc\\A\\VehDemoLib.tsc",
        "BSource GameTsc\\A\\PilotLib.tsc", "EndOfScriptStreamedBigfile GameTsc\\A\\PilotLib.tsc"};
    // Entry 0 is started, entry 1 is passed over because it is done, and entry 2 is started. Entry
    // 3 in folder B stays idle, as the checks below confirm.
    EXPECT_EQ(Posted(), expected);
    EXPECT_EQ(module->StreamedScripts()[2].pending, 1);
    EXPECT_EQ(module->StreamedScripts()[3].pending, 0);
    EXPECT_TRUE(module->AnyStreamedScriptPending());
    // Running the end line moves entry 2 from pending to done. The two marks are separate fields,
    // so both have to change.
    ASSERT_TRUE(console.Run("EndOfScriptStreamedBigfile GAMETSC\\A\\PILOTLIB.TSC"));
    EXPECT_EQ(module->StreamedScripts()[2].done, 1);
    EXPECT_EQ(module->StreamedScripts()[2].pending, 0);
}

// Adds the data path commands that the build tests need on top of the level commands. The
// destructor puts the big file switches back to their defaults, because a test here runs "EnableBF
// Write" and the setting would otherwise carry over into the next test.
class BuildModeTest : public LevelFlowFixture {
protected:
    BuildModeTest() { RegisterDataPathCommands(*console); }
    ~BuildModeTest() override { GetBigFileSwitches() = BigFileSwitches{}; }
};

// The first number after the world name decides which levels are built. TRACK and HILL have 1 and
// appear in the list, while MENU and SIDE have 0 and do not. The build sequence binds no logic
// agent and activates no game. It writes the files, removes the game again and checks the handles
// before going on.
TEST_F(BuildModeTest, MakeAllBFPostsTheBuildLinesOfEveryCareerLevel)
{
    // Streamed scripts are not run while building.
    Define({"SetGameTSCFolder Story", "AddLevel MENU WMENU 0 0", "AddLevel TRACK WTRACK 1 0", "AddLevel SIDE WSIDE 0 0",
            "AddLevel HILL WHILL 1 0", "AddMaterialLib TRACK LOAD01 DATAS\\ LOADING",
            "AddMaterialLib TRACK TEX02 LIBS\\ TEXTURES 4", "EnableBF Write"});
    ASSERT_TRUE(console.Run("MakeAllBF NOPERSO WTRACK"));
    // TRACK has two material libraries, and each gets its own OpenBF, load, CloseBF and
    // CheckHandles group. The big file is opened under DATAS for both, but TEX02 is read from
    // LIBS, the path in its own declaration. HILL has no library, so its CheckHandles is followed
    // directly by EndLoadingLevel.
    const std::vector<std::string> expected = {
        "deltatime",
        "StartLoadingLevel", "BSource GameTsc\\Story\\LoadMissionsTsc.tsc Story", "LoadObjectLib GAMEOBJ\\TRACK", "OpenBF WORLD\\WTRACK", "LoadMap LEVELS\\TRACK\\TRACK",
        "CloseBF", "SetGame TRACK 1 CameraAgent_G", "MakeRTCBF WTRACK", "RemoveGame TRACK", "CheckHandles",
        "OpenBF DATAS\\LOAD01", "LoadMaterialLib DATAS\\LOAD01", "CloseBF", "CheckHandles",
        "OpenBF DATAS\\TEX02", "LoadMaterialLib LIBS\\TEX02", "CloseBF", "CheckHandles", "EndLoadingLevel",
        "StartLoadingLevel", "BSource GameTsc\\Story\\LoadMissionsTsc.tsc Story", "LoadObjectLib GAMEOBJ\\HILL", "OpenBF WORLD\\WHILL", "LoadMap LEVELS\\HILL\\HILL",
        "CloseBF", "SetGame HILL 1 CameraAgent_G", "MakeRTCBF WHILL", "RemoveGame HILL", "CheckHandles",
        "EndLoadingLevel",
        "deltatime", "exit"};
    EXPECT_EQ(Posted(), expected);
    EXPECT_TRUE(console->IsSymbolSet("MAKE_ALL_LEVELS_BIG_FILE"));
    // The position ends on 3, the list index of HILL, which is the last level built.
    EXPECT_EQ(module->GetBuildPosition(), 3);
}

// A bare MakeAllBF queues the pass two times, and each pass carries its own exit line. Counting
// two marker lines is enough to show this without listing both sequences.
TEST_F(BuildModeTest, MakeAllBFWithoutWordsMakesThePassTwice)
{
    Define({"AddLevel MENU WMENU 0 0", "AddLevel TRACK WTRACK 1 0", "EnableBF Write"});
    ASSERT_TRUE(console.Run("MakeAllBF"));
    const std::vector<std::string> lines = Posted();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "MakeRTCBF WTRACK"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "exit"), 2);
}

// Records the cut-scene lines that the build runs at once.
std::vector<std::string> gForced;
// RegisterCommand takes a plain function pointer, which can carry no captured state, so the lines
// go into a list at namespace scope. The list outlives a test and must be cleared before use.
bool CmdRecordForce()
{
    gForced.push_back(TestConsole::CurrentLine());
    return true;
}

TEST_F(BuildModeTest, SharedCutScenesAreWrittenOncePerBuild)
{
    gForced.clear();
    // Puts the recorder in place of the real writing, so the test sees the text of the ForceBF
    // lines and no file is made. These lines are run at once and are not posted, which is why
    // Posted() is not used here.
    console->RegisterCommand("ForceBF", &*console, &CmdRecordForce);
    Define({"AddLevel MENU WMENU 0 0", "AddLevel TRACK WTRACK 1 0", "AddLevel HILL WHILL 1 0",
            "AddRTC ALL RTC\\INTRO.TRTC", "AddRTC HILL RTC\\HILLCAM.TRTC"});
    // MakeAllBF normally sets this symbol. The test runs MakeRTCBF directly, so it has to set the
    // symbol itself to count as a full build.
    ASSERT_TRUE(console->SetSymbol("MAKE_ALL_LEVELS_BIG_FILE"));
    ASSERT_TRUE(console.Run("MakeRTCBF WTRACK"));
    ASSERT_TRUE(console.Run("MakeRTCBF WHILL"));
    // INTRO is listed under ALL, so the build of WTRACK writes it and sets SHARED_RTC_DONE. The
    // build of WHILL then writes only its own HILLCAM. The names come from the declared path:
    // RTC\INTRO.TRTC gives the target RTC\INTRO and the source RTC\INTRO_RTC.TRTC.
    const std::vector<std::string> expected = {"ForceBF RTC\\INTRO StreamAgent_Z RTC\\INTRO_RTC.TRTC",
                                               "ForceBF RTC\\HILLCAM StreamAgent_Z RTC\\HILLCAM_RTC.TRTC"};
    EXPECT_EQ(gForced, expected);
    EXPECT_TRUE(console->IsSymbolSet("SHARED_RTC_DONE"));
}

// The module posts some names in a spelling that differs from the registered one. Should the
// lookup ever become case-sensitive, those posted lines would no longer reach a command.
TEST_F(LevelFlowFixture, PostedLinesReachTheirCommandsWhateverTheirCase)
{
    RegisterGlobalCommands(*console);
    RegisterGameCommands(*console);
    const struct {
        const char* posted;
        const char* registered;
    } cases[] = {{"StartLoadingLevel", "StartLoadingLEVEL"}, {"EndLoadingLevel", "EndLoadingLEVEL"},
                 {"AddGamePLayer", "AddGamePlayer"},       {"deltatime", "DeltaTime"},
                 {"BSource", "BSouRCe"},                   {"exit", "eXit"}};
    for (const auto& c : cases) {
        CommandEntry_Z* posted = console->FindCommand(c.posted);
        // This check has to stand beside the comparison below, since two names that are both
        // unknown would give two null pointers and compare as equal.
        EXPECT_NE(posted, nullptr) << c.posted;
        EXPECT_EQ(posted, console->FindCommand(c.registered)) << c.posted;
    }
}

// Fills the queue to its last entry with VOID lines, so the next line is the first that cannot
// fit. PostLine reports this in two ways, by returning false and by logging the text of the line
// that was lost.
TEST_F(LevelFlowFixture, ALineTheFullInterpreterRefusesIsLogged)
{
    ConsoleInterp_Z& interp = GetConsoleInterp();
    for (int i = 0; i < ConsoleInterp_Z::kQueueEntries; ++i)
        ASSERT_TRUE(interp.ExecNextF("VOID %d", i));
    EXPECT_FALSE(module->PostLine("CheckHandles"));
    EXPECT_TRUE(HasLog(">? Level line refused by the interpreter: CheckHandles"));
}

TEST_F(LevelFlowFixture, SetGameLogicAgentBindsANewAgentToTheNamedGame)
{
    Game_Z& game = MakeGame("TRACK");
    // A missing word or an unknown game makes the command fail. An unknown agent class does not:
    // the command returns true and simply binds nothing. LoadMissionData follows the same rule for
    // its game name and its word count.
    const struct {
        const char* line;
        bool result;
    } cases[] = {{"SetGameLogicAgent TRACK GameLogicAgent_G", true}, {"SetGameLogicAgent TRACK", false},
                 {"SetGameLogicAgent NOWHERE GameLogicAgent_G", false}, {"SetGameLogicAgent TRACK NoSuchClass", true},
                 {"LoadMissionData TRACK x", true}, {"LoadMissionData NOWHERE x", false}, {"LoadMissionData TRACK", false}};
    for (const auto& c : cases)
        EXPECT_EQ(console.Run(c.line), c.result) << c.line;
    // Only the first line of the table adds an agent. The count of 1 shows that NoSuchClass left
    // no empty entry behind, although its command returned true.
    ASSERT_EQ(module->Agents().GetCount(), 1u);
    EXPECT_EQ(module->Agents()[0].owner, game.GetHandle());
}

TEST_F(LevelFlowFixture, TheConsolePauseAndTheTrueCommands)
{
    EXPECT_FALSE(console.Run("PauseConsole"));
    // The hold is one bit in the console's flags, raised by "on" and lowered by "no". Without a
    // word the command is refused.
    EXPECT_TRUE(console.Run("PauseConsole on"));
    EXPECT_NE(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    EXPECT_TRUE(console.Run("PauseConsole no"));
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
    // These commands accept their lines with or without words, so only the return value is
    // checked. GAMEStarted is the one whose effect is read afterwards, through gameStarted.
    for (const char* line : {"VOID a b", "LoadMap LEVELS\\A\\A", "GetMemoryStats", "StartLoadMenu", "GAMEStarted",
                             "InitGameMgr", "RemoveAllMaterialLib", "SetLoadingDraw OFF", "SetLoadingDraw"})
        EXPECT_TRUE(console.Run(line)) << line;
    EXPECT_EQ(module->gameStarted, 1);
}

} // namespace

namespace {

TEST_F(LevelFlowFixture, ChangingTheCharacterSwapsItsLibraryAndThePlayer)
{
    Define({"AddLevel MENU WMENU 0 0", "AddLevel TRACK WTRACK 0 0", "AddCharacter HERO", "AddCharacter RIVAL"});
    // Sets the current level directly, without PlayLevel, so the queue holds nothing but the lines
    // of the character change. Those lines take their game name, TRACK, from this level.
    module->SetCurrentLevel(module->Levels()[1]);
    module->ChangePlayerCharacter("RIVAL", "_02");
    // No character library is loaded, so none is removed and the chosen one is read.
    const std::vector<std::string> expected = {
        "RemoveGamePlayer TRACK 1", "OpenBF DATAS\\RIVAL",    "LoadObjectLib GAMEOBJ\\RIVAL", "CloseBF",
        "AddGamePLayer TRACK 1 RIVAL", "ActivateGamePlayer TRACK 1", "ChangeStartBase"};
    EXPECT_EQ(Posted(), expected);
    EXPECT_STREQ(module->GetStartBase(), "_02");
    ReleaseConsoleInterp();
    // An unknown character is reported and none is loaded.
    module->SwapObjectLib(module->FindCharacter("NOBODY"));
    EXPECT_TRUE(Posted().empty());
    EXPECT_TRUE(HasLog("Unknown perso : NOBODY"));
}

// The objects are registered in the order in which they were made, and each starts with the value
// 0. The two handles are compared by position, so a change of order would show as a failure.
TEST_F(LevelFlowFixture, CloneClassDoneRegistersEveryCollectibleForTheSave)
{
    const Handle_Z first = classes->NewObjectAutoName("IT_COLLECT_G");
    const Handle_Z second = classes->NewObjectAutoName("IT_COLLECT_G");
    ASSERT_TRUE(console.Run("CLONEClassDone"));
    const auto* cards = Get<MemoryCardManager_C>(module->GetGameManager(GameManagerSlot::MemoryCard));
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(cards->collectibles.GetCount(), 2u);
    EXPECT_EQ(cards->collectibles[0].handle, first);
    EXPECT_EQ(cards->collectibles[1].handle, second);
    EXPECT_EQ(cards->collectibles[1].value, 0);
}

} // namespace

namespace {

/// Two levels and two hubs, with the interface layers and the level manipulator the hub arrival
/// and auto-completion reach.
class HubAndCompletionTest : public LevelFlowFixture {
protected:
    HubAndCompletionTest()
    {
        Define({"AddLevel MENU WMENU 0 0", "AddLevel TRACK WTRACK 1 0"});
        // The hub list is static and shared by the whole program, so it is filled here and emptied
        // in the destructor. Two entries make 0 and 1 the valid indices.
        HubInfo::List().resize(2);
        HubInfo::List()[0].number = 1;
        HubInfo::List()[1].number = 2;
        front = Get<FrontGlobalInGameData_G>(classes->NewObjectAutoName("FrontGlobalInGameData_G"));
        player = Get<InGamePlayer_G>(classes->NewObjectAutoName("InGamePlayer_G"));
        levelManipulator = FindLevelManipulator(*module);
        music = Get<MusicManager_G>(module->GetGameManager(GameManagerSlot::Music));
        loading = Get<LoadingDraw_C>(module->GetGameManager(GameManagerSlot::LoadingDraw));
        module->SetGlobalLayers(front->GetHandle(), Handle_Z());
        module->SetPlayerLayer(player->GetHandle());
    }
    // Both the hub list and gData outlive the fixture. Leaving them changed would make later tests
    // depend on the order in which they run.
    ~HubAndCompletionTest() override
    {
        HubInfo::List().clear();
        gData.debugFlags[0] = savedDebugFlags;
    }

    // A default member initializer runs before the constructor's body, so this holds the flags as
    // they were before the fixture ran a command.
    const uint32_t savedDebugFlags = gData.debugFlags[0];
    FrontGlobalInGameData_G* front = nullptr;
    InGamePlayer_G* player = nullptr;
    LevelManipulator_G* levelManipulator = nullptr;
    MusicManager_G* music = nullptr;
    LoadingDraw_C* loading = nullptr;
};

TEST_F(HubAndCompletionTest, HubArrivalOpensTheHubPageEndsTheTeleportAndComesBackFromBlack)
{
    ASSERT_NE(music, nullptr);
    ASSERT_NE(loading, nullptr);
    // Adding 0.5 and cutting toward zero fits the table: 0.6 gives 1.1 and so hub 1, while -0.7
    // gives -0.2 and so hub 0. The value 2 lies past the two hubs and gives -1, the same as no
    // argument. The page opens in each case.
    const struct {
        const char* line;
        int32_t hub;
    } cases[] = {{"StartHubHUD 0.6", 1}, {"StartHubHUD -0.7", 0}, {"StartHubHUD 2", -1}, {"StartHubHUD", -1}};
    for (const auto& c : cases) {
        // The state is set up again for each case. The case before has already ended the teleport
        // and hidden the picture, so without this the later cases would pass even if the command
        // did nothing.
        levelManipulator->teleportState = 3;
        music->flags = MusicManager_G::kFlagFade | MusicManager_G::kFlagLevelLoading;
        music->volume = 0.2f;
        music->currentTrack = 4;
        loading->StartPicture();
        front->fadeState = BaseInGameDatas_G::kNoFade;
        EXPECT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_EQ(player->hubPageState, 2) << c.line;
        EXPECT_EQ(player->hubPageHub, c.hub) << c.line;
        EXPECT_EQ(levelManipulator->teleportState, 0) << c.line;
        // Both music flags were set above, and only the fade one may be cleared. The level loading
        // flag belongs to another step and has to survive.
        EXPECT_EQ(music->flags, MusicManager_G::kFlagLevelLoading) << c.line;
        EXPECT_FLOAT_EQ(music->volume, 1.0f) << c.line;
        EXPECT_EQ(music->currentTrack, -1) << c.line;
        EXPECT_FLOAT_EQ(module->GetGameMgr().GetVolumeFactor(0), 1.0f) << c.line;
        EXPECT_EQ(loading->displayFlags[0], 0) << c.line;
        EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingFromBlack) << c.line;
        EXPECT_FLOAT_EQ(front->fadeDuration, 0.0f) << c.line;
    }
}

TEST_F(HubAndCompletionTest, AutoCompletionMarksTheCareerUpToALevelAndAlwaysSkipsMovies)
{
    // The level may be named by its world or its game name, and both give index 1. ONLY also
    // stores that index in the level agent. NOWHERE gives -1 as the done level, but onlyLevel
    // still reads the 1 set by the line before it, so the order of these cases matters.
    const struct {
        const char* line;
        int32_t doneLevel;
        int32_t onlyLevel;
    } cases[] = {{"SetAutoCompletion", -1, -1},
                 {"SetAutoCompletion wtrack", 1, -1},
                 {"SetAutoCompletion TRACK ONLY", 1, 1},
                 {"SetAutoCompletion NOWHERE ONLY", -1, 1}};
    auto* agent = Get<LevelAgent_G>(module->GetLevelAgent());
    ASSERT_NE(agent, nullptr);
    for (const auto& c : cases) {
        // Clears the skip bit and the layer's mark so that each case has to set them itself. The
        // queue is released for the same reason, as DisplayFPS must be posted once per command.
        gData.debugFlags[0] &= ~kDebugFlagSkipMovie;
        front->autoCompletion = 0;
        ReleaseConsoleInterp();
        EXPECT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_EQ(module->GetProgressDoneLevel(), c.doneLevel) << c.line;
        EXPECT_EQ(agent->onlyLevel, c.onlyLevel) << c.line;
        EXPECT_NE(gData.debugFlags[0] & kDebugFlagSkipMovie, 0u) << c.line;
        EXPECT_EQ(front->autoCompletion, 1) << c.line;
        EXPECT_EQ(Posted(), std::vector<std::string>{"DisplayFPS on"}) << c.line;
        // The table is refilled with the identity, entry i holding i and i with flag 0, even when
        // the level name is unknown or absent.
        for (int32_t i = 0; i < ScriptManager_G::kAutoCompletionEntries; ++i) {
            EXPECT_EQ(module->GetAutoCompletionEntry(i).first, i);
            EXPECT_EQ(module->GetAutoCompletionEntry(i).second, i);
            EXPECT_EQ(module->GetAutoCompletionEntry(i).flag, 0);
        }
    }
    EXPECT_TRUE(HasLog("Nom de big File inconu NOWHERE"));
}

TEST_F(HubAndCompletionTest, EndOfParsingReadsTheSaveOnceAndReadiesThePagesOfPlayerZerosLayer)
{
    // Takes away the layer that the fixture installed. The command then returns false and the
    // pages are not ready, yet the save has already been read, so that step does not depend on the
    // layer.
    module->SetPlayerLayer(Handle_Z());
    EXPECT_FALSE(console.Run("EndOfParsingTSC"));
    EXPECT_TRUE(module->GetGameMgr().IsSaveReadBack());
    EXPECT_EQ(module->interfacePagesReady, 0);

    module->SetPlayerLayer(player->GetHandle());
    // Puts something in the lists first, because finding them empty afterwards would otherwise
    // prove nothing.
    for (auto& list : player->pendingLists)
        list.Add(player->GetHandle());
    EXPECT_TRUE(console.Run("EndOfParsingTSC"));
    EXPECT_EQ(module->interfacePagesReady, 1);
    for (const auto& list : player->pendingLists)
        EXPECT_EQ(list.GetCount(), 0u);
    // The save was read back by the first line; no later one reads it again.
    EXPECT_FALSE(module->GetGameMgr().ReadBackSave());
}

} // namespace

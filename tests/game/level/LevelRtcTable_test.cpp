/*
 * Drives a LevelRtcTable against a level that declares two cut-scenes and compares the console
 * lines it queues with exact expected lists. Preloading or playing adds an entry for a declared
 * cut-scene, and later play and shut calls depend on that entry and on whether the console still
 * has lines waiting. ReleaseConsoleInterp therefore separates the steps, so that set-up lines do
 * not mix with those under test. The last test uses the module's own table instead and follows an
 * entry from load to removal through a cut-scene agent.
 */
#include "engine/scene/ConsoleInterp_Z.h"
#include "game/career/LevelData_G.h"
#include "game/level/LevelRtcTable.h"
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ResourcePath.h"
#include "game/cutscene/RtcScriptAgent_G.h"
#include "tests/support/LevelFlowFixture.h"

#include <string>
#include <vector>

namespace {

// Kept at namespace scope because the console command is a plain function with no object to count
// in. It outlives a single test, so the fixture's constructor sets it back to zero.
int gLevelRtcFreeMemRuns = 0;

bool CountLevelRtcFreeMem()
{
    ++gLevelRtcFreeMemRuns;
    return true;
}

/// Level TRACK (game name from its definition) declaring the cut-scenes INTRO and OUTRO.
class LevelRtcTest : public LevelFlowFixture {
protected:
    LevelRtcTest()
    {
        Define({"AddLevel MENU WMENU 0 0", "AddLevel TRACK wtrack 1 3", "AddRTC TRACK RTC\\INTRO.TRTC",
                "AddRTC TRACK RTC\\OUTRO.TRTC"});
        console->RegisterCommand("PrintFreeMem", &*console, &CountLevelRtcFreeMem);
        gLevelRtcFreeMemRuns = 0;
        // Levels are numbered in definition order from 0: MENU is 0, so 1 picks TRACK.
        level = Level(1);
        game = level->gameName;
    }

    LevelData_G* level = nullptr;
    std::string game;
    LevelRtcTable table;
};

TEST_F(LevelRtcTest, PlayingANeverLoadedCutSceneLoadsItThenPlaysItAndAddsOneEntry)
{
    table.PlayLevelRtcByName(*level, "INTRO", "");
    EXPECT_EQ(gLevelRtcFreeMemRuns, 2);
    // The file must be open before LoadRtc reads from it and closed afterwards, and the play line
    // comes last. An empty father name is written as NONE, so the console line keeps its argument.
    const std::vector<std::string> expected = {
        "OpenBF RTC\\INTRO", "LoadRtc " + game + " RTC\\INTRO RtcScriptAgent_G", "CloseBF",
        "SetRtcFatherDummy NONE", "PlayRtc " + game + " INTRO"};
    EXPECT_EQ(Posted(), expected);
    ASSERT_EQ(table.GetEntries().size(), 1u);
    EXPECT_EQ(table.GetEntries()[0].state, RtcLoadedEntry::kPlayRequested);

    table.PlayLevelRtcByName(*level, "NOTDECLARED", "");
    EXPECT_EQ(table.GetEntries().size(), 1u) << "a name the level does not declare is ignored";
}

TEST_F(LevelRtcTest, APreloadedCutSceneIssuesOnlyTheFatherDummyAndPlayLines)
{
    table.PreloadLevelRtc(*level, "OUTRO");
    // Drops the load lines of the preload, so the list below holds just what the play call adds.
    ReleaseConsoleInterp();
    table.PlayLevelRtcByName(*level, "OUTRO", "DUMMY01");
    const std::vector<std::string> expected = {"SetRtcFatherDummy DUMMY01", "PlayRtc " + game + " OUTRO"};
    EXPECT_EQ(Posted(), expected);
    EXPECT_EQ(table.GetEntries().size(), 1u);

    ReleaseConsoleInterp();
    // This name has 19 characters, so it needs 20 bytes with its terminator. The refusal covers
    // the whole request: the PlayRtc line is held back too.
    table.PlayLevelRtcByName(*level, "OUTRO", "A_FATHER_NAME_OF_20");
    EXPECT_TRUE(Posted().empty()) << "a father dummy longer than its field is refused";
}

TEST_F(LevelRtcTest, ShuttingTwiceIssuesShutRtcOnceAfterACheckOnlyWhileTheInterpreterIsIdle)
{
    table.PreloadLevelRtc(*level, "INTRO");
    ReleaseConsoleInterp();
    table.ShutLevelRtcByName(*level, "INTRO", false);
    table.ShutLevelRtcByName(*level, "INTRO", false);
    // Two shut calls give one ShutRtc line, so the second finds nothing left to shut. The check
    // follows the shut because the console was idle at the first call.
    EXPECT_EQ(Posted(), (std::vector<std::string>{"ShutRtc " + game + " INTRO", "CheckHandles"}));

    table.PreloadLevelRtc(*level, "OUTRO");
    // The console is not released after the preload, so its lines are still waiting here. Even
    // with the last argument true, no asynchronous check may be queued.
    table.ShutLevelRtcByName(*level, "OUTRO", true);
    const std::vector<std::string> posted = Posted();
    EXPECT_EQ(posted.front(), "ShutRtc " + game + " OUTRO") << "lines were waiting: no check queued";
    EXPECT_EQ(std::count(posted.begin(), posted.end(), std::string("AsynchCheckHandles")), 0);
}

TEST_F(LevelRtcTest, NamesAndFoldersUnfitForAConsoleLineIssueNothing)
{
    const struct {
        const char* text;
        bool folder;
        bool safe;
    } cases[] = {{"INTRO", false, true},     {"RTC\\", true, true},      {"", true, true},
                 {"", false, false},         {"A B", false, false},      {"A;Quit", false, false},
                 {"A\"", false, false},      {"..\\X", true, false},     {"/abs", true, false},
                 {"C:\\X", true, false},     {"\\root", true, false}};
    // The same text can pass as a folder and fail as a name: empty is accepted only for the
    // folder. Spaces, semicolons and quotes would split or end a console line, while a parent
    // step, a leading separator or a drive would leave the relative folder.
    for (const auto& c : cases)
        EXPECT_EQ(LevelRtcTable::IsSafeConsoleWord(c.text, c.folder), c.safe) << c.text;

    // The level's own record gets the bad name, so the lookup can match and the refusal has to
    // come from the word check. The zero counter shows that no load was begun either.
    CopyField(level->rtcEntries[0].name, "IN TRO");
    table.PlayLevelRtcByName(*level, "IN TRO", "");
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(gLevelRtcFreeMemRuns, 0);
}

} // namespace

TEST_F(LevelRtcTest, TheGameCutSceneAgentTakesTheRecordOfTheCutSceneLoadedByItsPath)
{
    // "LoadRtc" names the loaded resource by its path, the level record by its short name.
    module->rtcTable.PreloadLevelRtc(*level, "INTRO");
    Game_Z& played = MakeGame("RTCGAME");
    const NameKey_Z path = ResourcePath::KeyOf("DB:>RTC\\INTRO_RTC.TRTC", "");
    auto* cutscene = Get<Rtc_Z>(classes->NewNamedObject(NameKeyOf("Rtc_Z"), path));
    auto* agent = Get<RtcScriptAgent_G>(played.AddRtcAgent(NameKeyOf("RtcScriptAgent_G"), cutscene->GetHandle()));
    ASSERT_NE(agent, nullptr);
    const RtcLoadedEntry* entry = module->rtcTable.FindLoadedRtcEntry(NameKeyOf("INTRO"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(agent->GetLevelRecord(), entry->record);
    EXPECT_EQ(entry->state, RtcLoadedEntry::kInWorld);
    // Leaving the world also drops the table entry, so a later lookup by the same name finds
    // nothing.
    agent->RemoveFromWorld();
    EXPECT_EQ(module->rtcTable.FindLoadedRtcEntry(NameKeyOf("INTRO")), nullptr);
}

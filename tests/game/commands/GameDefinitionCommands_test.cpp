/*
 * Feeds definition lines to the console and checks the module data they build: levels, missions,
 * cut scenes, data entries, menus, languages, championships and music. The fixture defines three
 * levels first, and later lines refer to them by name, so a level must be defined before anything
 * is attached to it. Results are read from the module's containers and often also from the text
 * log, which is built from that same data. Many tables include refused lines, and the counts after
 * them show that such lines added nothing.
 */
#include "engine/play/GameManager_Z.h"
#include "engine/text/TextLanguage.h"
#include "game/career/CareerClasses.h"
#include "game/commands/GameLog.h"
#include "game/level/ModuleClasses.h"
#include "tests/support/LevelFlowFixture.h"

#include <string>

namespace {

class DefinitionTest : public LevelFlowFixture {
protected:
    // MENU, TRACK and HILL take positions 0, 1 and 2 before each test body, so a level added by a
    // test starts at position 3.
    DefinitionTest() { Define({"AddLevel MENU WMENU 0 0", "AddLevel TRACK wtrack 1 2.6", "AddLevel HILL WHILL 0 0"}); }

    // Builds the text anew from the module on each call, so it shows the state at that moment.
    std::string Log() { return GameLogText(*module); }
};

struct LineCase {
    const char* line;
    // What running the line answers. True means the line was accepted, which in some tables
    // includes an unknown level name that adds nothing.
    bool result;
};

TEST_F(DefinitionTest, LevelsKeepTheirNamesKindCareerFlagIndexAndNumber)
{
    ASSERT_EQ(module->Levels().GetCount(), 3u);
    EXPECT_EQ(Level(0)->kind, 1);
    EXPECT_EQ(Level(1)->kind, 0);
    // The world name was given in lower case and is stored in upper case.
    EXPECT_STREQ(Level(1)->worldName, "WTRACK");
    EXPECT_STREQ(Level(1)->gameName, "TRACK");
    EXPECT_EQ(Level(1)->careerFlag, 1);
    EXPECT_EQ(Level(1)->index, 1);
    // The number is rounded, so 2.6 becomes 3.
    EXPECT_EQ(Level(1)->number, 3);
    EXPECT_EQ(Level(2)->careerFlag, 0);
    // The first three lines have too few words, too many words and a world name that is too long.
    // The last two are accepted, which brings the count from 3 to 5.
    const LineCase cases[] = {{"AddLevel A B 1", false},
                              {"AddLevel A B 1 2 3", false},
                              {"AddLevel A WORLDNAMETOOLONG 1 2", false},
                              {"AddStreamLevel BIG WBIG 0 0", true},
                              {"AddLevel HUGE WHUGE 1 1e30", true}};
    for (const LineCase& c : cases)
        EXPECT_EQ(console.Run(c.line), c.result) << c.line;
    ASSERT_EQ(module->Levels().GetCount(), 5u);
    EXPECT_EQ(Level(3)->streamedFlag, 1);
    // A number past the 32-bit range saturates rather than overflowing.
    EXPECT_EQ(Level(4)->careerFlag, 1);
    EXPECT_NE(Log().find("level 1 TRACK world WTRACK kind 0 career 1 streamed 0 number 3"), std::string::npos)
        << Log();
}

TEST_F(DefinitionTest, MissionsTakeTheirGroupNumberPlatformMaskAndParameters)
{
    Define({"AddLevel L1 WL1 0 0"});
    struct MissionCase {
        const char* line;
        bool result;
        int32_t group, number;
        uint32_t mask;
        int32_t first, second;
        const char* name;
    };
    // Names count from 1 and numbers from 0, so MISSION_GLOBAL3 is stored as 2. The limits are 1
    // and 24, which is why 0 and 25 are refused. A missing platform word gives the same mask as
    // ALL, 31, and a missing first parameter gives -1. Parameters become whole numbers: 2.5 gives
    // 3, 1.6 gives 2 and -0.7 gives 0.
    const MissionCase cases[] = {
        {"AddMISSION WL1 MISSION_GLOBAL3 PC_WII 2.5", true, 0, 2, 17u, 3, 0, "L1 GLOBAL_3"},
        {"AddMISSION WL1 MISSION_GLOBAL1", true, 0, 0, 31u, -1, 0, "L1 GLOBAL_1"},
        {"AddMISSION WL1 mission_offlinegoto24 ALL", true, 1, 23, 31u, -1, 0, "L1 OFFLINEGOTO_24"},
        {"AddMISSION WL1 MISSION_GLOBAL2 PS2_PC_MAC_GC_WII 1.6 -0.7", true, 0, 1, 31u, 2, 0, "L1 GLOBAL_2"},
        // Each part is read by its beginning and the parts add up.
        {"AddMISSION WL1 MISSION_GLOBAL4 PCX_pc_ALL", true, 0, 3, 32u, -1, 0, "L1 GLOBAL_4"},
        {"AddMISSION WL1 MISSION_GLOBAL5 XBOX 7 8", true, 0, 4, 0u, 7, 8, "L1 GLOBAL_5"},
        {"AddMISSION WL1 MISSION_GLOBAL25 PC", false, 0, 0, 0u, 0, 0, ""},
        {"AddMISSION WL1 MISSION_GLOBAL0 PC", false, 0, 0, 0u, 0, 0, ""},
        {"AddMISSION WL1 MISSION_OTHER1 PC", false, 0, 0, 0u, 0, 0, ""},
        {"AddMISSION NOWHERE MISSION_GLOBAL1 PC", false, 0, 0, 0u, 0, 0, ""},
        {"AddMISSION WL1", false, 0, 0, 0u, 0, 0, ""},
    };
    // Counts accepted lines and so is also the position of the next mission to check.
    uint32_t added = 0;
    for (const MissionCase& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(console.Run(c.line), c.result);
        ASSERT_EQ(Level(3)->progress.missions.GetCount(), added + (c.result ? 1 : 0)) << "a refused line adds nothing";
        if (!c.result)
            continue;
        const LevelMissionEntry& mission = Level(3)->progress.missions[added++];
        EXPECT_EQ(mission.group, c.group);
        EXPECT_EQ(mission.number, c.number);
        EXPECT_EQ(mission.platforms, c.mask);
        EXPECT_EQ(mission.firstParameter, c.first);
        EXPECT_EQ(mission.secondParameter, c.second);
        EXPECT_EQ(LevelAdvancement_G::FormatMissionName(module->Levels(), mission), c.name);
    }
    // A copy, not a reference: it has the same values but is not stored in a level, so its name
    // comes without the L1 prefix.
    const LevelMissionEntry stray = Level(3)->progress.missions[0];
    EXPECT_EQ(LevelAdvancement_G::FormatMissionName(module->Levels(), stray), "GLOBAL_3") << "outside every level";
    EXPECT_NE(Log().find("  mission group 0 number 2 mask 17 parameters 3 0 sets 000 000\n"), std::string::npos)
        << Log();
    // An unlocked first set is what the command has to carry over into the mission's flag.
    Level(3)->progress.missions[0].sets[0].unlocked = 1;
    EXPECT_TRUE(console.Run("SetDefaultMissionValues"));
    EXPECT_EQ(Level(3)->progress.missions[0].flag, 1);
}

TEST_F(DefinitionTest, CutScenesTakeTheirFlagWordAndAllGoesToEveryPlayableLevel)
{
    // Without option words the flags are 0x53. PLAYER_MOVE and DONTSHUT together take away 0x13
    // and leave 0x40. The words in the third line add 0x1AC to the default, which gives 0x1FF, and
    // the unknown word does not make the line fail.
    const struct {
        const char* line;
        uint32_t flags;
    } cases[] = {{"AddRTC TRACK RTC\\A.TRTC", 0x53u},
                 {"AddRTC TRACK RTC\\B.TRTC PLAYER_MOVE DONTSHUT", 0x40u},
                 {"AddRTC TRACK C SKIP_BEFORE_END camera_came ASYNCCHECKHANDLES SKIPABLE ON_GROUND UNKNOWN", 0x1FFu}};
    for (const auto& c : cases) {
        ASSERT_TRUE(console.Run(c.line)) << c.line;
        EXPECT_EQ(Level(1)->rtcEntries[Level(1)->rtcEntries.GetCount() - 1].flags, c.flags) << c.line;
    }
    // The folder and the extension are removed from the path, so RTC\B.TRTC is stored as B.
    EXPECT_STREQ(Level(1)->rtcEntries[1].name, "B");
    EXPECT_FALSE(console.Run("AddRTC NOWHERE RTC\\A.TRTC"));
    // Level 0 is of kind 1 and gets no copy, while the other two do. TRACK already has three
    // entries, so its shared one is at position 3.
    ASSERT_TRUE(console.Run("AddRTC all RTC\\SHARED.TRTC"));
    EXPECT_EQ(Level(0)->rtcEntries.GetCount(), 0u);
    EXPECT_EQ(Level(2)->rtcEntries.GetCount(), 1u);
    EXPECT_EQ(Level(1)->rtcEntries[3].shared, 1);
    EXPECT_NE(Log().find("  rtc B flags 0x40 shared 0\n"), std::string::npos) << Log();
    EXPECT_NE(Log().find("  rtc SHARED flags 0x53 shared 1\n"), std::string::npos);
}

TEST_F(DefinitionTest, DataEntriesMoviesAndLevelCutSceneNames)
{
    // A line for an unknown level is accepted but stores nothing and leaves a message in the log.
    // A nine-character big-file name or a missing key word is refused, so two data entries remain.
    const LineCase cases[] = {
        {"AddMaterialLib TRACK LOAD01 DATAS\\ LOADING", true}, {"AddMaterialLib TRACK TEX DATAS\\ TEX 7", true},
        {"AddMaterialLib NOWHERE TEX DATAS\\ TEX 7", true},    {"AddMaterialLib TRACK NINECHARS DATAS\\ TEX", false},
        {"AddMaterialLib TRACK TEX DATAS\\", false},           {"AddLevelMPEG TRACK intro", true},
        {"AddLevelRTC TRACK name file", true},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(console.Run(c.line), c.result) << c.line;
    ASSERT_EQ(Level(1)->dataEntries.GetCount(), 2u);
    EXPECT_EQ(Level(1)->dataEntries[0].key, NameKeyOf("LOADING"));
    // The number is optional, and -1 stands for a line that gave none.
    EXPECT_EQ(Level(1)->dataEntries[0].number, -1);
    EXPECT_EQ(Level(1)->dataEntries[1].number, 7);
    EXPECT_STREQ(Level(1)->movieName, "intro");
    EXPECT_STREQ(Level(1)->rtcName, "name");
    EXPECT_STREQ(Level(1)->rtcFile, "file");
    EXPECT_TRUE(HasLog("Nom de big File inconu NOWHERE"));
    EXPECT_NE(Log().find("  data LOAD01 prefix DATAS\\ key"), std::string::npos) << Log();
}

TEST_F(DefinitionTest, CharactersAndLanguages)
{
    // Language names must match exactly, including case. ENGLISHMAN and english are still stored,
    // but with id -1, so four entries come from five lines and just the one with too few numbers
    // is refused.
    const LineCase cases[] = {
        {"AddCharacter HERO", true},
        {"AddCharacter", false},
        {"AddCharacter A B", false},
        {"AddLangDefine 1 2 3 4 ENGLISH", true},
        {"AddLangDefine 1 2 3 4 ENGLISHMAN", true},
        {"AddLangDefine 0 0 0 0 RUSSIAN", true},
        {"AddLangDefine 0 0 0 0 english", true},
        {"AddLangDefine 0 0 0 ENGLISH", false},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(console.Run(c.line), c.result) << c.line;
    ASSERT_EQ(module->Languages().GetCount(), 4u);
    EXPECT_EQ(module->Languages()[0].id, 1);
    EXPECT_EQ(module->Languages()[1].id, -1);
    EXPECT_EQ(module->Languages()[2].id, 17);
    EXPECT_EQ(module->Languages()[3].id, -1);
    // The states are gathered into these two values first, so the checks can come after the reset.
    bool englishPreferred = false;
    bool russianAvailable = false;
    for (int32_t i = 0; i < TextLanguage::kLanguageCount; ++i) {
        const TextLanguage::LanguageRecord& language = GetTextLanguage().GetLanguageRecord(i);
        englishPreferred |= language.id == 1 && language.state == TextLanguage::LanguageState::Preferred;
        russianAvailable |= language.id == 17 && language.state == TextLanguage::LanguageState::Available;
    }
    // The language table is shared beyond this fixture, so it is put back before the results are
    // checked.
    GetTextLanguage().Reset();
    EXPECT_TRUE(englishPreferred);
    EXPECT_TRUE(russianAvailable);
    // Character names are found regardless of case. An unknown one gives -1 and a log message.
    EXPECT_EQ(module->FindCharacter("hero"), 0);
    EXPECT_EQ(module->FindCharacter("NOBODY"), -1);
    EXPECT_TRUE(HasLog("Unknown perso : NOBODY"));
    const std::string log = Log();
    EXPECT_NE(log.find("characters 1\n  character HERO\n"), std::string::npos) << log;
    EXPECT_NE(log.find("  language 1 2 3 4 id 1\n"), std::string::npos) << log;
}

TEST_F(DefinitionTest, MenuLinesFitTheirFieldsOrAreRefusedWhole)
{
    // A level menu line holds up to four texts, so a fifth is refused. The word MISSION ends the
    // texts, which lets the second line carry more words. Nine characters are too many for a text
    // and eight fit, while a movie name of sixteen is too long. Unknown levels are accepted
    // without adding an entry.
    const LineCase cases[] = {
        {"AddLevelMenu Title TRACK A B C D", true},
        {"AddLevelMenu Title TRACK A B MISSION X Y Z", true},
        {"AddLevelMenu Title TRACK A B C D E", false},
        {"AddLevelMenu Title TRACK NINECHARS", false},
        {"AddLevelMenu Title NOWHERE A", true},
        {"AddLevelDemoMenu Title TRACK A LONGTEXT", true},
        {"AddLevelDemoMenu Title TRACK A MISSION X Y Z", true},
        {"AddLevelDemoMenu Title NOWHERE A", true},
        {"AddMpegMenu CLIP", true},
        {"AddMpegMenu SIXTEENCHARSLONG", false},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(console.Run(c.line), c.result) << c.line;
    ASSERT_EQ(module->LevelMenu().GetCount(), 2u);
    EXPECT_STREQ(module->LevelMenu()[0].texts[3], "D");
    ASSERT_EQ(module->DemoMenu().GetCount(), 2u);
    EXPECT_STREQ(module->DemoMenu()[0].texts[1], "LONGTEXT");
    EXPECT_EQ(module->MovieMenu().GetCount(), 1u);
    EXPECT_NE(Log().find("levelmenu Title level TRACK texts A B C D\n"), std::string::npos) << Log();
}

TEST_F(DefinitionTest, MultiplayerGamesAndChampionships)
{
    // The three numbers come before the names. A multiplayer game stores level handles and leaves
    // out the unknown NOWHERE, while a championship stores name keys.
    Define({"AddMultiGame DUEL 1 2 3 TRACK HILL NOWHERE", "AddChampionShip CUP 1 2 3 X Y",
            "AddChampionShip CUP2 0 0 0 Z", "AddComboChampionship ALLCUPS 0 0 9"});
    ASSERT_EQ(module->MultiGames().size(), 1u);
    EXPECT_EQ(module->MultiGames()[0].key, NameKeyOf("DUEL"));
    EXPECT_EQ(module->MultiGames()[0].values,
              (std::vector<uint32_t>{module->Levels()[1].Value(), module->Levels()[2].Value()}));
    EXPECT_EQ(module->MultiGames()[0].last, 3);
    ASSERT_EQ(module->Championships().size(), 3u);
    // The combined championship gathers the entries of the two defined before it, in their order,
    // so it has to be added after them.
    EXPECT_EQ(module->Championships()[2].values,
              (std::vector<uint32_t>{NameKeyOf("X"), NameKeyOf("Y"), NameKeyOf("Z")}));
    EXPECT_FALSE(console.Run("AddMultiGame DUEL 1 2"));
}

TEST_F(DefinitionTest, MusicDialoguesRatioAndStartBase)
{
    // The music lines must come before SetMUSIC, which finds TRACK02 among the tracks already
    // added and makes it current at position 1.
    Define({"AddMUSIC TRACK01 12 7", "AddMUSIC TRACK02 5 10", "SetMUSIC TRACK TRACK02", "SetDefaultRatio 16/9",
            "AddIngameDiaLoG GROUP 1.5 2 1 3 4 10 11 12", "ChangeStartBase _B", "AddTextInfos 1 2",
            "AddInGameTextInfos 1 2"});
    const auto* music = Get<MusicManager_G>(module->GetGameManager(GameManagerSlot::Music));
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->tracks.GetCount(), 2u);
    EXPECT_EQ(music->tracks[0].a, 12);
    EXPECT_EQ(music->tracks[0].b, 3);  // a one-character word is not read
    // In the second line the 5 is skipped in the same way, so a stays at 3 while the two-character
    // 10 is read.
    EXPECT_EQ(music->tracks[1].a, 3);
    EXPECT_EQ(music->tracks[1].b, 10);
    EXPECT_EQ(music->currentTrack, 1);
    EXPECT_EQ(module->wideScreen, 1);
    EXPECT_FALSE(console.Run("SetDefaultRatio"));
    // An unrecognised ratio is accepted but leaves the wide-screen setting as it was; a missing
    // one is refused.
    EXPECT_TRUE(console.Run("SetDefaultRatio 5/4"));
    EXPECT_EQ(module->wideScreen, 1);
    ASSERT_EQ(module->DialogGroups().GetCount(), 1u);
    const auto* group = Get<DialogGroup_G>(module->DialogGroups()[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->lines.GetCount(), 3u);
    EXPECT_FLOAT_EQ(group->valueA, 1.5f);
    EXPECT_GE(group->next, 0);
    EXPECT_STREQ(games->GetStartSuffix(), "_B");
    // Without a word the command clears the suffix instead of failing.
    EXPECT_TRUE(console.Run("ChangeStartBase"));
    EXPECT_STREQ(games->GetStartSuffix(), "");
    // The choice is random, so repeated runs make a suffix outside 1 to 3 more likely to show.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(console.Run("ChooseRandomStartBase 3"));
        const std::string suffix = games->GetStartSuffix();
        EXPECT_TRUE(suffix == "_01" || suffix == "_02" || suffix == "_03") << suffix;
    }
    // No text-info display exists yet to release the console, so nothing is held.
    EXPECT_EQ(console->Flags() & Console_Z::kFlagEngineHold, 0u);
}

TEST_F(DefinitionTest, PointGiftsAddToTheExtrasPoints)
{
    // The gifts add up: 5000 + 10000 + 50000 + 5000 = 70000. UpdateINPUTS must be accepted too but
    // adds no points.
    Define({"Be5000PtsRicher", "Be10000PtsRicher", "Be50000PtsRicher", "B5000PR", "UpdateINPUTS"});
    EXPECT_EQ(module->extrasPoints, 70000);
}

} // namespace

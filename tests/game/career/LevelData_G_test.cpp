/*
 * Exercises the level-side data of the career: mission progress, music choice, material libraries
 * and launch lines. Each test gets a fresh console, class manager and level from the fixture,
 * fills the level by hand and then checks what its methods return, store or send out. Commands
 * leave by two routes that are watched separately: lines queued in the console interpreter are
 * read back with Posted(), and lines run at once land in gRan. The interpreter is shared through
 * GetConsoleInterp(), so TearDown releases it before live objects are counted.
 */
#include "game/career/LevelData_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/career/CareerClasses.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Command handlers are plain functions without access to the fixture, so the record lives at file
// scope and SetUp empties it for each test.
std::vector<std::string> gRan;

// Stands in for the real commands. It keeps the whole line, arguments included, so a test can
// compare both the text and the order of execution.
bool CmdRecordLine()
{
    gRan.push_back(TestConsole::CurrentLine());
    return true;
}

class LevelDataTest : public ::testing::Test {
protected:
    TestConsole console;
    TestClassManager classes;
    LevelData_G level;

    void SetUp() override
    {
        gRan.clear();
        // The interpreter's class has to be known to the class manager before a test first calls
        // GetConsoleInterp().
        classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>);
        for (const char* name : {"RemoveMaterialLib", "CheckHandles"})
            console->RegisterCommand(name, &*console, &CmdRecordLine);
    }
    void TearDown() override
    {
        // Releasing comes first, because an interpreter still alive would be counted as a leaked
        // object on the next line.
        ReleaseConsoleInterp();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }
    // Reads the queue by index until a null line marks its end. Nothing is taken out, so lines
    // posted earlier in a test still count in later checks.
    std::vector<std::string> Posted()
    {
        std::vector<std::string> lines;
        for (int i = 0; GetConsoleInterp().QueuedLine(i) != nullptr; ++i)
            lines.emplace_back(GetConsoleInterp().QueuedLine(i));
        return lines;
    }
    // Returns the element stored in the level, not the local entry it was copied from.
    LevelDataEntry& AddEntry(const char* key, const char* name, const char* prefix)
    {
        LevelDataEntry entry;
        entry.key = NameKeyOf(key);
        CopyField(entry.name, name);
        CopyField(entry.pathPrefix, prefix);
        level.dataEntries.Add(entry);
        return level.dataEntries[level.dataEntries.GetCount() - 1];
    }
    bool Logged(const char* text) { return std::strstr(console->History(), text) != nullptr; }
};

TEST_F(LevelDataTest, MissionFlagsFollowTheMissionManagersFlagAndResetKeepsWhatTheGroupRowSays)
{
    LevelMissionEntry& global = level.progress.AddMission(LevelMissionEntry::kGroupGlobal, 2);
    LevelMissionEntry& offline = level.progress.AddMission(LevelMissionEntry::kGroupOfflineGoto, 0);
    EXPECT_EQ(level.progress.FindMission(1, 0), &offline);
    EXPECT_EQ(level.progress.FindMission(1, 2), nullptr);

    // The first argument picks the set, so this touches sets[1] alone. Mode 7 reads that set too,
    // while mode 0 reads sets[0].
    global.SetDone(1, true);
    EXPECT_TRUE(global.IsDoneForMode(7)) << "any flag but 0 picks the second set";
    EXPECT_EQ(global.sets[1].done, 1);
    EXPECT_EQ(global.sets[0].done, 0) << "the first set stays as it was";
    EXPECT_FALSE(global.IsDoneForMode(0));

    // Gives the fields values that differ from their reset state, so that both clearing and
    // keeping can be seen afterwards.
    for (LevelMissionEntry* mission : {&global, &offline}) {
        mission->SetUnlocked(0, true);
        mission->SetDone(0, true);
        mission->sets[0].third = 1;
        mission->platforms = 17u;
        mission->firstParameter = 3;
        mission->secondParameter = 4;
        mission->key = 9;
        mission->bestTimes[1] = 12.5f;
        std::strcpy(mission->bestTimeNames[0], "ACE");
    }
    level.progress.flags[5] = 1;
    level.progress.firstValues[3] = 8;
    level.progress.recordedObjects.Add(RecordedObject{42u, {}, {}});
    // Indexed by mission group: the 1 lets group 0 keep its unlocked flags and the 0 makes group 1
    // lose them.
    const uint8_t keepsUnlocked[2] = {1, 0};
    level.progress.Reset(keepsUnlocked);

    EXPECT_EQ(global.sets[0].unlocked, 1) << "the global row keeps unlocked flags";
    EXPECT_EQ(offline.sets[0].unlocked, 0) << "the off-line row does not";
    for (const LevelMissionEntry* mission : {&global, &offline}) {
        EXPECT_EQ(mission->sets[0].done, 0);
        EXPECT_EQ(mission->sets[0].third, 0);
        EXPECT_EQ(mission->key, 0);
        EXPECT_EQ(mission->bestTimes[1], -1.0f);
        EXPECT_EQ(mission->bestTimeNames[0][0], '\0');
        EXPECT_EQ(mission->platforms, 17u) << "the declaration stays";
        EXPECT_EQ(mission->firstParameter, 3);
        EXPECT_EQ(mission->secondParameter, 4);
    }
    EXPECT_EQ(global.sets[1].done, 1) << "the second set is not the reset's";
    EXPECT_EQ(level.progress.flags[5], 0);
    EXPECT_EQ(level.progress.firstValues[3], 0);
    EXPECT_EQ(level.progress.FindObject(42u), -1);
}

TEST_F(LevelDataTest, SelectingMusicAnswersFalseForTheSelectedPositionAndHandsTheTrackToTheMusicManager)
{
    MusicManager_G music;
    for (const char* name : {"CALM", "RACE", "MENU"}) {
        MusicTrack track;
        CopyField(track.name, name);
        music.tracks.Add(track);
    }
    // List positions 0, 1 and 2 hold track indices 2, 1 and 7. With three tracks in the manager, 7
    // names nothing, which is why position 2 has no name below.
    level.musicList.Add(2);
    level.musicList.Add(1);
    level.musicList.Add(7);
    EXPECT_EQ(level.CurrentMusic(), 0) << "none selected";
    EXPECT_EQ(level.FindMusic("RACE", music), 1);
    EXPECT_EQ(level.FindMusic("race", music), -1) << "case-sensitive";
    EXPECT_STREQ(level.MusicName(9, music), "CALM") << "outside the list: index 0";
    EXPECT_EQ(level.MusicName(2, music), nullptr) << "an index past the manager's names";

    struct Case {
        int32_t position;
        bool answer;
        int32_t selected;
        int32_t menuTrack;
    };
    // The rows run in order on one level, so each starts from the selection left by the row
    // before. Position 1 is new, then repeated and answered with false. Position 0 selects track
    // 2. Position 5 is outside the list, so the selection becomes -1 and track 0 is used, after
    // which -1 counts as already selected.
    const Case cases[] = {{1, true, 1, 1}, {1, false, 1, 1}, {0, true, 0, 2}, {5, true, -1, 0}, {-1, false, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // No row expects 99, so finding it afterwards proves that the manager was left alone.
        music.menuTrack = 99;
        EXPECT_EQ(level.SelectMusic(c.position, music), c.answer);
        EXPECT_EQ(level.selectedMusic, c.selected);
        EXPECT_EQ(music.menuTrack, c.answer ? c.menuTrack : 99) << "false does not call the manager";
    }
}

TEST_F(LevelDataTest, MaterialLibrariesArePostedWithTheirBigFileAndNamesThatWouldChangeTheLineAreRefused)
{
    AddEntry("OTHER", "", "DATAS\\");
    AddEntry("LOADING", "LOAD01", "DATAS\\");
    level.LoadMaterialLibs(NameKeyOf("OTHER"), GetConsoleInterp());
    EXPECT_TRUE(Posted().empty()) << "an entry without a big file posts nothing";
    level.LoadMaterialLibs(NameKeyOf("LOADING"), GetConsoleInterp());
    EXPECT_EQ(Posted(), (std::vector<std::string>{"OpenBF DATAS\\LOAD01", "LoadMaterialLib DATAS\\LOAD01", "CloseBF"}));

    const LevelDataEntry& loading = level.dataEntries[1];
    // With true the lines run at once through the console and reach gRan; with false they are
    // queued in the interpreter.
    level.RemoveMaterialLibs(loading, true, GetConsoleInterp(), *console);
    EXPECT_EQ(gRan, (std::vector<std::string>{"RemoveMaterialLib DATAS\\LOAD01", "CheckHandles"}));
    gRan.clear();
    level.RemoveMaterialLibs(loading, false, GetConsoleInterp(), *console);
    level.RemoveMaterialLibs(loading, false, GetConsoleInterp(), *console);
    EXPECT_TRUE(gRan.empty());
    const std::vector<std::string> posted = Posted();
    // Three lines from loading plus two from the first queued removal make 5. The second removal
    // repeats lines still waiting and adds none.
    ASSERT_EQ(posted.size(), 5u) << "a line the interpreter holds is not posted twice";
    EXPECT_EQ(posted[3], "RemoveMaterialLib DATAS\\LOAD01");
    EXPECT_EQ(posted[4], "CheckHandles");

    // Each name holds a blank, a quote, a semicolon, a line break or a parent path. Both loading
    // and removal must refuse it, so the queue stays at 5 and nothing runs.
    for (const char* name : {"A B", "A\"B", "A'B", "A;B", "A\nB", "..\\X"}) {
        SCOPED_TRACE(name);
        LevelData_G unsafe;
        LevelDataEntry entry;
        entry.key = NameKeyOf("LOADING");
        CopyField(entry.name, name);
        unsafe.dataEntries.Add(entry);
        unsafe.LoadMaterialLibs(entry.key, GetConsoleInterp());
        unsafe.RemoveMaterialLibs(entry, true, GetConsoleInterp(), *console);
        EXPECT_EQ(Posted().size(), 5u);
        EXPECT_TRUE(gRan.empty());
    }
    EXPECT_TRUE(Logged(">? LoadMaterialLibs: the name \"A;B\""));
    EXPECT_TRUE(Logged(">? RemoveMaterialLibs: the name"));
}

TEST_F(LevelDataTest, AnEntryIsResidentOnceTheLibraryItsLineLoadsIsTheSystems)
{
    // The base class is registered first, without parent or constructor, because MaterialObj_Z
    // names it as its parent.
    classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
    classes->RegisterClass("ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>);
    // Two entries share the key. The first has no big-file name, so the search has to go past it
    // to find the resident one.
    AddEntry("LOADING", "", "");
    AddEntry("LOADING", "LOAD01", "");
    const NameKey_Z loading = NameKeyOf("LOADING");
    {
        // The inner scope ends the system's life before the handle check and the live count in
        // TearDown.
        SystemDatas_Z system;
        EXPECT_EQ(level.FindResidentEntry(loading, system), nullptr);
        // The library object must exist under this name and have read its data before the system
        // is asked to load it by the same name.
        auto& library = classes.Make<MaterialObj_Z>("MaterialObj_Z", "DB:>LOAD01.TOTEMBITMAP");
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        for (const uint32_t word : {1u, 1u, 0u})
            writer.WriteU32(word);
        ByteReader reader(bytes.data(), bytes.size());
        ASSERT_TRUE(library.Load(reader));
        ASSERT_TRUE(system.LoadMaterialLib("DB:>LOAD01.TOTEMBITMAP"));
        EXPECT_FALSE(LevelData_G::IsEntryResident(level.dataEntries[0], system)) << "no big-file name";
        EXPECT_EQ(level.FindResidentEntry(loading, system), &level.dataEntries[1]);
    }
    classes->CheckHandles();
}

TEST_F(LevelDataTest, LaunchEntriesGivePlayLevelOrPlayLevelMultiAndRefuseANameWithABlank)
{
    struct Case {
        const char* level;
        std::vector<const char*> players;
        bool made;
        const char* line;
    };
    // One player gives PlayLevel and two or more give PlayLevelMulti. An empty player name ends
    // the list, so in the third row D is dropped although it is set.
    const Case cases[] = {
        {"L1", {"A"}, true, "PlayLevel L1 A"},
        {"L1", {"A", "B"}, true, "PlayLevelMulti L1 A B"},
        {"L1", {"A", "B", "", "D"}, true, "PlayLevelMulti L1 A B"},
        {"L1", {"A", "B", "C", "D"}, true, "PlayLevelMulti L1 A B C D"},
        {"L 1", {"A"}, false, ""},
        {"L1", {"A;Q"}, false, ""},
        {"L1", {"A", "B\"C"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LevelLaunchEntry entry;
        CopyField(entry.level, c.level);
        for (size_t i = 0; i < c.players.size(); ++i)
            CopyField(entry.players[i], c.players[i]);
        // Starting with old text shows that a refused entry leaves the line empty rather than
        // unchanged.
        std::string line = "left over";
        EXPECT_EQ(LevelAdvancement_G::FormatLaunchCommand(entry, line), c.made);
        EXPECT_EQ(line, c.line);
    }
    EXPECT_TRUE(Logged(">? FormatLaunchCommand: the name \"L 1\""));
}

} // namespace

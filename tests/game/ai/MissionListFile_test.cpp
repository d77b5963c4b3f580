/*
 * Checks the text written for mission lists, their statistics and points of interest, and the
 * rules that correct a race to fit its scenario. The writers are compared byte for byte with
 * golden files in a temporary folder, so a change of format needs new golden files too. TwoRaces
 * supplies the races for the golden test and for the test of a folder that does not exist. The
 * remaining tests build small inputs in place and look at the returned text or the changed
 * records.
 */
#include "game/ai/MissionListFile.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A checkpoint race with every list filled, and a circuit with empty lists and a name that needs
// mending.
RaceDescArray TwoRaces()
{
    RaceDescArray races(2);
    RaceDesc& a = races[0];
    // Many fields of the first race get values of their own, so a field that is swapped or left
    // out shows up in the golden text.
    a.kind = 2 * 256 + 14;
    std::strcpy(a.name, "Canyon run");
    a.score = 1234.5f;
    a.timer = 90.0f;
    a.checkTimeBonus = 5.0f;
    a.startPosition = {-100.5f, 12.25f, 300.0f};
    a.endPosition = {900.0f, 40.0f, -250.75f};
    a.length = 1500.0f;
    a.aiCount = 4;
    a.lapCount = 0;
    a.weatherScenario = 3584;
    a.raceScenario = 2;
    a.startRotation = {{0.0f, 1.5707964f, 0.0f}, 1.0f};
    a.endRotation = {{0.0f, -0.5f, 0.0f}, 1.0f};
    // Checkpoints, orientations and zone crossings get two entries each, so the lists stay equally
    // long.
    a.checkpoints.Add({400.0f, 0.0f, 100.0f});
    a.checkpoints.Add({700.0f, 0.0f, -100.0f});
    a.orientations.Add({{0.0f, 0.25f, 0.0f}, 1.0f});
    a.orientations.Add({{0.0f, 0.75f, 0.0f}, 1.0f});
    a.zoneCrossIdx.Add(1);
    a.zoneCrossIdx.Add(0);
    a.filterIA.Add(3);
    a.filterIA.Add(7);
    a.forbiddenVehicles.Add(2);
    a.forbiddenClasses.Add(1);
    a.forbiddenGroups.Add(4);
    RaceDesc& b = races[1];
    b.kind = 24;
    std::strcpy(b.name, "say \"hi\"\n");
    b.score = 0.5f;
    b.raceScenario = 6;
    b.lapCount = 3;
    return races;
}

TEST(MissionListFile, TheMissionListStatisticsAndPointsOfInterestMatchTheirGoldenFiles)
{
    std::vector<GenWorldTerrain_Z::PointOfInterest> points(2);
    points[0].kind = 4;
    points[0].position = {10.0f, 2.5f, -3.0f};
    // A marker in the data bytes, which would stand out in poi.txt if the writer printed them.
    std::strcpy(reinterpret_cast<char*>(points[0].data), "never written");
    points[1].kind = 3;
    points[1].position = {-7.25f, 0.0f, 100.0f};
    TempFolder folder;
    const RaceDescArray races = TwoRaces();
    // This one call writes two files: the named list and stat.txt beside it, which is compared
    // below.
    EXPECT_TRUE(WriteMissionList(races, folder.Path(), "autoSaveMission.txt", "GenerateMissioN"));
    EXPECT_TRUE(WritePointsOfInterest("poi.txt", folder.Path(), points));
    EXPECT_EQ(TempFolder::Read(folder / "autoSaveMission.txt"), TempFolder::Read(TestDataPath("ai/autoSaveMission.txt")));
    EXPECT_EQ(TempFolder::Read(folder / "stat.txt"), TempFolder::Read(TestDataPath("ai/stat.txt")));
    EXPECT_EQ(TempFolder::Read(folder / "poi.txt"), TempFolder::Read(TestDataPath("ai/poi.txt")));
}

TEST(MissionListFile, EmptyListsWriteOnlyTheirBraces)
{
    EXPECT_EQ(MissionListText({}), "{ Missions\n}\n");
    EXPECT_EQ(MissionStatisticsText({}), "");
    EXPECT_EQ(PointsOfInterestText({}), "{ PointOfInterests\n}\n");
    const std::string one = MissionListText(RaceDescArray(1));
    // The two filter blocks of an otherwise default race must follow each other directly, each
    // closed on its own line.
    EXPECT_NE(one.find("{ filterVehicule}\n{ PlayerForbiddenVehiculeFilter}\n"), std::string::npos);
}

TEST(MissionListFile, AListThatCannotBeWrittenLeavesNoStatistics)
{
    TempFolder folder;
    // WriteMissionList answers true even when the folder is missing, so its result does not tell a
    // caller whether the list was written. WritePointsOfInterest answers false in the same place.
    EXPECT_TRUE(WriteMissionList(TwoRaces(), folder / "missing/", "list.txt", "GenerateMissioN"));
    EXPECT_FALSE(WritePointsOfInterest("poi.txt", folder / "missing/", {}));
    EXPECT_EQ(TempFolder::Read(folder / "stat.txt"), "");
}

TEST(MissionListFile, PointsOfInterestSortByType)
{
    std::vector<GenWorldTerrain_Z::PointOfInterest> points(3);
    const uint32_t kinds[] = {3, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
        points[i].kind = kinds[i];
        // The position is ten times the kind, so the check after sorting shows that whole records
        // moved and not just their kinds.
        points[i].position.x = float(kinds[i]) * 10.0f;
    }
    SortPointsOfInterest(points);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].kind, i + 1);
        EXPECT_EQ(points[i].position.x, float(i + 1) * 10.0f);
    }
}

TEST(MissionListFile, CheckMissionListCorrectsWhatTheScenarioFixes)
{
    // Each row gives the race before the check, the expected answer and the values afterwards. The
    // answer is false both when a value was corrected, such as 0 laps becoming 3 or a missing
    // timer becoming 120, and when nothing could be mended, as with two ends in one place. Ends
    // exactly 1.0 apart still close a circuit and are still one place for an A to B race.
    struct Case {
        const char* what;
        int32_t scenario;
        int32_t ai;
        float timer;
        int32_t laps;
        float endX;              ///< start at the origin
        uint32_t checkpoints;
        bool fitted;
        int32_t aiAfter;
        float timerAfter;
        int32_t lapsAfter;
    } cases[] = {
        {"a circuit without laps", 6, 3, 0.0f, 0, 0.0f, 2, false, 3, 0.0f, 3},
        {"a time trial with opponents and no timer", 4, 5, 0.0f, 0, 500.0f, 0, false, 0, 120.0f, 0},
        {"a circuit whose ends lie exactly 1.0 apart", 6, 3, 0.0f, 3, 1.0f, 2, true, 3, 0.0f, 3},
        {"an A to B race whose ends are one place", 1, 3, 0.0f, 0, 1.0f, 0, false, 3, 0.0f, 0},
        {"an A to B race with a timer", 1, 0, 30.0f, 2, 50.0f, 0, false, 3, 0.0f, 0},
        {"a checkpoint race without checkpoints", 2, 2, 0.0f, 0, 50.0f, 0, false, 2, 0.0f, 0},
        {"a catch challenge", 13, 1, 60.0f, 0, 50.0f, 0, true, 1, 60.0f, 0},
        {"scenario 9 has no rules", 9, 0, 0.0f, 7, 0.0f, 0, true, 0, 0.0f, 7},
        {"scenario 12 is never right", 12, 0, 10.0f, 0, 50.0f, 0, false, 0, 10.0f, 0},
    };
    for (const Case& c : cases) {
        // CheckMissionList edits the race in place, so each case starts from a fresh one.
        RaceDesc race;
        race.raceScenario = c.scenario;
        race.aiCount = c.ai;
        race.timer = c.timer;
        race.lapCount = c.laps;
        // The end is 30 higher than the start, yet the circuit with ends 1.0 apart passes: height
        // does not count in the distance.
        race.endPosition = {c.endX, 30.0f, 0.0f};
        for (uint32_t i = 0; i < c.checkpoints; ++i)
            race.checkpoints.Add({float(i), 0.0f, 0.0f});
        EXPECT_EQ(CheckMissionList(race), c.fitted) << c.what;
        EXPECT_EQ(race.aiCount, c.aiAfter) << c.what;
        EXPECT_EQ(race.timer, c.timerAfter) << c.what;
        EXPECT_EQ(race.lapCount, c.lapsAfter) << c.what;
    }
}

} // namespace

/*
 * Builds race lists from small sets of descriptions and checks which races come out, in what
 * order, under which names and with which gates. The fixture owns the roads, both description
 * lists, the removed numbers and the output folder; BuildRaceList reads them through sources and
 * fills container, which the test then inspects. Tests fill the lists first and then call Build,
 * and some call it twice to see what a rebuild keeps. The last two tests call the text helpers
 * directly, without the fixture.
 */
#include "game/gps/RaceListBuild.h"

#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/RaceListExports.h"
#include "engine/text/TextTable.h"
#include "tests/support/TempFolder.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

/// A straight trail along z = 0 from x 0 to 400, a highway along x = 1000, the race container,
/// the description lists and an output folder.
class RaceListBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        SetUpRoadTypes(colour, colour, colour);
        AddRoad({{0, 0}, {200, 0}, {400, 0}}, 11);
        AddRoad({{1000, -200}, {1000, 200}}, kRoadTypeHighway);
        // The grid is built once both roads are in. The trail was added first and is road 0, the
        // number a race laid on it reports as startRoad.
        ASSERT_TRUE(roads.BuildGrid(true));
        // sources holds addresses of fixture members, so whatever a test adds to a list after
        // SetUp is seen by the next Build.
        sources.roads = &roads;
        sources.generated = &generated;
        sources.scripted = &scripted;
        sources.removed = &removed;
        sources.outputFolder = folder.Path();
    }

    void AddRoad(std::vector<Vec2f> points, uint8_t type)
    {
        int32_t count = static_cast<int32_t>(points.size());
        ASSERT_GE(roads.AddRoad(points.data(), count, type), 0);
    }

    static RaceDesc Race(const char* name, int32_t scenario, Vec3f start, Vec3f end, std::vector<Vec3f> checks = {})
    {
        RaceDesc race;
        std::snprintf(race.name, sizeof(race.name), "%s", name);
        race.raceScenario = scenario;
        race.startPosition = start;
        race.endPosition = end;
        // Orientations run parallel to the checkpoints, so each checkpoint gets a default one.
        for (const Vec3f& c : checks) {
            race.checkpoints.Add(c);
            race.orientations.Add({});
        }
        return race;
    }

    void Build(bool clear = false) { BuildRaceList(container, sources, clear); }
    std::string Output(const char* name) { return TempFolder::Read(folder / name); }

    StockRoads roads;
    RaceDescArray generated;
    RaceDescArray scripted;
    std::vector<int32_t> removed;
    TempFolder folder;
    RaceListSources sources;
    GeneratedOfflineVisibleObject container;
};

} // namespace

TEST_F(RaceListBuildTest, AnUnnamedRaceIsNamedByItsNumberKindSubTypeAndLengthInKilometres)
{
    struct Case {
        uint32_t kind;
        float length;
        const char* name;
    };
    // The low byte of kind picks the word and the next byte is the sub type, so (2 << 8) | 3 reads
    // trail:2. The length is rounded to whole kilometres with a minimum of 1: 1499 gives 1, 1500
    // gives 2 and 0 gives 1.
    const Case cases[] = {
        {(2u << 8) | 3u, 1499.0f, "(%zu)trail:2:1km"},
        {0u, 1500.0f, "(%zu)downhill:0:2km"},
        {27u, 0.0f, "(%zu)Baja race:0:1km"},
        {29u, 12345.0f, "(%zu)tornado bis:0:12km"},
    };
    // Seven fillers come first, so the cases take the numbers 7 to 10. They lie far from both
    // roads, yet with scenario 7 they stay in the list, which makes 11 races.
    for (int i = 0; i < 7; ++i)
        generated.push_back(Race("", 7, {5000, 0, 0}, {6000, 0, 0}));
    for (const Case& c : cases) {
        generated.push_back(Race("", 7, {5000, 0, 0}, {6000, 0, 0}));
        generated.back().kind = c.kind;
        generated.back().length = c.length;
    }
    Build();
    ASSERT_EQ(container.races.size(), 11u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        char expected[32];
        std::snprintf(expected, sizeof(expected), cases[i].name, i + 7);
        EXPECT_STREQ(container.races[i + 7].name, expected);
    }
}

TEST_F(RaceListBuildTest, NamedAndBajaRacesStayOffTheRoadsWhileUnnamedOnesAreLaidOnThemOrDropped)
{
    // The first two races are thousands of units from a road and keep their positions: one because
    // it has a name, the other because of scenario 8.
    generated.push_back(Race("Far", 2, {3000, 0, 3000}, {3100, 0, 3000}));
    generated.push_back(Race("", 8, {3000, 0, 3000}, {3100, 0, 3000}));
    // This race and the next run along the trail at z = 0 and differ in one checkpoint. At 21 from
    // the road the race is dropped; at 20 it is still laid on the road and its z values become 0.
    generated.push_back(Race("", 2, {10, 0, 5}, {390, 0, -5}, {{100, 0, 21}}));
    generated.push_back(Race("", 2, {10, 0, 5}, {390, 0, -5}, {{100, 0, 20}}));
    Build();
    ASSERT_EQ(container.races.size(), 3u) << "the race with a checkpoint 21 from the road is left out";
    EXPECT_FLOAT_EQ(container.races[0].startPosition.x, 3000.0f);
    EXPECT_FLOAT_EQ(container.races[1].startPosition.z, 3000.0f);
    const MissionInfo& laid = container.races[2];
    EXPECT_EQ(laid.sourceIndex, 3) << "numbers are places in the description list";
    EXPECT_STREQ(laid.name, "(3)downhill:0:1km");
    EXPECT_FLOAT_EQ(laid.startPosition.z, 0.0f);
    EXPECT_FLOAT_EQ(laid.checkpoints[0].z, 0.0f);
    EXPECT_EQ(laid.startRoad, 0);
    EXPECT_EQ(laid.checkpointRoads.GetCount(), 1u);
    EXPECT_EQ(laid.listWord, 3);
    EXPECT_EQ(laid.taken, 0);
    EXPECT_EQ(container.describedCount, 3);
    EXPECT_EQ(container.totalCount, 3);
}

TEST_F(RaceListBuildTest, RemovedNumbersAreLeftOutAndScriptedRacesFollowTheGeneratedOnes)
{
    generated.push_back(Race("G0", 2, {}, {}));
    generated.push_back(Race("G1", 2, {}, {}));
    scripted.push_back(Race("S2", 2, {}, {}));
    scripted.push_back(Race("Open", 2, {}, {}));
    sources.scriptedOpen = 1;
    // Removes G1 by its number, which is its place in the description list.
    removed.push_back(1);
    Build();
    ASSERT_EQ(container.races.size(), 2u) << "the race still being built waits for its end";
    EXPECT_STREQ(container.races[0].name, "G0");
    EXPECT_EQ(container.races[0].scripted, 0);
    EXPECT_STREQ(container.races[1].name, "S2");
    EXPECT_EQ(container.races[1].scripted, 1);
    // Numbers run on from the generated list into the scripted one, and a removal leaves a gap:
    // after two generated races S2 is number 2, although it sits at place 1 in the container.
    EXPECT_EQ(container.races[1].sourceIndex, 2);
}

TEST_F(RaceListBuildTest, GateKindsFollowTheNearestRoadAndAHelicopterRaceHasNone)
{
    RaceDesc race = Race("Gates", 2, {}, {}, {{100, 0, 3}, {1000, 0, 5}, {100, 0, 3}, {100, 0, 3}, {5000, 0, 5000}});
    for (const int32_t kind : {1, 1, 0, 4, 3})
        race.checkpointKinds.Add(kind);
    generated.push_back(race);
    // The same checkpoints and kinds go in again under scenario 11, where the road no longer
    // matters.
    race.raceScenario = 11;
    generated.push_back(race);
    RaceDesc without = Race("Without", 2, {}, {}, {{100, 0, 3}, {5000, 0, 5000}});
    generated.push_back(without);
    Build();
    ASSERT_EQ(container.races.size(), 3u);
    // The given kinds are 1, 1, 0, 4, 3. A given 1 becomes 2 beside the trail and stays 1 beside
    // the highway, and the 3 far from both roads becomes 1. The 0 and the 4 are kept although the
    // trail is near.
    const std::vector<int32_t> expected = {2, 1, 0, 4, 1};
    const auto& kinds = container.races[0].checkpointKinds;
    ASSERT_EQ(kinds.GetCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(kinds[static_cast<uint32_t>(i)], expected[i]) << "checkpoint " << i;
    for (const int32_t kind : container.races[1].checkpointKinds)
        EXPECT_EQ(kind, 0);
    EXPECT_EQ(container.races[2].checkpointKinds[0], 2) << "worked out for a trail when not given";
    EXPECT_EQ(container.races[2].checkpointKinds[1], 1) << "no road within 1000";
}

TEST_F(RaceListBuildTest, OnlyGeneratedRacesAreListedAndOnlyKeptOnesWrittenAsScripts)
{
    // The semicolon separates columns in the list, so it becomes an underscore in the name, as
    // does the quote. Positions are cut toward zero: 10.7 gives 10 and -3.9 gives -3.
    generated.push_back(Race("A;B\"C", 1, {10.7f, 0, -3.9f}, {390, 0, 0}));
    generated.push_back(Race("Laps", 6, {10, 0, 0}, {20, 0, 0}, {{100, 0, 0}}));
    // Three laps make the race a Circuit in the list; the race below, with one lap and a
    // checkpoint, is listed as Checkpoints.
    generated.back().lapCount = 3;
    generated.push_back(Race("One", 2, {10, 0, 0}, {20, 0, 0}, {{100, 0, 0}}));
    generated.back().lapCount = 1;
    scripted.push_back(Race("Scripted", 1, {10, 0, 0}, {20, 0, 0}));
    // Keeps numbers 3 and 1. Three generated races come first, so 3 is Scripted and 1 is Laps,
    // while One is number 2 and must not appear in locked.tsc.
    folder.Write("keepmiss.txt", "3\n// not a number\n1x\n");
    Build();
    EXPECT_EQ(Output("generated_race.csv"), "no zone;A_B_C;tlp 10 -3;A to B\n"
                                           "no zone;Laps;tlp 10 0;Circuit\n"
                                           "no zone;One;tlp 10 0;Checkpoints\n");
    const std::string locked = Output("locked.tsc");
    EXPECT_NE(locked.find("EMD_SetName \"Laps\"\n"), std::string::npos) << locked;
    EXPECT_NE(locked.find("EMD_SetName \"Scripted\"\n"), std::string::npos) << locked;
    EXPECT_EQ(locked.find("\"One\""), std::string::npos) << locked;
}

TEST_F(RaceListBuildTest, WithoutKeptNumbersTheScriptFileIsEmptyAndTheBuildGoesOn)
{
    generated.push_back(Race("G", 1, {}, {}));
    Build();
    EXPECT_EQ(Output("locked.tsc"), "");
    EXPECT_EQ(container.races.size(), 1u);
}

TEST_F(RaceListBuildTest, WithClearTheGeneratedDescriptionsAreGoneAndASecondBuildHoldsTheScriptedOnes)
{
    generated.push_back(Race("G", 1, {}, {}));
    scripted.push_back(Race("S", 1, {}, {}));
    // The generated list is emptied after its races were taken over, so this build still holds
    // both races and the next one finds just the scripted description.
    Build(true);
    EXPECT_EQ(container.races.size(), 2u);
    EXPECT_TRUE(generated.empty());
    Build();
    ASSERT_EQ(container.races.size(), 1u);
    EXPECT_STREQ(container.races[0].name, "S");
    EXPECT_EQ(scripted.size(), 1u) << "the scripted list is read, not moved";
}

TEST_F(RaceListBuildTest, ARebuildKeepsTheCareerStateOfARaceOfTheSameName)
{
    scripted.push_back(Race("Quarry", 1, {}, {}));
    Build();
    container.races[0].medalState = 1;
    container.races[0].unlocked = 1;
    container.races[0].result.bestRank = 2;
    // Inserting in front moves Quarry from row 0 to row 1. State carried over by row would land on
    // New, so this shows that the name decides.
    scripted.insert(scripted.begin(), Race("New", 1, {}, {}));
    Build();
    ASSERT_EQ(container.races.size(), 2u);
    EXPECT_EQ(container.races[1].medalState, 1);
    EXPECT_EQ(container.races[1].unlocked, 1);
    EXPECT_EQ(container.races[1].result.bestRank, 2);
    EXPECT_EQ(container.races[1].ownIndex, 1);
    EXPECT_EQ(container.races[0].medalState, MissionInfo::kNoMedal);
}

TEST(RaceListExports, KeptNumbersAreTheLeadingDigitsOfLinesThatStartWithOne)
{
    // The 99 must be gone afterwards, because parsing replaces the old contents.
    std::vector<int32_t> kept = {99};
    // A line counts when its first character is a digit, so the indented 3 and x8 are passed over.
    // A number too large for int32_t stops at 2147483647, and the last line needs no line end.
    ParseKeptRaceNumbers("12\n 3\n7 races\nx8\n\n99999999999\r\n4", kept);
    EXPECT_EQ(kept, (std::vector<int32_t>{12, 7, 2147483647, 4}));
}

TEST(RaceListExports, TheRaceListTextHasRowCaptionNameAndTimer)
{
    std::vector<MissionInfo> races(2);
    std::snprintf(races[0].name, sizeof(races[0].name), "%s", "First;one");
    races[0].timer = 90.5f;
    // Kind 3 takes its caption from text 5603, stored below. The first race has no stored caption,
    // so its column stays empty.
    races[1].kind = 3;
    TextTable texts;
    texts.SetBankMarker(0);
    ASSERT_TRUE(texts.StoreText(5603, "Trail"));
    EXPECT_EQ(RaceListText(races, texts), "0;;First_one;90.500000\n1;Trail;;0.000000\n");
}

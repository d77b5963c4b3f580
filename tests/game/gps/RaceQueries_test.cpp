/*
 * Checks the questions asked about a race: gate width, category, leaderboard time, vehicle rules,
 * marker size, availability, road length and ground height. Questions that depend on the map use
 * the fixture, whose RaceWorld points at two real roads and a terrain that was not generated. The
 * others build a race or a catalogue in place, mostly as tables of cases. An empty RaceWorld
 * serves as the input for having no world, and several questions answer it with a value of their
 * own.
 */
#include "game/gps/RaceQueries.h"

#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

/// A trail (type 5) along z = 0, a highway along x = 1000 and a generated world that is not
/// generated (heights 0, no zones).
class RaceQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        SetUpRoadTypes(colour, colour, colour);
        AddRoad({{0, 0}, {400, 0}}, 5);
        AddRoad({{1000, -200}, {1000, 200}}, kRoadTypeHighway);
        ASSERT_TRUE(roads.BuildGrid(true));
        world.world = &generated;
        world.roads = &roads;
    }
    void AddRoad(std::vector<Vec2f> points, uint8_t type)
    {
        int32_t count = static_cast<int32_t>(points.size());
        ASSERT_GE(roads.AddRoad(points.data(), count, type), 0);
    }

    // The slot below is given the address of pool, so pool must be declared first: members are
    // destroyed in reverse order, and it then outlives the slot.
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    StockRoads roads;
    GenWorldTerrain_Z generated;
    RaceWorld world;
};

// The container's services are plain function pointers, which can carry no state, so the answers
// come from these globals. They outlast a test, so a test that changes them sets them back.
bool gHeld = false;
int32_t gHubKind = 3;
bool HeldForTest() { return gHeld; }
int32_t HubKindForTest(int32_t) { return gHubKind; }
bool HubOpenForTest(int32_t) { return true; }

} // namespace

TEST_F(RaceQueriesTest, GateWidthsComeFromTheEditedGatesOrTheRoadThere)
{
    MissionInfo edited;
    edited.kind = RaceDesc::kLevelRaceKind;
    edited.startPosition = {10, 0, 10};
    // Edited gates store half of what the query returns: 6 is reported as 12, 4 as 8 and 5 as 10.
    edited.startGateWidth = 6.0f;
    edited.endPosition = {50, 0, 50};
    edited.endGateWidth = 4.0f;
    edited.checkpoints.Add({30, 0, 30});
    edited.checkpointGateWidths.Add(5.0f);
    MissionInfo generatedRace;
    // The trail's width follows from its road type but never falls below 2 * 8 = 16; an inner fade
    // edge of 10 would give 2 * 12 = 24.
    const float trail = 2.0f * std::max(8.0f, GetRoadType(5)->fadeInnerEdge + 2.0f);
    struct Case {
        const MissionInfo* race;
        float x, z, width;
    };
    // An edited race matches the point against its own gates with some tolerance, so x 10.9 still
    // finds the gate at 10, and a point near no gate gives 0. A generated race asks the road: 1
    // from the trail's line is on it, while 2.5 from it, or far from both roads, gives 20.
    const Case cases[] = {
        {&edited, 10.9f, 10.0f, 12.0f},     {&edited, 50.0f, 50.5f, 8.0f},   {&edited, 30.0f, 30.0f, 10.0f},
        {&edited, 20.0f, 20.0f, 0.0f},      {&generatedRace, 1000.0f, 50.0f, 36.0f},
        {&generatedRace, 100.0f, 1.0f, trail}, {&generatedRace, 100.0f, 2.5f, 20.0f},
        {&generatedRace, 5000.0f, 5000.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        EXPECT_FLOAT_EQ(GetRaceGateWidth(world, *c.race, c.x, c.z), c.width);
    }
    // With no world the answer is -1, which differs from the 0 for finding no edited gate.
    EXPECT_FLOAT_EQ(GetRaceGateWidth(RaceWorld{}, generatedRace, 100.0f, 0.0f), -1.0f);
}

TEST(RaceQueries, CategoriesFollowTheScenarioAndForScenario9TheRaceMode)
{
    struct Case {
        int32_t scenario;
        int32_t mode;
        int checkpoints;
        float bonus;
        int32_t category;
    };
    // Scenario 4 depends on the race's contents: checkpoints alone give 6, checkpoints with a time
    // bonus 5, and no checkpoints 1. Scenario 9 goes by raceMode, where mode 3 with checkpoints
    // gives 6 just as scenario 4 does. Scenarios 0 and 10, and scenario 9 with mode -1, have no
    // category and give -1.
    const Case cases[] = {
        {1, -1, 0, 0, 12}, {7, -1, 0, 0, 12}, {2, -1, 0, 0, 9},  {3, -1, 0, 0, 7},  {4, -1, 3, 0, 6},
        {4, -1, 3, 2, 5},  {4, -1, 0, 2, 1},  {5, -1, 1, 0, 6},  {6, -1, 0, 0, 8},  {8, -1, 0, 0, 8},
        {9, 0, 0, 0, 12},  {9, 1, 0, 0, 9},   {9, 2, 0, 0, 7},   {9, 3, 3, 0, 6},   {9, 4, 0, 0, 8},
        {9, 5, 0, 0, 11},  {9, 6, 0, 0, 4},   {9, -1, 0, 0, -1}, {11, -1, 0, 0, 2}, {13, -1, 0, 0, 3},
        {10, -1, 0, 0, -1}, {0, -1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scenario << " mode " << c.mode);
        MissionInfo race;
        race.raceScenario = c.scenario;
        race.raceMode = c.mode;
        for (int i = 0; i < c.checkpoints; ++i)
            race.checkpoints.Add({});
        race.keptCheckTimeBonus = c.bonus;
        EXPECT_EQ(GetRaceTypeCategory(race), c.category);
    }
    MissionInfo bonuses;
    // keptCheckTimeBonus is left alone here, so the bonus can be found in the list for each
    // checkpoint alone.
    bonuses.raceScenario = 4;
    bonuses.checkpoints.Add({});
    bonuses.checkpointTimeBonuses.Add(3.0f);
    EXPECT_EQ(GetRaceTypeCategory(bonuses), 5) << "checkpoint bonuses count as a bonus";
}

TEST(RaceQueries, LeaderboardTimesAreTheStoredComplementInHundredths)
{
    LeaderboardRow row;
    // The time is 0x7FFFFFFF minus the stored value, in hundredths of a second: 6150 hundredths
    // are 61.5 seconds.
    row.storedTimes[0] = 0x7FFFFFFFu - 6150u;
    row.storedTimes[1] = 0x7FFFFFFFu;
    EXPECT_FLOAT_EQ(LeaderboardTime(row, 0), 61.5f);
    EXPECT_FLOAT_EQ(LeaderboardTime(row, 1), 0.0f);
    // One past the maximum gives -1 hundredth, so the difference has to be taken as a signed
    // number.
    row.storedTimes[1] = 0x80000000u;
    EXPECT_FLOAT_EQ(LeaderboardTime(row, 1), -0.01f);
}

TEST(RaceQueries, VehicleChecksGoThroughTheCatalogue)
{
    VehiclesDataMgr_G catalogue;
    for (const char* name : {"BUGGY_A", "TRUCK_B", "QUAD_C"}) {
        VehiclesDataMgr_G::Entry entry;
        std::snprintf(entry.pictureName, sizeof(entry.pictureName), "%s", name);
        catalogue.entries.push_back(entry);
    }
    RaceDesc race;
    // The race names vehicles by their place in the catalogue, so 1 is TRUCK_B and 2 is QUAD_C.
    // The order in which the entries were added matters.
    race.forbiddenVehicles.Add(1);
    race.furtherVehicles.Add(2);
    struct Case {
        uint32_t key;
        bool allowed;
        bool listed;
    };
    // Key 0 belongs to no entry here and is neither allowed nor listed. BUGGY_A shows that a
    // vehicle may be allowed without being listed.
    const Case cases[] = {
        {NameKeyOf("BUGGY_A"), true, false},
        {NameKeyOf("TRUCK_B"), false, false},
        {NameKeyOf("QUAD_C"), true, true},
        {0u, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetVehicleAllowedByFilter(catalogue, c.key, race), c.allowed) << c.key;
        EXPECT_EQ(IsVehicleInRaceList(catalogue, c.key, race), c.listed) << c.key;
    }
}

TEST_F(RaceQueriesTest, MarkerSizeAndAvailabilityOfGeneratedRaces)
{
    MissionInfo race;
    race.startPosition = {100, 0, 0};
    const float onRoad = GetRoadType(5)->shoulderInnerEdge;
    // A shoulder edge of practically zero would give no visible marker size, so 10 stands in for
    // it, the same size as away from the roads.
    EXPECT_FLOAT_EQ(GetGeneratedRaceMarkerSize(world, race), onRoad < 0.001f ? 10.0f : onRoad);
    race.startPosition = {5000, 0, 5000};
    EXPECT_FLOAT_EQ(GetGeneratedRaceMarkerSize(world, race), 10.0f);
    EXPECT_FLOAT_EQ(GetGeneratedRaceMarkerSize(RaceWorld{}, race), 10000.0f);

    GeneratedOfflineVisibleObject container;
    container.services = {&HubKindForTest, &HubOpenForTest, &HeldForTest};
    struct Case {
        bool held;
        int32_t hubKind;
        bool withWorld;
        bool available;
    };
    // The first row is the one that passes; each later row changes one condition and must fail.
    // Hub kind 1 fails because the race starts outside any zone, even though HubOpenForTest
    // reports the hub as open.
    const Case cases[] = {
        {false, 3, true, true}, {true, 3, true, false}, {false, 3, false, false}, {false, 1, true, false},
    };
    for (const Case& c : cases) {
        gHeld = c.held;
        gHubKind = c.hubKind;
        EXPECT_EQ(IsGeneratedRaceAvailable(container, c.withWorld ? world : RaceWorld{}, race), c.available)
            << c.held << " " << c.hubKind << " " << c.withWorld << " (a hub race's start lies in no zone)";
    }
    gHeld = false;
    gHubKind = 3;
}

TEST_F(RaceQueriesTest, TheRoadLengthIsStraightWithoutAGraph)
{
    MissionInfo race;
    race.startPosition = {0, 0, 0};
    // The ends lie 50 apart (30 and 40 along the axes), so the 0 below is the answer for having no
    // graph and not a measured distance.
    race.endPosition = {30, 0, 40};
    EXPECT_FLOAT_EQ(GetRaceRoadLength(world, race), 0.0f) << "no graph";
}

TEST(RaceQueries, OnlyTheDescribedRacesAreDroppedOnTheTerrain)
{
    GeneratedOfflineVisibleObject container;
    container.races.resize(2);
    for (MissionInfo& race : container.races) {
        race.startPosition.y = 7.0f;
        race.checkpoints.Add({1, 7, 1});
        race.endPosition.y = 7.0f;
    }
    // Rows below describedCount are dropped, so row 0 changes and row 1 does not. With a null
    // terrain the height is 0.
    container.describedCount = 1;
    DropRacesOnTerrain(container, nullptr);
    EXPECT_FLOAT_EQ(container.races[0].startPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(container.races[0].checkpoints[0].y, 0.0f);
    EXPECT_FLOAT_EQ(container.races[0].endPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(container.races[1].startPosition.y, 7.0f) << "an edited race keeps its heights";
}

/*
 * Exercises the race container: the grid of gate records that keeps ground clear, the gate parts
 * it reports for display, and the offer that turns a nearby race into a started one. Races are
 * added to the container and registered, which files a record for each gate. Frame then collects
 * the visible parts into a list that the tests search by key, while Update moves the offer along
 * using the player's position and the fake services. The fakes hold the run and HUD state that
 * both paths read or change.
 */
#include "game/gps/GeneratedOfflineVisibleObject.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "tests/game/gps/RaceServiceFakes.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Entry = VisibleObjectMgr_G::VisibleEntry;

/// A trail (type 5) along z = 0 from x 0 to 400, a generated world that is not generated, the
/// race container with fake race services, a player node and parameter 360 at 6.
class RaceGateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The road type table is filled before the trail is laid; the blocking test reads the
        // trail's half width from it.
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        SetUpRoadTypes(colour, colour, colour);
        std::vector<Vec2f> trail{{0, 0}, {400, 0}};
        int32_t count = 2;
        ASSERT_GE(roads.AddRoad(trail.data(), count, 5), 0);
        ASSERT_TRUE(roads.BuildGrid(true));
        races.ResetRaceList();
        races.genWorld = &generated;
        races.gateRoads = &roads;
        races.services.race = &run;
        races.services.host = &host;
        // Far from the gates of every test, so a test that needs the player near a start has to
        // move it there.
        player.MoveTo({5000, 0, 5000});
    }

    // Registers the race with the values passed in. Fields such as kind, taken, shown and lapCount
    // may still be changed through the returned reference, because collecting reads them each
    // frame; whatever shapes the gate records must be set before registration.
    MissionInfo& AddRace(const char* name, Vec3f start, Vec3f end, std::vector<Vec3f> checks = {},
                         std::vector<int32_t> kinds = {})
    {
        races.races.emplace_back();
        MissionInfo& race = races.races.back();
        std::snprintf(race.name, sizeof(race.name), "%s", name);
        race.startPosition = start;
        race.endPosition = end;
        // -1 means that the gate lies on no road.
        race.startRoad = race.endRoad = -1;
        // The checkpoint lists run in parallel, so each one gets an entry for every checkpoint.
        // Kinds that are not given default to 1. The list of gate widths stays empty, and a test
        // that needs one adds it.
        for (size_t i = 0; i < checks.size(); ++i) {
            race.checkpoints.Add(checks[i]);
            race.orientations.Add({});
            race.checkpointRoads.Add(-1);
            race.checkpointKinds.Add(i < kinds.size() ? kinds[i] : 1);
        }
        races.RegisterMission(race);
        return race;
    }

    // The list is linked by index and index 0 ends it, so slot 0 never holds an entry. Returns
    // null when no entry has the key.
    Entry* Find(int32_t side, int32_t kind, int32_t index)
    {
        const uint32_t key = GeneratedOfflineVisibleObject::GateKey(side, kind, index);
        for (uint16_t i = list.Head(); i != 0; i = list.At(i).next)
            if (list.At(i).key == key)
                return list.At(i).entry;
        return nullptr;
    }

    // One display pass. The list lives on between calls, so an entry reported again under the same
    // key can keep what was done to it.
    void Frame()
    {
        list.BeginFrame();
        races.Collect(list, 10000.0f);
        list.EndFrame(nullptr);
    }

    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    StockRoads roads;
    GenWorldTerrain_Z generated;
    FakeRaceRun run;
    FakeOfferHost host;
    NodeLocalPlayer player;
    OneParameter postOffset{GeneratedOfflineVisibleObject::kPostOffsetParameter, 6.0f};
    // Holds pointers to roads, generated, run and host. Members are destroyed in reverse order, so
    // it must stay declared after them.
    GeneratedOfflineVisibleObject races;
    VisibleObjectMgr_G::VisibleEntryList list;
};

// The service hooks are plain functions with no object to keep state in, so their answers live in
// globals. The offer test sets them for each case and puts these values back at its end.
int32_t gOfferHub = 3;
bool gOfferHeld = false;
int32_t gOfferLevel = 0;
int32_t OfferHub(int32_t) { return gOfferHub; }
bool OfferHeld() { return gOfferHeld; }
int32_t OfferLevel() { return gOfferLevel; }

// Distance on the ground, ignoring height.
float Horizontal(const Vec3f& a, const Vec3f& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

} // namespace

TEST_F(RaceGateTest, StartAndFinishSquaresGrowWithTheAIDrivers)
{
    struct Case {
        int32_t aiCount;
        float reach;
    };
    // No drivers give a reach of 10, one or two give 20 and four give 30. The checkpoint, gate 1,
    // keeps 25 whatever the number.
    for (const Case c : {Case{4, 30}, Case{1, 20}, Case{2, 20}, Case{0, 10}}) {
        SCOPED_TRACE(c.aiCount);
        races.ResetRaceList();
        // Filled in by hand because AddRace would register the race before aiCount is set, and the
        // reach is fixed at registration.
        races.races.emplace_back();
        MissionInfo& race = races.races.back();
        race.aiCount = c.aiCount;
        race.startPosition = race.endPosition = {2000, 0, 2000};
        race.checkpoints.Add({2100, 0, 2000});
        races.RegisterMission(race);
        const std::vector<RaceGateGrid::Record> records = races.gates.UsedRecords();
        ASSERT_EQ(records.size(), 3u) << "start, checkpoint and a finish even where it starts";
        for (const RaceGateGrid::Record& r : records)
            EXPECT_FLOAT_EQ(r.reach, r.gate == 1 ? 25.0f : c.reach) << "gate " << r.gate;
    }
}

TEST_F(RaceGateTest, GatesBlockTheirReachPlusTheRoadsHalfWidth)
{
    AddRace("a", {2000, 0, 2000}, {2000, 0, 2000});  // no road: half width 20, reach 10
    races.races.emplace_back();
    MissionInfo& onRoad = races.races.back();
    onRoad.startPosition = {100, 0, 0};
    onRoad.endPosition = {300, 0, 0};
    // The road number must be known before RegisterMission, so this race too is built without
    // AddRace.
    onRoad.startRoad = roads.GetNearestRoadIndex({100, 0});
    onRoad.endRoad = -1;
    ASSERT_GE(onRoad.startRoad, 0);
    races.RegisterMission(onRoad);
    const float trail = GetRoadType(5)->coreHalfWidth;
    struct Case {
        float x, z, r;
        bool clear;
    };
    // Off the roads a gate blocks up to 20 + 10 plus the tested radius of 5, so 34.9 is blocked
    // and 35.1 is clear. On the trail its own half width replaces the 20, giving 10 + 5 + trail.
    // The last point has no gate near it.
    const Case cases[] = {
        {2000 + 34.9f, 2000, 5, false}, {2000 + 35.1f, 2000, 5, true},
        {100, 15 + trail - 0.1f, 5, false}, {100, 15 + trail + 0.1f, 5, true},
        {-3000, -3000, 50, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(races.IsClearOfRaceGates(c.x, 0, c.z, c.r), c.clear) << c.x << " " << c.z;

    races.ResetRaceList();
    races.gateRoads = nullptr;
    races.genWorld = nullptr;
    AddRace("a", {2000, 0, 2000}, {2000, 0, 2000});
    // 1890 is 110 from the gate, well beyond 30 + 1, so it is the shared cell that blocks here and
    // not the distance.
    EXPECT_FALSE(races.IsClearOfRaceGates(1890, 0, 2000, 1)) << "without a world every gate of the cell blocks";
    EXPECT_TRUE(races.IsClearOfRaceGates(-3000, 0, -3000, 5));
}

TEST_F(RaceGateTest, EachBuildLeavesNoStaleGateRecord)
{
    AddRace("a", {2000, 0, 2000}, {2500, 0, 2000}, {{2200, 0, 2000}});
    // Three records, for start, checkpoint and finish, set the capacity that the rebuilds must not
    // exceed.
    const uint16_t capacity = races.gates.Capacity();
    for (int build = 0; build < 3; ++build) {
        races.ResetRaceList();
        AddRace("b", {-2000, 0, -2000}, {-2500, 0, -2000}, {{-2200, 0, -2000}});
    }
    EXPECT_EQ(races.gates.Count(), 3);
    EXPECT_EQ(races.gates.Capacity(), capacity) << "the freed records are used again";
    // The first race's start must be free again after the list was reset.
    EXPECT_TRUE(races.IsClearOfRaceGates(2000, 0, 2000, 1));
    EXPECT_FALSE(races.IsClearOfRaceGates(-2000, 0, -2000, 1));
}

TEST_F(RaceGateTest, NamesAreFoundIgnoringTheCaseOfAsciiLettersOnly)
{
    AddRace("Hill Climb", {}, {});
    // The two bytes are the UTF-8 form of a capital E with an acute accent. The small letter
    // differs in its second byte, which is outside ASCII and so is not folded.
    AddRace("\xC3\x89tape", {}, {});
    EXPECT_EQ(races.FindMissionIndexByName("hILL cLIMB"), 0);
    EXPECT_EQ(races.FindMissionByName("HILL CLIMB"), &races.races[0]);
    // The whole name must match: a trailing space is enough to miss it.
    EXPECT_EQ(races.FindMissionIndexByName("Hill Climb "), -1);
    EXPECT_EQ(races.FindMissionIndexByName("\xC3\xA9tape"), -1);
    EXPECT_EQ(races.FindMissionIndexByName(nullptr), -1);
    EXPECT_EQ(races.FindMissionByName("none"), nullptr);
}

TEST(RaceResultBlocks, StartUnplayedAndKeepTheOptionLevelInItsRange)
{
    RaceResultBlock block;
    block.bestRank = 1;
    block.bestOnlineTime = 5;
    InitResultBlock(block);
    EXPECT_EQ(block.bestRank, 255);
    EXPECT_EQ(block.lastMedal, 3);
    // The largest 64-bit value, so any real time is lower than that of an unplayed race.
    EXPECT_EQ(block.bestOnlineTime, ~uint64_t{0});
    // Levels are clamped to 0 to 5: -1 becomes 0 and 9 becomes 5.
    for (const auto& [level, stored] : {std::pair{-1, 0}, std::pair{3, 3}, std::pair{9, 5}}) {
        SetOptionLevel(block, level);
        EXPECT_EQ(block.optionLevel, stored) << level;
    }
}

TEST_F(RaceGateTest, EveryRaceStartAroundThePlayerShowsItsThreePartGate)
{
    MissionInfo& race = AddRace("Dune Run", {1000, 0, 1000}, {1500, 0, 1000});
    race.kind = RaceDesc::kLevelRaceKind;
    race.startGateWidth = 4.0f;  // an edited gate 8 wide: raised to 20
    AddRace("Taken", {1100, 0, 1000}, {1500, 0, 1000}).taken = 1;
    AddRace("Editor", {1200, 0, 1000}, {1500, 0, 1000}).shown = 0;
    Frame();
    EXPECT_EQ(list.Count(), 3) << "taken and race-editor races show no start gate";
    // The parts differ in side and kind: left post 2 and 5, middle 0 and 3, right post 1 and 6.
    Entry* left = Find(2, 5, 0);
    Entry* middle = Find(0, 3, 0);
    Entry* right = Find(1, 6, 0);
    ASSERT_TRUE(left && middle && right);
    // A key has the top bit set, the side from bit 25, the kind from bit 16 and the race index in
    // the low bits, here 0. The part reported last is at the head, so new entries go in front.
    EXPECT_EQ(list.At(list.Head()).key, 0x80000000u | 1u << 25 | 6u << 16) << "right post reported last";
    EXPECT_STREQ(middle->name, "Dune Run");
    EXPECT_STREQ(left->name, "");
    // The width of 20 puts the posts 10 to either side of the centre at x 1000.
    EXPECT_FLOAT_EQ(left->position.x, 1010.0f) << "left post on the frame's positive x side";
    EXPECT_FLOAT_EQ(right->position.x, 990.0f);
    for (Entry* e : {left, middle, right}) {
        EXPECT_EQ(e->yawOnly, 1);
        EXPECT_FLOAT_EQ(e->heightOffset, -0.3f);
        // A half turn about the vertical axis has a y component of 1 or -1. Both signs stand for
        // the same rotation, hence the absolute value.
        EXPECT_NEAR(std::fabs(e->rotation.y), 1.0f, 1e-6f) << "kinds up to 8 turn half a turn";
    }
    // Spawned parts are kept as they are.
    for (Entry* e : {left, middle, right})
        e->spawned = 1;
    // A position that collecting would not produce, so finding it after the next frame proves that
    // the spawned part was not rewritten.
    middle->position.x = -1.0f;
    Frame();
    ASSERT_NE(Find(0, 3, 0), nullptr);
    EXPECT_FLOAT_EQ(Find(0, 3, 0)->position.x, -1.0f);
}

TEST_F(RaceGateTest, ARunningRaceShowsItsGatesFlagsLightsAndMarksByGateKind)
{
    struct Case {
        int32_t gateKind;
        std::vector<int32_t> kinds;  // entry kinds shown for the checkpoint that is next
    };
    // Gate kinds 1 and 2 differ in their first pair, 11 and 10 against 13 and 12, and share 15, 14
    // and 9. Kind 3 has the shared three alone; kinds 0 and 4 show nothing.
    const Case cases[] = {
        {0, {}}, {1, {11, 10, 15, 14, 9}}, {2, {13, 12, 15, 14, 9}}, {4, {}}, {3, {15, 14, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gateKind);
        races.ResetRaceList();
        // Each case uses the same keys, so entries left from the previous one could be found by
        // mistake.
        list.Clear();
        MissionInfo& race = AddRace("Run", {1000, 0, 1000}, {1500, 0, 1000}, {{1200, 0, 1000}}, {c.gateKind});
        race.kind = RaceDesc::kLevelRaceKind;
        // Half the width of the gate. Parameter 360 is 6 in this fixture and exceeds it, so the
        // parts stand 6 from the centre.
        race.checkpointGateWidths.Add(4.0f);
        run.idle = false;
        run.missionIndex = 0;
        Frame();
        for (int32_t kind : c.kinds) {
            // Kind 9 stands in the middle; of the paired kinds the odd ones are on side 1 and the
            // even ones on side 2.
            const int32_t side = kind == 9 ? 0 : (kind % 2 == 1 ? 1 : 2);
            Entry* e = Find(side, kind, 0);
            ASSERT_NE(e, nullptr) << kind;
            if (kind != 9) {
                EXPECT_FLOAT_EQ(Horizontal(e->position, {1200, 0, 1000}), 6.0f) << "max(8 / 2, parameter 360)";
            }
            if (kind >= 10) {
                EXPECT_NEAR(e->rotation.w, 1.0f, 1e-6f) << "flags are not turned";
            }
        }
        // Three parts for the start and three for the finish, plus those of the checkpoint.
        EXPECT_EQ(list.Count(), 6 + c.kinds.size()) << "finish and start gates";
        EXPECT_STREQ(Find(0, 7, 0)->name, "Finish");
        EXPECT_FLOAT_EQ(Find(2, 5, 0)->position.x, 1010.0f) << "the start keeps its posts";
        // Start and finish both use kind 5 for the left post, so the finish sets an extra bit in
        // the index to keep the keys apart.
        EXPECT_FLOAT_EQ(Find(2, 5, GeneratedOfflineVisibleObject::kFinishKeyBit)->position.x, 1510.0f);
    }
}

TEST_F(RaceGateTest, CircuitsCloseFinishesAndEditorRacesShowNoFinishGate)
{
    struct Case {
        int32_t laps;
        Vec3f end;
        uint8_t shown;
        bool finish;
        bool start;
    };
    // A lap count makes a circuit, and so does an end 0.05 from the start; neither has a separate
    // finish gate. With shown at 0 the start gate is missing as well, even while the race runs.
    const Case cases[] = {
        {0, {1500, 0, 1000}, 1, true, true},
        {2, {1500, 0, 1000}, 1, false, true},
        {0, {1000.05f, 0, 1000}, 1, false, true},
        {0, {1500, 0, 1000}, 0, false, false},
    };
    run.idle = false;
    run.missionIndex = 0;
    for (const Case& c : cases) {
        races.ResetRaceList();
        list.Clear();
        MissionInfo& race = AddRace("Run", {1000, 0, 1000}, c.end);
        race.lapCount = c.laps;
        race.shown = c.shown;
        Frame();
        EXPECT_EQ(Find(0, 7, 0) != nullptr, c.finish) << c.laps << " " << c.end.x;
        EXPECT_EQ(Find(0, 3, 0) != nullptr, c.start);
    }
}

TEST_F(RaceGateTest, OnlyTheNextPoppingCheckpointShowsAndKindFourIsLeftAlone)
{
    TestClassManager classes;
    // The race stores its popping nodes as handles, so they are created through the class manager
    // instead of on the stack. The base class is registered before the class that names it.
    classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes->RegisterClass("BaseObject_Z", "Node_Z", &Construct<Node_Z>);
    Node_Z& first = classes.Make<Node_Z>("Node_Z", "POP_FIRST");
    Node_Z& second = classes.Make<Node_Z>("Node_Z", "POP_SECOND");
    Node_Z& third = classes.Make<Node_Z>("Node_Z", "POP_THIRD");
    Node_Z& child = classes.Make<Node_Z>("Node_Z", "POP_CHILD");
    first.firstChild = &child;
    MissionInfo& race = AddRace("Pop", {1000, 0, 1000}, {1500, 0, 1000},
                                {{1100, 0, 1000}, {1200, 0, 1000}, {1300, 0, 1000}}, {0, 0, 4});
    for (Node_Z* node : {&first, &second, &third})
        race.poppingNodes.Add(node->GetHandle());
    // Hidden beforehand so that showing it is a visible change; the other nodes begin without the
    // flag.
    first.flags |= Node_Z::kHidden;
    run.idle = false;
    run.missionIndex = 0;
    run.next = 0;
    Frame();
    // The manager deletes the child as an object of its own, so the link is cut before DeleteAll.
    first.firstChild = nullptr;
    EXPECT_EQ(first.flags & Node_Z::kHidden, 0u) << "the next one shows";
    // The test never hid the child, so the flag was set during the frame: showing a checkpoint
    // clears it on the node itself but not below.
    EXPECT_NE(child.flags & Node_Z::kHidden, 0u) << "its descendants stay hidden";
    EXPECT_NE(second.flags & Node_Z::kHidden, 0u);
    EXPECT_EQ(third.flags & Node_Z::kHidden, 0u) << "kind 4 leaves its object as it is";
    classes.DeleteAll();
}

TEST_F(RaceGateTest, ThePlayerIsInTheOfferZoneWithinTheStartsMarkerSize)
{
    VisibleObjectMgr_G registry;
    AddRace("Offer", {1000, 0, 1000}, {1500, 0, 1000});
    struct Case {
        float distance;
        bool world;
        uint8_t inZone;
    };
    // Off the roads a start's marker is 10; without a world it is 10000 and the search's 100 holds.
    for (const Case c : {Case{9, true, 1}, Case{10, true, 0}, Case{99, false, 1}, Case{100, false, 0}}) {
        races.genWorld = c.world ? &generated : nullptr;
        player.MoveTo({1000 + c.distance, 0, 1000});
        // Neither 0 nor 1, so the check proves that Update wrote the result. Both limits are
        // exclusive: 9 is inside a marker of 10 and 10 is not, and likewise 99 and 100.
        races.inStartZone = 7;
        races.Update(registry, 0.1f);
        EXPECT_EQ(races.inStartZone, c.inZone) << c.distance;
    }
}

TEST_F(RaceGateTest, TheOfferMovesFromOfferedToConfirmedToStarted)
{
    VisibleObjectMgr_G registry;
    registry.levelState = &OfferLevel;
    races.services.raceHubKind = &OfferHub;
    races.services.racesHeld = &OfferHeld;
    AddRace("Offer", {1000, 0, 1000}, {1500, 0, 1000});
    player.MoveTo({1005, 0, 1000});
    struct Case {
        const char* what;
        int32_t state;
        bool held = false, fade = false, accept = false, suspended = false, pause = false, freeRide = false;
        bool running = false, idle = true;
        int32_t hub = 3, level = 0;
        // After the frame:
        int32_t stateAfter = 0, missionIndex = -1, started = -1, page = -1;
        uint8_t inZone = 1;
    };
    // Each case starts in a given HUD state and runs a single Update, so offering (0 to 1),
    // confirming (1 to 3) and starting (in 3) take separate frames. A missionIndex of 0 with an
    // unchanged state shows that the race was selected although the step did not complete.
    const Case cases[] = {
        {.what = "an available race is offered", .state = 0, .stateAfter = 1, .missionIndex = 0},
        {.what = "a held race is not", .state = 0, .held = true, .stateAfter = 0},
        {.what = "a running fade waits", .state = 0, .fade = true, .stateAfter = 0, .missionIndex = 0},
        {.what = "accept confirms", .state = 1, .accept = true, .stateAfter = 3, .missionIndex = 0},
        {.what = "no accept", .state = 1, .stateAfter = 1},
        {.what = "suspended play", .state = 1, .accept = true, .suspended = true, .stateAfter = 1},
        {.what = "the pause menu", .state = 1, .accept = true, .pause = true, .stateAfter = 1},
        {.what = "free ride warns", .state = 1, .accept = true, .freeRide = true, .stateAfter = 1, .missionIndex = 0},
        {.what = "no hub starts", .state = 3, .stateAfter = 3, .started = 0},
        {.what = "a hub opens its page", .state = 3, .hub = 1, .stateAfter = 3, .page = 0},
        {.what = "confirmed under the pause menu", .state = 3, .pause = true, .stateAfter = 3},
        {.what = "a race runs", .state = 0, .running = true, .stateAfter = 0, .inZone = 0},
        {.what = "a race under way", .state = 0, .idle = false, .stateAfter = 0, .inZone = 7},
        {.what = "the level in transition", .state = 0, .level = 2, .stateAfter = 0, .inZone = 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        races.races[0].taken = 0;
        races.races[0].listWord = 3;
        // Assigned in place, as is run below, because the container's services keep pointing at
        // these two objects.
        host = FakeOfferHost();
        host.hud.state = c.state;
        host.hud.fadeFlag = c.fade ? 1 : 0;
        // Ten times the step given to Update, so a fade that is set cannot run out within the
        // frame.
        host.hud.fadeTime = 1.0f;
        host.accept = c.accept;
        host.suspended = c.suspended;
        host.pauseMenu = c.pause;
        host.freeRide = c.freeRide;
        run = FakeRaceRun();
        run.running = c.running;
        run.idle = c.idle;
        gOfferHeld = c.held;
        gOfferHub = c.hub;
        gOfferLevel = c.level;
        // An expected 7 means that Update left before the zone check, as it does for a race under
        // way or a level in transition; a running race clears the value to 0.
        races.inStartZone = 7;
        races.Update(registry, 0.1f);
        EXPECT_EQ(host.hud.state, c.stateAfter);
        EXPECT_EQ(run.missionIndex, c.missionIndex);
        EXPECT_EQ(run.startedRow, c.started);
        EXPECT_EQ(host.pageRow, c.page);
        EXPECT_EQ(races.inStartZone, c.inZone);
        EXPECT_EQ(races.races[0].taken, c.started == 0 ? 1 : 0);
        // Starting adds the bit of value 4 to the word: 3 becomes 7.
        EXPECT_EQ(races.races[0].listWord, c.started == 0 ? 7 : 3);
        if (c.started == 0) {
            EXPECT_FLOAT_EQ(run.startClock, 42.0f) << "started with the game clock";
        }
        if (c.freeRide) {
            // Packs two checks into one number: 12 is one warning and popup kind 2.
            EXPECT_EQ(host.warnings * 10 + host.hud.popupKind, 12);
        }
    }
    gOfferHeld = false;
    gOfferHub = 3;
    gOfferLevel = 0;
}

TEST_F(RaceGateTest, AQuitRaceShowsItsStartGateAgain)
{
    MissionInfo& race = AddRace("Again", {1000, 0, 1000}, {1500, 0, 1000});
    race.taken = 1;
    Frame();
    EXPECT_EQ(Find(0, 3, 0), nullptr);
    // Clearing the mark is enough to bring the gate back; the race is not registered again.
    race.taken = 0;
    Frame();
    EXPECT_NE(Find(0, 3, 0), nullptr);
}

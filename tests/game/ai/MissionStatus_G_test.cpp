/*
 * Drives one race status through starting, running, ending and quitting races, with the
 * surrounding game replaced by a host that records calls and returns scripted answers. The tests
 * set the status's fields directly, call a step such as StepStates, UpdateConditions or
 * QuitMission, then read the fields and the host's lists and counters. Time comes only from the dt
 * given to a step and from the host's clock, which moves only when a test sets it. One fixture
 * holds the host and a weather manager; two others build on it, one with a racer list for the end
 * conditions and one with a scripted session for online races. Many tables run on one status, so
 * what a case leaves behind is reset inside the loop.
 */
#include "game/ai/MissionStatus_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/DynamicsSwitches.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/RaceStatusHost.h"
#include "game/items/ItemAgents.h"
#include "game/weather/WeatherManager_G.h"
#include "tests/game/ai/PathChainScene.h"
#include "tests/game/gps/RaceServiceFakes.h"
#include "tests/support/ScriptedOnlineSession.h"
#include "tests/support/TestClassManager.h"
#include "game/gps/VisibleObjectContainer.h"
#include "worldgen/roads/RoadRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Factories in the form RegisterClass takes. The tests then reach the objects through handles, and
// TearDown's DeleteAll clears them away.
BaseObject_Z* ConstructRaceWeather() { return new WeatherManager_G(); }
BaseObject_Z* ConstructRaceDrivers() { return new IAManipulator_G(); }

/// The game around the race as a recording: the lines run and queued, the cut-scene, the clock,
/// the player and the race list are what the test sets.
class FakeRaceHost final : public RaceStatusHost {
public:
    // Lines run at once and lines put in the queue go to separate lists, so a test can tell which
    // of the two ways the status chose for a command.
    void ExecLine(const char* line) override { lines.emplace_back(line); }
    void QueueLine(const char* line) override { queued.emplace_back(line); }
    uint64_t ClockMilliseconds() override { return clock; }
    bool WorldStreamBusy() override { return streamBusy; }
    int32_t LevelFadeState() override { return 0; }
    void ExtendLevelFade(float) override { ++fadeExtensions; }
    void PreloadTeleport() override { ++preloads; }
    void PlayTeleport(const Vec3f&, const Quat&) override { ++teleports; }
    int32_t TeleportState() override { return cutscene; }
    void SetIntroFlag(bool on) override { introFlag = on; }
    void SetHudResult(int32_t result) override { hudResult = result; }
    void EvaluateConditions(int32_t kind, const char* raceName) override
    {
        conditionKinds.push_back(kind);
        conditionRace = raceName;
    }
    bool RevealCircle(float cx, float cz, float radius) override
    {
        // The radius is kept in y between the two centre coordinates, so a test reads reveal.y as
        // the radius and not as a height.
        reveal = {cx, radius, cz};
        return true;
    }
    void SetVignette(const char* materialName) override { vignette = materialName; }
    bool PlayerPose(Vec3f& position, Quat&, Vec3f& velocity) override
    {
        // Position and velocity come from the test; the rotation is left as the caller passed it
        // in.
        position = playerPosition;
        velocity = playerVelocity;
        return true;
    }
    bool PlayerRecovering() override { return false; }
    bool GpsArrowsShown() override { return gpsShown; }
    void StopPlayerSounds() override {}
    void ResetPlayerCountdown() override {}
    void ResetPilotAndRepair() override { ++repairs; }
    int32_t CurrentLevelNumber() override { return 3; }
    // With hasList off the status gets a null list, which is how the tests play a level without
    // races.
    std::vector<MissionInfo>* RaceList() override { return hasList ? &races : nullptr; }
    bool PlayerVehicleAllowed(const MissionInfo&, bool) override { return true; }
    bool PlayerWrecked() override { return wrecked; }
    void PlayEndCutscene() override { ++endCutscenes; }
    const OnlineRaceObject* OnlineRace(uint32_t id) override
    {
        // The lookup goes to the scripted session each time, so a race object removed there is
        // gone for the status at once.
        return online != nullptr ? online->FindRaceObject(id) : nullptr;
    }
    bool OnlineGridSlot(int32_t& size, int32_t& slot) override
    {
        OnlineGameView::GameState state;
        // Both the grid's size and the slot must have arrived. On false neither output is written.
        if (online == nullptr || !online->LocalGameState(state) || !state.gridSize.arrived || !state.gridSlot.arrived)
            return false;
        size = state.gridSize.value;
        slot = state.gridSlot.value;
        return true;
    }
    void SetOnlineReady() override { ++readyMarks; }
    void HoldStartBlack() override { ++blackHolds; }
    void FadeFromBlack(float seconds) override { fadesFromBlack.push_back(seconds); }
    void ClearDepartureNotices(bool release) override { departureClears.push_back(release); }
    void ClearInviteJoin() override { ++inviteJoinClears; }
    void LeaveFreeRideSession() override { ++sessionLeaves; }
    // Race 1 belongs to the challenge hub and the other indices to another kind, so a start of
    // race 1 shows that the status asks for the hub by index.
    int32_t RaceHubKind(int32_t raceIndex) override { return raceIndex == 1 ? 2 : 3; }
    void GiveLentVehicleBack() override { ++vehiclesGivenBack; }
    void ShowRaceUnlocks(const MissionInfo&) override { ++unlockShows; }
    bool OnlineRaceAdded() override { return raceAdded; }
    void SetOnlineRaceAdded(bool added) override { raceAdded = added; }
    void RestoreVehicleChoice() override { ++vehicleChoicesRestored; }
    bool JoinFreeRideAfterRace() override
    {
        ++freeRideJoins;
        return true;
    }
    void ClearOnlineRaceStatus() override { ++raceStatusClears; }
    bool RecordTutorialWin(int32_t raceIndex) override
    {
        tutorialWins.push_back(raceIndex);
        return true;
    }
    void ShowMapNotice(int32_t notice, float seconds) override
    {
        mapNotice = notice;
        mapNoticeSeconds = seconds;
    }
    void CloseFogOfWar() override { ++fogCloses; }
    Node_Z* WorldRoot() override { return worldRoot; }
    void CloseMapPage() override { ++mapPageCloses; }
    bool OnlineRaceRanked() override { return ranked; }
    bool OnlineLeaderboardEntry(LeaderboardEntry& out) override
    {
        // The entry is copied out even when the answer is false, so only the result says whether
        // it counts.
        out = entry;
        return hasEntry;
    }
    bool WriteLeaderboard(int32_t board, int32_t rank, uint64_t stamp, int32_t points, uint8_t byte) override
    {
        // One row per report in the order board, rank, stamp, points, byte, widened to 64 bits so
        // that a whole report can be compared in one go.
        reports.push_back({board, rank, static_cast<int64_t>(stamp), points, byte});
        return true;
    }
    bool ResumeFreePlay() override
    {
        // The resume is counted whatever the answer; vehicleAgent only decides whether it is
        // reported as a success.
        ++freePlayResumes;
        return vehicleAgent;
    }
    void SettleWorldAround(const Vec3f& target, const Vec3f& eye) override
    {
        ++settles;
        settleTarget = target;
        settleEye = eye;
    }

    std::vector<std::string> lines;
    std::vector<std::string> queued;
    // In milliseconds. The online race object starts at 200000, so by default its start is still
    // 100 s away.
    uint64_t clock = 100000;
    bool streamBusy = false;
    int32_t fadeExtensions = 0;
    int32_t preloads = 0;
    int32_t teleports = 0;
    // By default no cut-scene plays, so a teleport is over in the step that starts it.
    int32_t cutscene = kNoCutscene;
    bool introFlag = false;
    int32_t hudResult = 0;
    std::vector<int32_t> conditionKinds;
    std::string conditionRace;
    Vec3f reveal;
    std::string vignette;
    Vec3f playerPosition;
    Vec3f playerVelocity;
    int32_t repairs = 0;
    bool hasList = true;
    std::vector<MissionInfo> races;
    bool wrecked = false;
    int32_t endCutscenes = 0;
    // Borrowed from the test, not owned. While it is null, the host answers as a game without a
    // session.
    OnlineGameView* online = nullptr;
    int32_t readyMarks = 0;
    int32_t blackHolds = 0;
    std::vector<float> fadesFromBlack;
    std::vector<bool> departureClears;
    int32_t inviteJoinClears = 0;
    int32_t sessionLeaves = 0;
    int32_t settles = 0;
    int32_t vehiclesGivenBack = 0;
    Vec3f settleTarget;
    Vec3f settleEye;
    bool gpsShown = false;
    std::vector<int32_t> tutorialWins;
    int32_t unlockShows = 0;
    bool raceAdded = false;
    int32_t vehicleChoicesRestored = 0;
    int32_t freeRideJoins = 0;
    int32_t raceStatusClears = 0;
    int32_t mapNotice = 0;
    float mapNoticeSeconds = 0.0f;
    int32_t fogCloses = 0;
    // Borrowed from the test, which clears it before it deletes the tree.
    Node_Z* worldRoot = nullptr;
    int32_t mapPageCloses = 0;
    int32_t freePlayResumes = 0;
    bool vehicleAgent = true;
    bool ranked = false;
    bool hasEntry = false;
    LeaderboardEntry entry;
    std::vector<std::vector<int64_t>> reports;
};

MissionInfo RaceNamed(const char* name, int32_t scenario)
{
    MissionInfo race;
    // The copy is bounded by the size of the name field, so a longer test name is cut instead of
    // running over it.
    std::snprintf(race.name, sizeof(race.name), "%s", name);
    race.raceScenario = scenario;
    race.startPosition = {0.0f, 0.0f, 0.0f};
    race.endPosition = {1000.0f, 0.0f, 0.0f};
    // The checkpoint lies halfway along the 1000 between start and finish, and it gets one
    // orientation of its own, so the two lists stay equally long.
    race.checkpoints.Add({500.0f, 0.0f, 0.0f});
    race.orientations.Add(RaceOrientation());
    return race;
}

/// A race status with the recording host and three races in its list (scenarios 1, 7 and 4),
/// and a weather manager for the start options.
class RaceStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The class has to be registered before an object of it can be made by name.
        classes->RegisterClass("ObjectGame_Z", "WeatherManager_G", &ConstructRaceWeather);
        weatherHandle = classes->NewNamedObject(NameKeyOf("WeatherManager_G"), NameKeyOf("Weather"));
        status.host = &host;
        status.weather = weatherHandle;
        // Tests refer to these races by index: 0 is an A to B race, 1 a Baja race whose name holds
        // a hyphen, 2 a time trial. Index 3 is the first one outside the list.
        host.races = {RaceNamed("Dust Run", 1), RaceNamed("Baja-North", 7), RaceNamed("Clock", 4)};
    }
    void TearDown() override
    {
        status.trace.Stop();
        classes.DeleteAll();
    }
    // Looks the object up by its handle on each call and dereferences the result, so it may be
    // used only while the weather manager exists.
    WeatherManager_G& Weather() { return *classes.Get<WeatherManager_G>(weatherHandle); }

    TestClassManager classes;
    Handle_Z weatherHandle;
    // Declared before the status that points to it, so the host is destroyed after the status.
    FakeRaceHost host;
    MissionStatus_G status;
};

TEST_F(RaceStatusTest, StatesStepByTheirHandlersWithTheirSideEffects)
{
    struct Case {
        const char* what;
        int32_t state;
        float timeInState;
        float settle;
        int32_t cutscene;
        uint8_t tutorial;
        int32_t next;
        std::vector<std::string> lines;
        int32_t teleports;
    };
    // The step is 0.05 s, so the times sit just under their limits: 0.95 reaches the one second of
    // waiting and 2.95 the three seconds of the intro. The settle clock must also have reached a
    // second. Without a cut-scene, one step goes from state 2 through 3 to 4, which is why
    // PrintFreeMem appears twice there and once where the cut-scene holds state 3.
    const std::vector<Case> cases = {
        {"start wait before a settled second", 2, 0.5f, 5.0f, RaceStatusHost::kNoCutscene, 0, 2, {}, 0},
        {"start wait on an unsettled world", 2, 5.0f, 0.5f, RaceStatusHost::kNoCutscene, 0, 2, {}, 0},
        {"settled: the teleport, over at once without its cut-scene", 2, 0.95f, 1.0f, RaceStatusHost::kNoCutscene,
         0, 4, {"PrintFreeMem", "SetHudsVisibleState OFF", "PrintFreeMem"}, 1},
        {"settled: the teleport waits for its cut-scene", 2, 0.95f, 1.0f, 4, 0, 3,
         {"PrintFreeMem", "SetHudsVisibleState OFF"}, 1},
        {"teleport cut-scene ended", 3, 0.0f, 0.0f, RaceStatusHost::kCutsceneEnded, 0, 4, {"PrintFreeMem"}, 0},
        {"intro under three seconds", 4, 1.0f, 0.0f, RaceStatusHost::kNoCutscene, 0, 4, {}, 0},
        {"intro over", 4, 2.95f, 0.0f, RaceStatusHost::kNoCutscene, 0, 5, {"PrintFreeMem", "SetHudsVisibleState ON"}, 0},
        {"tutorial race: no intro", 4, 0.0f, 0.0f, RaceStatusHost::kNoCutscene, 1, 5,
         {"PrintFreeMem", "SetHudsVisibleState ON"}, 0},
        {"a state past 7 runs no handler", 9, 0.0f, 0.0f, RaceStatusHost::kNoCutscene, 0, 9, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.lines.clear();
        host.teleports = 0;
        host.cutscene = c.cutscene;
        // The flag is written for each case because the race list outlives the loop, and a
        // tutorial race would skip the intro in later cases.
        host.races[0].tutorialFlag = c.tutorial;
        status.currentRace = 0;
        status.state = c.state;
        status.timeInState = c.timeInState;
        status.settleClock = c.settle;
        status.StepStates(0.05f);
        EXPECT_EQ(status.state, c.next);
        EXPECT_EQ(host.lines, c.lines);
        EXPECT_EQ(host.teleports, c.teleports);
        // While the race is being started, the race time holds a fixed starting value instead of
        // counting.
        if (c.next >= 2 && c.next <= 4) {
            EXPECT_EQ(status.raceTime, MissionStatus_G::kStartingClock);
        }
    }
}

TEST_F(RaceStatusTest, LeavingTheIntroStartsTheClockAndATutorialRaceRacesInTheSameFrame)
{
    status.state = MissionStatus_G::kIntro;
    status.raceTime = MissionStatus_G::kStartingClock;
    host.clock = 250000;
    // SetState is called directly, so the clock's reset and the start stamp taken from the host
    // come from the change of state and not from a handler.
    status.SetState(MissionStatus_G::kRacing);
    EXPECT_EQ(status.raceTime, 0.0f) << "the clock is 0 when state 4 is left";
    EXPECT_EQ(status.raceStart, 250000u);
    EXPECT_FALSE(host.introFlag);

    host.races[0].tutorialFlag = 1;
    status.currentRace = 0;
    status.state = MissionStatus_G::kIntro;
    status.distanceDriven = 1.0f;
    host.playerVelocity = {20.0f, 0.0f, 0.0f};
    // One step leaves the intro and runs the racing handler as well: 20 m/s for 0.5 s adds 10 to
    // the 1 already driven.
    status.StepStates(0.5f);
    EXPECT_EQ(status.state, MissionStatus_G::kRacing);
    EXPECT_FLOAT_EQ(status.distanceDriven, 11.0f) << "the racing handler ran with the same dt";
}

TEST_F(RaceStatusTest, SetStateRunsPrintFreeMemAlsoForAnUnchangedStateAndEntryActions)
{
    status.state = MissionStatus_G::kRacing;
    status.timeInState = 4.0f;
    // Setting the state it already has prints the memory line but does not restart the time in the
    // state.
    status.SetState(MissionStatus_G::kRacing);
    EXPECT_EQ(host.lines, std::vector<std::string>{"PrintFreeMem"});
    EXPECT_EQ(status.timeInState, 4.0f) << "an unchanged state keeps its time";

    status.currentRace = 1;
    status.quitFlag = 1;
    // Going idle evaluates the conditions of kind 7 under the current race's name, so the race
    // index must still be valid at that moment. It also sets the HUD result to -1 and clears the
    // quit flag.
    status.SetState(MissionStatus_G::kIdle);
    EXPECT_EQ(host.conditionKinds, std::vector<int32_t>{7});
    EXPECT_EQ(host.conditionRace, "Baja-North");
    EXPECT_EQ(host.hudResult, -1);
    EXPECT_EQ(status.quitFlag, 0);
    EXPECT_EQ(status.timeInState, 0.0f);

    host.lines.clear();
    status.SetState(12);
    EXPECT_EQ(status.state, 12) << "stored";
    EXPECT_EQ(host.lines, std::vector<std::string>{"PrintFreeMem"}) << "no entry action past 7";
}

TEST_F(RaceStatusTest, PausedDynamicsStopTheTimeInStateButNotTheSettleClock)
{
    status.state = MissionStatus_G::kStartWait;
    // The pause switch is global to the process. It is put back before the checks, so a failing
    // check cannot leave the tests after it paused.
    GetDynamicsSwitches().paused = 1;
    status.Update(0.5f);
    status.Update(0.75f);
    GetDynamicsSwitches().paused = 0;
    EXPECT_EQ(status.timeInState, 0.0f);
    // Both paused updates count for the settle clock: 0.5 + 0.75 = 1.25.
    EXPECT_FLOAT_EQ(status.settleClock, 1.25f);
    host.streamBusy = true;
    status.Update(0.1f);
    EXPECT_EQ(status.settleClock, 0.0f) << "pending stream work restarts the settle clock";
}

TEST_F(RaceStatusTest, RaceClockGivesAnAverageSpeedOfAtLeastTenOnceItRuns)
{
    struct Case {
        uint64_t clock;
        float driven;
        float averageSpeed;
    };
    // The race started at 100000 ms, so a clock of 110000 means 10 s: 50 m give 5 m/s, raised to
    // 10, and 400 m give 40. With the clock still before the start the speed stays 0 instead of
    // coming from a negative time.
    const Case cases[] = {
        {99000, 50.0f, 0.0f},     // a second before the start
        {110000, 50.0f, 10.0f},   // 5 m/s driven: at least 10
        {110000, 400.0f, 40.0f},  // 40 m/s
    };
    host.playerPosition = {0.0f, 0.0f, 0.0f};
    status.endPoint = {3000.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        status.state = MissionStatus_G::kRacing;
        status.raceStart = 100000;
        status.distanceDriven = c.driven;
        status.timeToEnd = -1.0f;
        host.clock = c.clock;
        // A dt of 0 keeps the driven distance at the case's value, so the speed depends on the
        // clock alone.
        status.StepStates(0.0f);
        EXPECT_FLOAT_EQ(status.averageSpeed, c.averageSpeed);
        if (c.averageSpeed > 0.0f) {
            EXPECT_FLOAT_EQ(status.distanceToEnd, 3000.0f);
            // The lowest speed of 10 m/s limits the remaining time: 3000 m can never show more
            // than 300 s.
            EXPECT_LE(status.timeToEnd, status.distanceToEnd / 10.0f);
        }
    }
}

TEST_F(RaceStatusTest, RaceOutlineOfManyCheckpointsKeepsTheStartAndTheFirst127)
{
    status.state = MissionStatus_G::kRacing;
    status.startPoint = {-1.0f, 5.0f, -2.0f};
    status.endPoint = {9999.0f, 0.0f, 0.0f};
    // More checkpoints than the outline can hold. Each x equals its index, so a point in the
    // result tells which checkpoint it came from.
    for (int32_t i = 0; i < 130; ++i)
        status.checkpoints.Add({float(i), 7.0f, float(-i)});
    Vec3f points[MissionStatus_G::kMaxOutline];
    // The start takes the first of the 128 places, so the checkpoints 0 to 126 fill the rest and
    // points[127] has x = 126.
    ASSERT_EQ(status.GetRaceOutline(points), 128);
    EXPECT_EQ(points[0].x, -1.0f);
    EXPECT_EQ(points[0].y, 0.0f) << "ground-plane points";
    EXPECT_EQ(points[127].x, 126.0f) << "the finish left out";

    status.checkpoints.Clear();
    status.checkpoints.Add({1.0f, 0.0f, 1.0f});
    // When everything fits, the finish closes the outline: start, one checkpoint, finish.
    ASSERT_EQ(status.GetRaceOutline(points), 3);
    EXPECT_EQ(points[2].x, 9999.0f);
    status.state = MissionStatus_G::kPrepare;
    EXPECT_EQ(status.GetRaceOutline(points), 0) << "no race runs";
}

TEST_F(RaceStatusTest, StartRaceRunsTheOfflineStartAndRefusesAnIndexOutsideTheList)
{
    // The three races have indices 0 to 2, so 3 is the first one past the end. A refused start
    // must leave the state idle and queue nothing.
    for (const int32_t index : {99, -1, 3}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(status.StartRace(index, 0, 0));
        EXPECT_EQ(status.state, MissionStatus_G::kIdle);
        EXPECT_TRUE(host.queued.empty());
    }
    host.hasList = false;
    EXPECT_FALSE(status.StartRace(0, 0, 0)) << "no race list";
    host.hasList = true;

    // Cleared so that the count below belongs to the accepted start alone.
    host.sessionLeaves = 0;
    // The arguments are the race's index, the start stamp in milliseconds and the option: 5000
    // plus ten seconds gives the race start of 15000.
    ASSERT_TRUE(status.StartRace(1, 5000, 2));
    EXPECT_EQ(host.sessionLeaves, 1) << "an offline start leaves a free-ride session";
    EXPECT_EQ(status.state, MissionStatus_G::kStartWait) << "offline straight to state 2";
    EXPECT_EQ(status.raceTime, MissionStatus_G::kStartClock);
    EXPECT_EQ(status.raceStart, 15000u) << "ten seconds after the stamp";
    EXPECT_EQ(status.currentRace, 1);
    EXPECT_EQ(status.lastOption, 2);
    EXPECT_EQ(status.racerKind, 2) << "a Baja race";
    EXPECT_EQ(status.missionName, "Baja-North");
    EXPECT_EQ(host.queued, std::vector<std::string>{"toff"});
    // The hyphen of the race's name becomes an underscore in the material's name.
    EXPECT_EQ(host.vignette, "VIGNETTAGE_Baja_North");
    EXPECT_EQ(host.conditionKinds, std::vector<int32_t>{6});
    EXPECT_EQ(host.preloads, 1);
    EXPECT_EQ(host.repairs, 1);
    EXPECT_EQ(status.levelAtStart, 3);
    EXPECT_EQ(status.hubKind, MissionStatus_G::kChallengeHub) << "the hub that lists it";
    // Start (0, 0) to finish (1000, 0): the rectangle's diagonal is 1000.
    EXPECT_FLOAT_EQ(host.reveal.x, 500.0f);
    // The y of the recording is the radius: one and a half times the diagonal of 1000, round the
    // middle at x = 500.
    EXPECT_FLOAT_EQ(host.reveal.y, 1500.0f);
    EXPECT_EQ(status.ownRacer.crossingMode, 1);
    // A Baja race crosses its gates at 15, the narrow radius that FillGateSettings gives to
    // scenarios 7 and 8.
    EXPECT_EQ(status.ownRacer.crossingRadius, 15.0f);
    // The world is built around the start, seen from 6 m over the back of the grid (one row for
    // the player alone), before the grid is laid out on its ground.
    EXPECT_EQ(host.settles, 1);
    EXPECT_FLOAT_EQ((host.settleTarget - Vec3f(0.0f, 0.0f, 0.0f)).Length(), 0.0f);
    // The race has no start rotation of its own and so faces +z, which puts the back of the grid
    // at z = -10.
    EXPECT_NEAR((host.settleEye - Vec3f(0.0f, 6.0f, -10.0f)).Length(), 0.0f, 1e-4f);
    // The second start is refused before it touches the race under way, so the current index stays
    // 1.
    EXPECT_FALSE(status.StartRace(0, 0, 0)) << "a race runs";
    EXPECT_EQ(status.currentRace, 1);
}

TEST_F(RaceStatusTest, AnOfflineStartMarksTheRaceRunInProgressUntilTheRaceIsQuit)
{
    EXPECT_FALSE(status.IsRaceRunInProgress());
    // A race run has its own flag, which StartRace sets and QuitMission clears; writing the state
    // alone does not make one.
    status.state = MissionStatus_G::kRacing;
    EXPECT_FALSE(status.IsRaceRunInProgress()) << "a state alone is no race run";
    status.state = MissionStatus_G::kIdle;
    ASSERT_TRUE(status.StartRace(1, 5000, 2));
    EXPECT_TRUE(status.IsRaceRunInProgress());
    status.QuitMission(false);
    EXPECT_EQ(status.running, 0);
    EXPECT_FALSE(status.IsRaceRunInProgress());
}

TEST_F(RaceStatusTest, StartMarksTheRoadsUnderItsGatesAlongTheirFacingAndResetsTheCosts)
{
    // Road 0 runs +x under the start, road 1 +z under the checkpoint, road 2 +x under the finish.
    PathChainScene scene;
    scene.AddRoad({{-50.0f, 0.0f}, {0.0f, 0.0f}, {50.0f, 0.0f}});
    scene.AddRoad({{500.0f, -50.0f}, {500.0f, 0.0f}, {500.0f, 50.0f}});
    scene.AddRoad({{950.0f, 0.0f}, {1000.0f, 0.0f}, {1050.0f, 0.0f}});
    scene.Bind();
    // Starting a race marks roads only through the drivers' world, so this test needs a drivers
    // object, bound to the scene's store and graph.
    classes->RegisterClass("ObjectGame_Z", "IAManipulator_G", &ConstructRaceDrivers);
    status.drivers = classes->NewNamedObject(NameKeyOf("IAManipulator_G"), NameKeyOf("Drivers"));
    auto* drivers = classes.Get<IAManipulator_G>(status.drivers);
    ASSERT_NE(drivers, nullptr);
    // With roads in the world QuitMission can run to its end and answer true; the tests without
    // them get false because it stops before the road marks.
    drivers->context.world = {nullptr, &scene.store, scene.graph.get()};
    MissionInfo& race = host.races[0];
    // A gate that faces along its road forbids driving backward on it, and a gate that faces
    // against it forbids forward. The three facings cover the first case once and the second
    // twice.
    race.startRotation = {{0.0f, 1.5707964f, 0.0f}, 1.0f};   // faces +x, along road 0
    race.orientations[0] = {{0.0f, 3.1415927f, 0.0f}, 1.0f}; // faces -z, against road 1
    race.endRotation = {{0.0f, -1.5707964f, 0.0f}, 1.0f};    // faces -x, against road 2
    // The two directions are added up so that the check sees a reset of either. Asking for the
    // costs here also fills the cache before the race changes which directions are allowed.
    const float before = scene.graph->GetEdgeCost(1, 0, 0) + scene.graph->GetEdgeCost(1, 0, 1);
    ASSERT_TRUE(status.StartRace(0, 0, 0));
    EXPECT_TRUE(scene.store.Road(0).HasFlags(roadflags::kNoBackward));
    EXPECT_FALSE(scene.store.Road(0).HasFlags(roadflags::kNoForward));
    EXPECT_TRUE(scene.store.Road(1).HasFlags(roadflags::kNoForward));
    EXPECT_TRUE(scene.store.Road(2).HasFlags(roadflags::kNoForward));
    EXPECT_LT(before, 1e6f);
    // Costs cached before the marks would still describe the roads without them, so the start has
    // to throw them away.
    EXPECT_GE(scene.graph->GetEdgeCost(1, 0, 0) + scene.graph->GetEdgeCost(1, 0, 1), 1e6f)
        << "the cached costs are gone";
    EXPECT_TRUE(status.QuitMission(false));
    EXPECT_EQ(host.freePlayResumes, 1);
    for (int32_t road = 0; road < 3; ++road)
        EXPECT_FALSE(scene.store.Road(road).HasFlags(roadflags::kNoForward | roadflags::kNoBackward))
            << "quitting clears the race-direction marks of road " << road;
}

TEST_F(RaceStatusTest, RaceTargetAndTheRacerBehind)
{
    status.endPoint = {30.0f, 9.0f, 40.0f};
    Vec3f target;
    EXPECT_FALSE(status.GetRaceTarget(target)) << "idle";
    EXPECT_EQ(status.DistanceToRaceTarget({}), 0.0f);
    status.state = MissionStatus_G::kRacing;
    ASSERT_TRUE(status.GetRaceTarget(target));
    EXPECT_EQ(target.x, 30.0f);
    // (30, 40) in the ground plane is 50 away; the height of 100 against 9 does not count.
    EXPECT_FLOAT_EQ(status.DistanceToRaceTarget({0.0f, 100.0f, 0.0f}), 50.0f) << "in the ground plane";
    // The second argument says that the finish comes from an online race. The status runs an
    // offline one, so the point is refused, while the same point with false is taken.
    status.SetEndPoint({1.0f, 0.0f, 1.0f}, true);
    EXPECT_EQ(status.endPoint.x, 30.0f) << "an online finish does not replace an offline one";
    status.SetEndPoint({1.0f, 0.0f, 1.0f}, false);
    EXPECT_EQ(status.endPoint.x, 1.0f);

    EXPECT_EQ(status.GetRacerBehindState(), 0) << "no racers";
    RacerProgress other;
    other.Init(5);
    other.kind = RacerProgress::kAIDriver;
    other.state = RacerProgress::kCheckpoint;
    // The list is in race order, so the racer behind the player is the entry after its own.
    status.racers.racers.Add(&status.ownRacer);
    EXPECT_EQ(status.GetRacerBehindState(), 0) << "nobody behind";
    status.racers.racers.Add(&other);
    EXPECT_EQ(status.GetRacerBehindState(), int32_t(RacerProgress::kCheckpoint));
    // The list holds only addresses, and one of them is a local of this test, so it is emptied
    // before that racer goes out of scope.
    status.racers.racers.Clear();
}

TEST_F(RaceStatusTest, HudRacersAreTheNeighboursOfThePlayerAndTheLeader)
{
    RacerProgress others[3];
    for (int32_t i = 0; i < 3; ++i) {
        others[i].Init(uint32_t(1 + i));
        others[i].kind = RacerProgress::kAIDriver;
    }
    struct Case {
        int32_t playerAt;
        int32_t ahead, leader, behind;  // indices into the list; -1 none
    };
    // The leader gets a place of its own only from third place on: for the second the racer ahead
    // is already the leader, so the entry stays empty rather than showing it twice.
    const Case cases[] = {{0, -1, -1, 1}, {1, 0, -1, 2}, {2, 1, 0, 3}, {3, 2, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerAt);
        status.racers.racers.Clear();
        // The player goes in at its place and the others keep their order around it: with the
        // player at 1 the list is others[0], player, others[1], others[2].
        for (int32_t i = 0, k = 0; i < 4; ++i)
            status.racers.racers.Add(i == c.playerAt ? &status.ownRacer : &others[k++]);
        const auto at = [&](int32_t i) -> const RacerProgress* {
            return i < 0 ? nullptr : status.racers.racers[uint32_t(i)];
        };
        status.FillHudRacers();
        EXPECT_EQ(status.hudRacers[0], at(c.ahead));
        EXPECT_EQ(status.hudRacers[1], at(c.leader));
        EXPECT_EQ(status.hudRacers[2], &status.ownRacer);
        EXPECT_EQ(status.hudRacers[3], at(c.behind));
        status.FillHudPair();
        EXPECT_EQ(status.hudPair[0], at(c.ahead));
        // Unlike the list of four, the pair names the leader even when it is also the racer just
        // ahead.
        EXPECT_EQ(status.hudPair[1], c.playerAt > 0 ? at(0) : nullptr);
    }
    // The times are 12, none and 9.5, with the player's 1.0 added below. The pair takes the latest
    // time, 12, and the earliest of the rivals, 9.5, although the player's own is earlier.
    const float splits[3] = {12.0f, 0.0f, 9.5f};
    for (int32_t i = 0; i < 3; ++i)
        others[i].splits.Add(splits[i]);
    status.ownRacer.splits.Add(1.0f);
    status.FillSplitPair(0);
    EXPECT_EQ(status.hudPair[0], &others[0]) << "passed last";
    EXPECT_EQ(status.hudPair[1], &others[2]) << "passed first; the player and a zero split do not count";
    // The racers of the list are locals of this test, so the status must not keep their addresses.
    status.racers.racers.Clear();
    status.ownRacer.splits.Clear();
}

TEST_F(RaceStatusTest, ShowingTheGpsArrowsDuringTheRaceClearsTheHiddenGpsRunFlag)
{
    host.playerPosition = {7.0f, 0.0f, 9.0f};
    // The real start is used here because it sets the flag and notes the player's position.
    ASSERT_TRUE(status.StartRace(0, 0, 0));
    EXPECT_EQ(status.gpsHiddenRun, 1) << "set at the race's begin";
    EXPECT_EQ(status.positionAtBegin.x, 7.0f) << "the player's position at the race's begin";
    host.gpsShown = true;
    status.StepStates(0.1f);
    EXPECT_EQ(status.gpsHiddenRun, 1) << "only the racing state clears it";

    // The state is set directly to skip the wait and the intro, which have no part in this rule.
    status.state = MissionStatus_G::kRacing;
    host.gpsShown = false;
    status.StepStates(0.1f);
    EXPECT_EQ(status.gpsHiddenRun, 1) << "arrows switched off";
    host.gpsShown = true;
    // One racing frame with the arrows shown is enough. The flag only goes from 1 to 0 during the
    // race, so hiding them later cannot restore it.
    status.StepStates(0.1f);
    EXPECT_EQ(status.gpsHiddenRun, 0);
    host.gpsShown = false;
    status.StepStates(0.1f);
    EXPECT_EQ(status.gpsHiddenRun, 0) << "hiding them again does not set it back";
}

TEST_F(RaceStatusTest, FocusFollowsTheLeaderOrThePlayerAndIsChosenAgainEveryTwoSeconds)
{
    RacerProgress leader;
    leader.Init(1);
    leader.kind = RacerProgress::kAIDriver;
    leader.position = {100.0f, 0.0f, 0.0f};
    host.playerPosition = {5.0f, 0.0f, 0.0f};
    // The drivers' handle is still unset, so the call must return before it moves the focus or the
    // timer.
    status.UpdateFocus(1.0f);
    EXPECT_EQ(status.positionAtBegin.x, 0.0f) << "nothing without the AI manager";
    EXPECT_EQ(status.focusTimer, 0.0f);

    classes->RegisterClass("ObjectGame_Z", "IAManipulator_G", &ConstructRaceDrivers);
    status.drivers = classes->NewNamedObject(NameKeyOf("IAManipulator_G"), NameKeyOf("Drivers"));
    auto* drivers = classes.Get<IAManipulator_G>(status.drivers);
    ASSERT_NE(drivers, nullptr);
    struct Case {
        const char* what;
        int32_t focusIndex;
        bool leaderFirst;
        float timer;
        int32_t rank;
        int32_t driverCount;
        float followedX;
        int32_t nextIndex;
        float nextTimer;
    };
    // Focus index 0 means the head of the racer list and -1 the player. The position follows the
    // old index, and a new one takes effect in the next frame: behind the leader the player's 5 is
    // still used while the index changes to 0. With the timer at or below 0, the leader is chosen
    // only if the player is not first and there are drivers, and the timer goes back to 2 s.
    const Case cases[] = {
        {"counting down on the leader", 0, true, 1.5f, 2, 3, 100.0f, 0, 1.0f},
        {"counting down on the player", -1, true, 1.5f, 2, 3, 5.0f, -1, 1.0f},
        {"no racers: the player", 0, false, 1.5f, 2, 3, 5.0f, 0, 1.0f},
        {"chosen again behind the leader", -1, true, 0.0f, 2, 3, 5.0f, 0, 2.0f},
        {"chosen again while leading", 0, true, 0.0f, 1, 3, 100.0f, -1, 2.0f},
        {"chosen again without drivers", 0, true, -0.25f, 3, 0, 100.0f, -1, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status.racers.racers.Clear();
        if (c.leaderFirst) {
            status.racers.racers.Add(&leader);
            status.racers.racers.Add(&status.ownRacer);
        }
        status.focusIndex = c.focusIndex;
        status.focusTimer = c.timer;
        status.rank = c.rank;
        // Only the number is set, without drivers to go with it; it is put back to 0 at the end of
        // the test, before the manager is deleted.
        drivers->driverCount = c.driverCount;
        status.UpdateFocus(0.5f);
        EXPECT_EQ(status.positionAtBegin.x, c.followedX);
        EXPECT_EQ(status.focusIndex, c.nextIndex);
        EXPECT_FLOAT_EQ(status.focusTimer, c.nextTimer);
    }
    drivers->driverCount = 0;
    status.racers.racers.Clear();
}

TEST_F(RaceStatusTest, DiscoveryBonusAddsAHundredCareerPointsUpToTheCap)
{
    status.AddDiscoveryBonus();
    EXPECT_EQ(status.careerPoints, 100u);
    // 40 below the cap, a bonus of 100 has to stop at the cap instead of running past it.
    status.careerPoints = MissionStatus_G::kMaxCareerPoints - 40;
    status.AddDiscoveryBonus();
    EXPECT_EQ(status.careerPoints, MissionStatus_G::kMaxCareerPoints);
}

TEST_F(RaceStatusTest, GateSettingsNarrowInBajaScenarios)
{
    for (int32_t scenario = 0; scenario <= 14; ++scenario) {
        SCOPED_TRACE(scenario);
        status.FillGateSettings(scenario);
        // Only scenarios 7 and 8 narrow the first two settings to 15. The third keeps 25
        // throughout, so it must not be set along with the others.
        const float radius = scenario == 7 || scenario == 8 ? 15.0f : 25.0f;
        EXPECT_EQ(status.gateSettings[0].radius, radius);
        EXPECT_EQ(status.gateSettings[1].radius, radius);
        EXPECT_EQ(status.gateSettings[2].radius, 25.0f);
        for (const MissionStatus_G::GateSetting& setting : status.gateSettings)
            EXPECT_EQ(setting.crossingMode, 1);
    }
}

TEST_F(RaceStatusTest, StartPoseIsGivenWhileTheRaceIsBeingStartedOnly)
{
    status.returnPosition = {1.0f, 2.0f, 3.0f};
    for (int32_t state = 0; state <= 7; ++state) {
        SCOPED_TRACE(state);
        status.state = state;
        Vec3f position;
        Quat rotation;
        // The pose is valid from the start wait to the intro, states 2 to 4; before and after that
        // the call answers false.
        EXPECT_EQ(status.GetStartPose(position, rotation), state >= 2 && state <= 4);
    }
}

TEST_F(RaceStatusTest, TheRacerIsPutOnceMoreOnItsStartPoseWhenTheRaceStartsUnlessTheRaceIsLeft)
{
    status.returnPosition = {1.0f, 2.0f, 3.0f};
    status.returnRotation = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.0f);
    status.state = MissionStatus_G::kIntro;
    Vec3f at;
    Quat rotation;
    EXPECT_FALSE(status.TakePlayerRespawn(at, rotation)) << "nothing while the race is being started";
    // Only the change from the intro to racing asks for the respawn. Taking it clears the request,
    // so the player is moved once and not in each frame.
    status.SetState(MissionStatus_G::kRacing);
    ASSERT_TRUE(status.TakePlayerRespawn(at, rotation));
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    EXPECT_FLOAT_EQ(rotation.y, status.returnRotation.y);
    EXPECT_FALSE(status.TakePlayerRespawn(at, rotation)) << "taken once";

    // Any other change asks for nothing, and a race left drops a point still pending.
    status.SetState(MissionStatus_G::kWon);
    EXPECT_FALSE(status.IsPlayerRespawnPending());
    // A new request is made by hand so that the change to idle has something to drop.
    status.RequestPlayerRespawn(at, rotation);
    status.SetState(MissionStatus_G::kIdle);
    EXPECT_FALSE(status.TakePlayerRespawn(at, rotation));
}

TEST_F(RaceStatusTest, StartOptionWordsHaveTheirShortTexts)
{
    struct Case {
        uint32_t word;
        const char* text;
    };
    // The texts follow from the bits: 0x1 puts the tornado in front, 0x80 and 0x100 mean rain at
    // the start and at the end, 0x200 and 0x400 the same for clouds. With both bits of a pair set,
    // the place is dropped: 0x980 is just rain. A word of 0 stands for the global weather, and
    // 0x3E has none of these bits and adds nothing.
    const Case cases[] = {
        {0x0, "Global time & weather"}, {0x881, "Tornado rain at start"}, {0x980, "rain"},
        {0x800, "sunny"},               {0x900, "rain at end"},           {0xE00, "cloudy"},
        {0xA00, "cloudy at start"},     {0xC00, "cloudy at end"},         {0x1, "Tornado "},
        {0x3E, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // The mark at the front shows that the text is appended to what the string already holds.
        std::string text = ">";
        EXPECT_TRUE(MissionStatus_G::FormatStartOptions(c.word, text));
        EXPECT_EQ(text, std::string(">") + c.text);
    }
}

TEST_F(RaceStatusTest, RaceWeatherWithoutRainBitsKeepsTheCurrentRain)
{
    Weather().rainAmount = 0.4f;
    MissionInfo& race = host.races[0];
    // The word sets no rain bit, so the race has no rain of its own and takes over the current 0.4
    // as its value at both ends.
    race.weatherScenario = 0x800;
    status.ApplyWeatherOptions(race, &Weather());
    EXPECT_EQ(Weather().overrides[WeatherManager_G::kForceRain], 1);
    EXPECT_EQ(Weather().forcedRain, 0.0f) << "no value at the start";
    EXPECT_EQ(status.weatherBlocks[MissionStatus_G::kRain].start, 0.4f);
    EXPECT_EQ(status.weatherBlocks[MissionStatus_G::kRain].end, 0.4f);
    // The weather follows the player's way from start to finish, so both points are needed before
    // the update. With 0.4 at both ends the way covered makes no difference.
    status.startPoint = race.startPosition;
    status.endPoint = race.endPosition;
    status.UpdateRaceWeather(&Weather(), {300.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(Weather().forcedRain, 0.4f) << "during the race, the rain at the start";
}

TEST_F(RaceStatusTest, TimeOfDayOnlyMovesForwardAndAPointRaceKeepsItsStartValues)
{
    MissionInfo& race = host.races[0];
    race.weatherScenario = 0x2 | (0 << 2) | (3 << 4) | 0x10000 | (3 << 14);  // 7:00 to 21:36, fog 0 to 1
    status.ApplyWeatherOptions(race, &Weather());
    status.ApplyTimeOfDayOption(race, &Weather());
    status.startPoint = {0.0f, 0.0f, 0.0f};
    status.endPoint = {100.0f, 0.0f, 0.0f};
    status.UpdateRaceWeather(&Weather(), {50.0f, 0.0f, 0.0f});
    // Halfway along, the progress 0.5 is squared to 0.25, which gives 0.219 + 0.225 = 0.444 of a
    // day. The fog, from 0 to 1, is 0.25 at the same place.
    const float atHalf = 0.75f * 0.292f + 0.25f * 0.9f;  // squared progress 0.25
    EXPECT_NEAR(Weather().forcedTime, atHalf, 1e-5f);
    EXPECT_NEAR(Weather().forcedFog, 0.25f, 1e-5f);
    status.UpdateRaceWeather(&Weather(), {10.0f, 0.0f, 0.0f});
    // At x = 10 the squared progress is only 0.01. The time of day keeps the largest progress
    // reached, while the fog is worked out afresh.
    EXPECT_NEAR(Weather().forcedTime, atHalf, 1e-5f) << "driving back keeps the time of day";
    EXPECT_NEAR(Weather().forcedFog, 0.01f, 1e-5f) << "the fog follows the player back";

    // The progress kept for the time of day is cleared, otherwise the quarter reached above would
    // hide the start value expected below.
    status.todProgress = 0.0f;
    // With start and finish in one place there is no length to divide by, so the progress must
    // count as 0 wherever the player is.
    status.endPoint = status.startPoint;
    status.UpdateRaceWeather(&Weather(), {60.0f, 0.0f, 0.0f});
    EXPECT_NEAR(Weather().forcedTime, 0.292f, 1e-6f);
    EXPECT_NEAR(Weather().forcedFog, 0.0f, 1e-6f);
}

TEST_F(RaceStatusTest, OnlineHourPastTheDayLeavesTheMissionsOwnTimeOption)
{
    struct Case {
        int32_t hour;
        float time;
    };
    // An hour is divided by 24, so 6 gives 0.25. Hours 24 and 255 are no hours of a day and give
    // the mission's own 0.6667.
    const Case cases[] = {{6, 0.25f}, {24, 0.6667f}, {255, 0.6667f}};
    MissionInfo& race = host.races[0];
    race.timeOfDay = {1, 0.6667f, 0.9f};
    race.weatherScenario = 0x2 | (1 << 2);
    status.currentRace = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        // Set to a value that no case expects, so each case proves that the time was written anew.
        Weather().forcedTime = 0.458f;
        status.ApplyOnlineWeather(c.hour, 5, &Weather());
        EXPECT_EQ(Weather().overrides[WeatherManager_G::kForceTime], 1);
        EXPECT_FLOAT_EQ(Weather().forcedTime, c.time) << "past 23, the mission's own option";
        EXPECT_FLOAT_EQ(Weather().forcedRain, 1.0f) << "preset 5";
        EXPECT_FLOAT_EQ(status.weatherBlocks[MissionStatus_G::kFog].end, 0.7f);
    }
    Weather().forcedTime = 0.1f;
    // A negative hour leaves the forced time alone, even though the mission has an option of its
    // own.
    status.ApplyOnlineWeather(-1, 5, &Weather());
    EXPECT_EQ(Weather().forcedTime, 0.1f) << "the hour has not arrived";
}

TEST_F(RaceStatusTest, TornadoOptionLaysOneSegmentBeyondStartAndFinish)
{
    MissionInfo& race = host.races[0];
    race.weatherScenario = 0x1;
    // The start faces +x; its right side points to -z, away from... the side follows it.
    race.startRotation = {{0.0f, 1.5707964f, 0.0f}, 1.0f};
    status.ApplyWeatherOptions(race, &Weather());
    ASSERT_EQ(Weather().forcedRoutes.GetCount(), 1u);
    const TornadoRoute& route = Weather().forcedRoutes[0];
    EXPECT_EQ(Weather().overrides[WeatherManager_G::kForceTornadoes], 1);
    // Start and finish lie at x = 0 and 1000, and both ends of the route are moved 300 further on.
    // They are also moved 100 sideways; the check takes the amount without its sign and then wants
    // both on one side.
    EXPECT_NEAR(route.start.x, 300.0f, 1e-3f);
    EXPECT_NEAR(route.second.x, 1300.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(route.start.z), 100.0f, 1e-3f);
    EXPECT_EQ(route.start.z, route.second.z) << "both ends on the same side";
}

TEST_F(RaceStatusTest, MusicCategoryFollowsScenarioAndRaceMode)
{
    struct Case {
        int32_t scenario;
        int32_t mode;
        int32_t checkpoints;
        float bonus;
        int32_t music;
    };
    // The scenario decides first. Scenarios 4 and 5 are split further: without checkpoints 1, with
    // a time bonus 5, otherwise 6. Scenario 9 goes by the race mode, and a mode or scenario
    // without music gives -1, which is different from the 0 of a status where no race runs.
    const Case cases[] = {
        {1, 0, 1, 0, 12}, {7, 0, 1, 0, 12}, {2, 0, 1, 0, 9},  {3, 0, 1, 0, 7},  {6, 0, 1, 0, 8},
        {8, 0, 1, 0, 8},  {11, 0, 1, 0, 2}, {13, 0, 1, 0, 3}, {4, 0, 0, 0, 1},  {5, 0, 1, 2, 5},
        {4, 0, 1, 0, 6},  {9, 0, 1, 0, 12}, {9, 1, 1, 0, 9},  {9, 2, 1, 0, 7},  {9, 3, 1, 0, 6},
        {9, 4, 1, 0, 8},  {9, 5, 1, 0, 11}, {9, 6, 1, 0, 4},  {9, 7, 1, 0, -1}, {12, 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scenario << " mode " << c.mode);
        status.state = MissionStatus_G::kRacing;
        status.scenario = c.scenario;
        status.raceMode = c.mode;
        status.checkpointBonus = c.bonus;
        status.checkpoints.Clear();
        // Only the number of checkpoints matters to the category, so their positions stay at the
        // default.
        for (int32_t i = 0; i < c.checkpoints; ++i)
            status.checkpoints.Add(Vec3f());
        EXPECT_EQ(status.GetMusicCategory(), c.music);
    }
    status.state = MissionStatus_G::kIdle;
    EXPECT_EQ(status.GetMusicCategory(), 0);
}

TEST_F(RaceStatusTest, RunningOnlineAndCurrentMissionQueries)
{
    struct Case {
        int32_t state;
        uint8_t online;
        int32_t index;
        bool running;
        bool onlineRace;
        bool mission;
    };
    // A race runs from state 2 on, and an online race needs that and the online flag. The current
    // mission depends only on the index: it is there when idle, and missing for -1, 3 and 99 even
    // while a race runs.
    const Case cases[] = {
        {0, 1, 0, false, false, true}, {1, 1, 2, false, false, true}, {2, 0, -1, true, false, false},
        {5, 1, 3, true, true, false},  {7, 0, 2, true, false, true},  {6, 1, 99, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " index " << c.index);
        status.state = c.state;
        status.online = c.online;
        status.currentRace = c.index;
        EXPECT_EQ(status.IsRunning(), c.running);
        EXPECT_EQ(status.IsOnlineRace(), c.onlineRace);
        EXPECT_EQ(status.GetCurrentMission() != nullptr, c.mission);
    }
    host.hasList = false;
    status.currentRace = 0;
    EXPECT_EQ(status.GetCurrentMission(), nullptr) << "no race list";
}

/// A racing frame with scripted positions: the player at rank (rank - 1 racers ahead of it, the
/// one just ahead `gap` metres away), its own finish, another racer's finish, the time left and
/// the knock-out, the catches and the wreck.
struct ConditionFrame {
    // Rows fill these fields by position, so a new field belongs before expected only if the rows
    // are changed too. The defaults describe a frame in which nothing ends the race, and a row
    // names just what differs.
    const char* what;
    int32_t rank = 1;
    bool ownFinished = false;
    bool otherFinished = false;
    float timeLeft = 100.0f;
    bool knockedOut = false;
    int32_t catches = 0;
    // Measured to the racer just ahead, so it has no effect at rank 1.
    float gap = 5.0f;
    bool wrecked = false;
    int32_t expected = MissionStatus_G::kRacing;
};

class RaceEndTest : public RaceStatusTest {
protected:
    /// Sets up the scenario's conditions over a racer list of the player and `others` AI racers.
    void Begin(int32_t raceScenario, int32_t others)
    {
        status.scenario = raceScenario;
        // The end conditions are chosen from the scenario and the number of opponents, so both are
        // set before SetupEndConditions.
        status.racerCount = others;
        status.currentRace = 0;
        status.SetupEndConditions();
        status.state = MissionStatus_G::kRacing;
        // The bits, the time and the previous rank are written after the setup, so each race
        // begins from the same values whatever the setup stored in them.
        status.conditions = 0;
        status.timeLeft = 100.0f;
        status.previousRank = 1;
        ais.clear();
        // The racers are owned here and only pointed to by the status; Run puts them in its list.
        for (int32_t i = 0; i < others; ++i) {
            ais.push_back(std::make_unique<RacerProgress>());
            ais.back()->kind = RacerProgress::kAIDriver;
        }
    }
    /// One frame of the conditions with the frame's positions.
    void Run(const ConditionFrame& f)
    {
        status.racers.racers.Clear();
        // A rank beyond the number of opponents is cut down: rank 4 with three of them puts all
        // three ahead, and so does any higher rank.
        const int32_t ahead = std::min<int32_t>(f.rank - 1, static_cast<int32_t>(ais.size()));
        for (int32_t i = 0; i < static_cast<int32_t>(ais.size()); ++i) {
            RacerProgress& ai = *ais[static_cast<size_t>(i)];
            // The player stands at the origin. At rank 3 with a gap of 5 the two ahead are at 6
            // and 5, in list order, and the racers behind are at -50.
            ai.position = {i < ahead ? f.gap + static_cast<float>(ahead - 1 - i) : -50.0f, 0.0f, 0.0f};
            ai.state = f.otherFinished && i == 0 ? RacerProgress::kFinished : RacerProgress::kNothing;
            // The player goes in just before the first racer that is behind it.
            if (i == ahead)
                status.racers.racers.Add(&status.ownRacer);
            status.racers.racers.Add(&ai);
        }
        // With everybody ahead, the loop never meets a racer to put the player in front of, so the
        // player is added at the end.
        if (ahead >= static_cast<int32_t>(ais.size()))
            status.racers.racers.Add(&status.ownRacer);
        status.ownRacer.position = {};
        status.ownRacer.state = f.ownFinished ? RacerProgress::kFinished : RacerProgress::kNothing;
        // The rank is written directly because this path does not sort the racers; it has to agree
        // with the list built above.
        status.rank = f.rank;
        status.timeLeft = f.timeLeft;
        status.knockedOut = f.knockedOut ? 1 : 0;
        status.catchCount = f.catches;
        host.wrecked = f.wrecked;
        // A frame of 0.1 s: in a race with a time limit, a time left of 0.05 counts as run out
        // within it, while 1.0 does not.
        status.UpdateConditions(0.1f);
    }
    void ExpectRows(int32_t raceScenario, int32_t others, std::initializer_list<ConditionFrame> rows)
    {
        for (const ConditionFrame& row : rows) {
            SCOPED_TRACE(testing::Message() << "scenario " << raceScenario << ": " << row.what);
            // Each row starts a new race, since condition bits once set would carry over into the
            // next row.
            Begin(raceScenario, others);
            Run(row);
            EXPECT_EQ(status.state, row.expected);
        }
    }

    std::vector<std::unique_ptr<RacerProgress>> ais;
};

constexpr int32_t kWonState = MissionStatus_G::kWon;
constexpr int32_t kLostState = MissionStatus_G::kLost;

TEST_F(RaceEndTest, RaceToTheFinishIsWonFirstAndLostBehindOrOutOfTime)
{
    for (int32_t raceScenario : {1, 2, 6, 7, 8, 9, 10}) {
        // These scenarios share their rules: the rank at the player's own finish decides. A
        // rival's finish alone does not end the race, and a time left of -5 is ignored because no
        // time limit is set.
        ExpectRows(raceScenario, 3,
                   {
                       {"racing first", 1},
                       {"finishing first wins before the lose check sees 0x402", 1, true, false, 100.0f, false, 0,
                        5.0f, false, kWonState},
                       {"finishing second after a rival", 2, true, true, 100.0f, false, 0, 5.0f, false, kLostState},
                       {"a rival finished while the player drives: the end timer ends it", 3, false, true},
                       {"no time limit: the clock never ends it", 2, false, false, -5.0f},
                   });
    }
}

TEST_F(RaceEndTest, KnockOutRaceLostByEliminationEvenWhileFirst)
{
    // The knock-out is checked on its own, so being first does not save the player from it.
    ExpectRows(3, 3,
               {
                   {"knocked out while first", 1, false, false, 100.0f, true, 0, 5.0f, false, kLostState},
                   {"finishing first", 1, true, false, 100.0f, false, 0, 5.0f, false, kWonState},
                   {"finishing behind", 2, true, true, 100.0f, false, 0, 5.0f, false, kLostState},
               });
}

TEST_F(RaceEndTest, TimeTrialWithThePlayerAloneWinsAtItsFinishAndLosesWhenTimeRunsOut)
{
    // The player is alone and so is first from the beginning; only the finish wins, and the clock
    // can lose the race before that.
    ExpectRows(4, 0,
               {
                   {"still driving", 1},
                   {"finished in time", 1, true, false, 1.0f, false, 0, 5.0f, false, kWonState},
                   {"time ran out first", 1, false, false, 0.05f, false, 0, 5.0f, false, kLostState},
               });
    // Scenario 5 has no rows of its own here, but it must get a time limit like scenario 4.
    Begin(5, 0);
    EXPECT_EQ(status.timeLimited, 1);
}

TEST_F(RaceEndTest, ChallengesEndByTheirOwnConditions)
{
    // In scenario 11 the player's own finish wins even at rank 2, and a rival's finish loses even
    // at rank 1: who arrives first decides, not the rank.
    ExpectRows(11, 3,
               {
                   {"helicopter race: own finish", 2, true, false, 100.0f, false, 0, 5.0f, false, kWonState},
                   {"helicopter race: a rival finished", 1, false, true, 100.0f, false, 0, 5.0f, false, kLostState},
               });
    ExpectRows(12, 0,
               {
                   {"smuggling: reached the finish", 1, true, false, 100.0f, false, 0, 5.0f, false, kWonState},
                   {"smuggling: out of time unlimited", 1, false, false, -1.0f},
               });
    // The number of catches needed is the number of opponents, here three, so two are not enough.
    ExpectRows(13, 3,
               {
                   {"catch: two of three", 1, false, false, 100.0f, false, 2},
                   {"catch: all three", 1, false, false, 100.0f, false, 3, 5.0f, false, kWonState},
                   {"catch: time out", 1, false, false, 0.05f, false, 2, 5.0f, false, kLostState},
               });
    // The distance is that to the racer just ahead, and exactly 300 already wins while 299 does
    // not. The frame has the wreck lose the race whatever the distance.
    ExpectRows(14, 2,
               {
                   {"run-away: close", 2, false, false, 100.0f, false, 0, 299.0f},
                   {"run-away: 300 m clear", 2, false, false, 100.0f, false, 0, 300.0f, false, kWonState},
                   {"run-away: wrecked", 2, false, false, 100.0f, false, 0, 5.0f, true, kLostState},
                   {"run-away: a rival finished", 2, false, true, 100.0f, false, 0, 5.0f, false, kLostState},
               });
}

TEST_F(RaceEndTest, RankChangeAndFinishBitsStaySetForTheRestOfTheRace)
{
    Begin(14, 3);
    // The distance that wins is put out of reach, so the race goes on for as many frames as the
    // test needs.
    status.leadDistance = 1e16f;
    // The rank before was 1, so third place counts as a place lost and sets 0x20; the climb to
    // second then adds 0x10.
    Run({"drops to third", 3});
    EXPECT_NE(status.conditions & 0x20u, 0u);
    Run({"climbs back to second close behind", 2, false, false, 100.0f, false, 0, 5.0f});
    EXPECT_NE(status.conditions & 0x10u, 0u);
    // The finish of a rival would lose this race at once, and the bits could no longer be
    // followed.
    status.loseConditions.clear();
    Run({"a rival finishes", 2, false, true});
    Run({"the rival's record is reset", 2});
    // 0x32 is the drop 0x20, the climb 0x10 and the rival's finish 0x02. All three are still set
    // after the frame in which the rival no longer counts as finished.
    EXPECT_EQ(status.conditions & 0x32u, 0x32u);
    EXPECT_EQ(status.state, MissionStatus_G::kRacing);
}

TEST_F(RaceEndTest, ForcedEndWinsAtItsRankAndAConditionResetLoses)
{
    Begin(1, 3);
    // The forced rank replaces the one the frame sets: the player runs fourth, and the race is won
    // as second.
    status.ForceEnd(2);
    Run({"forced at 2nd", 4});
    EXPECT_EQ(status.state, kWonState);
    EXPECT_EQ(status.rank, 2);
    Begin(1, 3);
    // The request sets all the bits at once, those for winning among them, and the race still has
    // to end as lost.
    status.RequestConditionReset();
    Run({"reset while first", 1});
    EXPECT_EQ(status.state, kLostState);
    EXPECT_EQ(status.conditions, ~0u);
}

TEST_F(RaceEndTest, TimedAndNegatedEntriesAndDroppedTimeConditions)
{
    // The entry needs both bits of 0x3 for 0.25 s in all. The calls add 0.1, nothing, 0.1 and 0.1:
    // extra bits as in 0x7 do no harm, and the call that does not match neither adds time nor
    // clears what was gathered. At 0.3 the entry holds.
    MissionStatus_G::ConditionEntry timed{0, 0x3, 1, 0.0f, 0.25f};
    EXPECT_FALSE(MissionStatus_G::ConditionHolds(timed, 0x3, 0.1f));
    EXPECT_FALSE(MissionStatus_G::ConditionHolds(timed, 0x1, 0.1f)) << "no match: no time";
    EXPECT_FALSE(MissionStatus_G::ConditionHolds(timed, 0x7, 0.1f));
    EXPECT_TRUE(MissionStatus_G::ConditionHolds(timed, 0x3, 0.1f));
    // A negated entry holds while its bit is missing.
    MissionStatus_G::ConditionEntry negated{1, 0x4, 0, 0.0f, 0.0f};
    EXPECT_TRUE(MissionStatus_G::ConditionHolds(negated, 0x3, 0.0f));
    EXPECT_FALSE(MissionStatus_G::ConditionHolds(negated, 0x4, 0.0f));
    // An entry without bits never holds, otherwise an empty one would end a race at once.
    MissionStatus_G::ConditionEntry empty;
    EXPECT_FALSE(MissionStatus_G::ConditionHolds(empty, ~0u, 0.0f));
    Begin(1, 0);
    status.timeLimited = 1;
    // The limit stays switched on, so it is the missing entries that keep the race going after the
    // time has run out.
    MissionStatus_G::DropTimeConditions(status.loseConditions);
    Run({"time out after the time entries were dropped", 1, false, false, -1.0f});
    EXPECT_EQ(status.state, MissionStatus_G::kRacing);
}

TEST_F(RaceEndTest, WinScoresItsTimeAndKeepsTheBestScoreAndRank)
{
    // The time is cut to whole hundredths, 6345, and taken from the largest signed 32-bit number,
    // so a faster time gives a higher score.
    EXPECT_EQ(MissionStatus_G::ScoreFromTime(63.456f), 2147483647u - 6345u);
    struct Case {
        const char* what;
        uint32_t bestScore;
        uint8_t bestRank;
        int32_t rank;
        uint32_t expectedBest;
        uint8_t expectedRank;
    };
    const uint32_t score = 2147483647u - 6345u;
    // A best rank of 255 stands for no result yet, since any real rank is lower. Score and rank
    // are compared each on its own; a higher score and a lower rank are better.
    const Case cases[] = {
        {"first result", 0, 255, 2, score, 2},
        {"a better score before", score + 10, 1, 2, score + 10, 1},
        {"a worse score before", score - 10, 3, 1, score, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin(1, 3);
        host.lines.clear();
        RaceResultBlock& result = host.races[0].result;
        result.bestScore = c.bestScore;
        result.bestRank = c.bestRank;
        status.raceTime = 63.456f;
        status.ForceEnd(c.rank);
        Run({"forced", c.rank});
        EXPECT_EQ(result.bestScore, c.expectedBest);
        EXPECT_EQ(result.bestRank, c.expectedRank);
        EXPECT_EQ(result.lastScore, score);
        EXPECT_EQ(result.lastRank, c.rank);
        // The race time is cut to the same hundredths as the score, so the time shown and the
        // score agree.
        EXPECT_NEAR(status.raceTime, 63.45f, 1e-4f);
        EXPECT_EQ(std::count(host.lines.begin(), host.lines.end(), "SaveGameData"), 1);
    }
}

TEST_F(RaceEndTest, OfflineLossKeepsTheResultAsThePreviousOneAndDoesNotSave)
{
    Begin(1, 3);
    host.lines.clear();
    host.races[0].result.lastScore = 1234;
    Run({"behind at the finish", 2, true, true});
    ASSERT_EQ(status.state, kLostState);
    // A loss moves the earlier result to the previous one before the status's own score becomes 0.
    EXPECT_EQ(host.races[0].previousResult.lastScore, 1234u);
    EXPECT_EQ(status.lastScore, 0u);
    EXPECT_EQ(std::count(host.lines.begin(), host.lines.end(), "SaveGameData"), 0);
}

TEST_F(RaceEndTest, EndScreenCodesByHubKind)
{
    struct Case {
        int32_t hub;
        bool won;
        int32_t message;
        uint8_t menuInput;
    };
    // A career hub hands the input to the menu, the others do not. A lost tutorial race shows no
    // message, and so it gets no display time either.
    const Case cases[] = {
        {MissionStatus_G::kCareerHub, true, 6, 1},    {MissionStatus_G::kCareerHub, false, 7, 1},
        {MissionStatus_G::kChallengeHub, true, 8, 0}, {MissionStatus_G::kChallengeHub, false, 9, 0},
        {MissionStatus_G::kTutorialHub, true, 12, 0}, {MissionStatus_G::kTutorialHub, false, -1, 0},
        {MissionStatus_G::kNoHub, true, 10, 0},       {MissionStatus_G::kNoHub, false, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hub " << c.hub << (c.won ? " won" : " lost"));
        Begin(1, 3);
        // Cleared for each hub, otherwise the lost tutorial race would still show the message of
        // the case before.
        status.endScreen = MissionStatus_G::EndScreen();
        status.hubKind = c.hub;
        if (c.won)
            status.ForceEnd(1);
        else
            status.RequestConditionReset();
        Run({"ends", 1});
        EXPECT_EQ(status.endScreen.message, c.message);
        EXPECT_EQ(status.endScreen.menuInput, c.menuInput);
        EXPECT_FLOAT_EQ(status.endScreen.displayTime, c.message >= 0 ? 20.0f : 0.0f);
    }
}

TEST_F(RaceEndTest, CareerMedalsPayEachLevelOnceAndPointsStopAtTheCap)
{
    MissionInfo& race = host.races[0];
    // Rewards are listed by medal level, and level 0 is the best. The race starts with level 2
    // reached and paid.
    race.rewards[0] = 1000.0f;
    race.rewards[1] = 200.0f;
    race.rewards[2] = 30.0f;
    race.result.bestMedal = 2;
    race.result.medalPaid[2] = 1;
    status.hubKind = MissionStatus_G::kCareerHub;
    const auto win = [this](int32_t medal) {
        Begin(1, 3);
        // In a career race the option given at the start is the medal level driven for.
        status.lastOption = medal;
        status.ForceEnd(1);
        Run({"won", 1});
    };
    // The win at level 1 pays its 200 and nothing for level 2. The second win at level 1 pays
    // nothing, and the win at level 0 adds its 1000.
    win(1);
    EXPECT_EQ(status.careerPoints, 200u) << "level 2 was paid before";
    EXPECT_EQ(race.result.bestMedal, 1);
    win(1);
    EXPECT_EQ(status.careerPoints, 200u) << "no better medal";
    win(0);
    EXPECT_EQ(status.careerPoints, 1200u);
    EXPECT_EQ(race.result.lastMedal, 0);
    // Of the three wins only the first and the last improved the medal.
    EXPECT_EQ(status.improvedMedals, 2);
    EXPECT_EQ(host.unlockShows, 3) << "every career win shows its unlocks";
    status.careerPoints = MissionStatus_G::kMaxCareerPoints - 5;
    status.AddCareerPoints(1000.0f);
    EXPECT_EQ(status.careerPoints, MissionStatus_G::kMaxCareerPoints);
}

TEST_F(RaceEndTest, ChallengePaysItsLevelZeroRewardOnce)
{
    MissionInfo& race = host.races[0];
    race.rewards[0] = 500.0f;
    status.hubKind = MissionStatus_G::kChallengeHub;
    for (int run = 0; run < 2; ++run) {
        Begin(1, 3);
        status.raceTime = 42.0f;
        status.ForceEnd(1);
        Run({"won", 1});
        // The second win finds the reward already paid, so the mark is 0 again and the points stay
        // at 500.
        EXPECT_EQ(status.challengeRewardGiven, run == 0 ? 1 : 0);
    }
    EXPECT_EQ(status.careerPoints, 500u);
    EXPECT_EQ(race.result.bestMedal, 0);
    EXPECT_EQ(host.unlockShows, 0) << "a challenge stores no unlocks";
    EXPECT_FLOAT_EQ(status.endScreen.raceTime, 42.0f);
}

TEST_F(RaceEndTest, CaughtCarCountsOnceAndOnlyInTheCatchChallenge)
{
    Begin(13, 3);
    // Any valid handle will do for a car here, because a catch is told apart by its handle alone.
    const Handle_Z car = weatherHandle;
    status.OnCarCaught(car);
    status.OnCarCaught(car);
    EXPECT_EQ(status.catchCount, 1);
    Begin(1, 3);
    status.OnCarCaught(car);
    EXPECT_EQ(status.catchCount, 0);
}

TEST_F(RaceEndTest, WonAndLostStatesRepairThePlayerAndReplayTheEndCutsceneEveryFrame)
{
    for (int32_t ended : {kWonState, kLostState}) {
        host.repairs = host.endCutscenes = 0;
        // The end states have no step of their own that leaves them, so repairs and cut-scene
        // calls are counted once per frame: three frames, three calls.
        status.state = ended;
        for (int frame = 0; frame < 3; ++frame)
            status.StepStates(0.1f);
        EXPECT_EQ(host.repairs, 3);
        EXPECT_EQ(host.endCutscenes, 3);
    }
}

TEST_F(RaceEndTest, QuittingARaceUndoesItsStartAndAnIdleQuitChangesNothing)
{
    MissionInfo& race = host.races[0];
    race.taken = 1;
    Begin(1, 0);
    // The race is put together by hand rather than by StartRace, so each thing the quit has to
    // undo is set here: the taken race, the run, the bits, the forced rain and the tornado route.
    status.running = 1;
    status.conditions = 0x401;
    Weather().ForceValue(WeatherManager_G::kForceRain, 1.0f);
    Weather().forcedRoutes.Add(TornadoRoute());
    // The counter is static and keeps counting across tests, so the check compares it with its
    // value before the quit.
    const int32_t decorResets = IT_DECORDYNMESH_G::resetAllCalls;
    status.endScreen.message = 7;
    // A display time of 0 means that the message is no longer on the screen, which allows the quit
    // to clear it.
    status.endScreen.displayTime = 0.0f;
    status.endScreen.menuInput = 1;
    EXPECT_FALSE(status.QuitMission(false)) << "without roads the quit stops before their marks";
    EXPECT_EQ(host.mapNotice, 2);
    EXPECT_FLOAT_EQ(host.mapNoticeSeconds, 5.0f);
    EXPECT_EQ(host.fogCloses, 1);
    EXPECT_EQ(host.mapPageCloses, 1);
    EXPECT_EQ(status.endScreen.message, -1) << "a message no longer shown is cleared";
    EXPECT_EQ(status.endScreen.menuInput, 0);
    EXPECT_EQ(host.freePlayResumes, 0) << "the free play resumes only after the road marks";
    EXPECT_EQ(status.state, MissionStatus_G::kIdle);
    EXPECT_EQ(host.queued, std::vector<std::string>{"ton"});
    EXPECT_EQ(race.taken, 0);
    EXPECT_EQ(Weather().overrides[WeatherManager_G::kForceRain], 0);
    EXPECT_EQ(Weather().forcedRoutes.GetCount(), 0u);
    // Quitting leaves a lock against a new start, so a test that starts another race on the same
    // status has to clear it first.
    EXPECT_EQ(status.restartLock, ~0u);
    EXPECT_EQ(status.conditions, 0u);
    EXPECT_EQ(IT_DECORDYNMESH_G::resetAllCalls, decorResets + 1);

    host.queued.clear();
    Weather().ForceValue(WeatherManager_G::kForceRain, 1.0f);
    for (int32_t idle : {MissionStatus_G::kIdle, MissionStatus_G::kPrepare}) {
        status.state = idle;
        const int32_t quits = status.quitCount;
        // In states 0 and 1 there is no offline race to quit, so the call returns before any of
        // its steps, and even the forced rain stays.
        EXPECT_FALSE(status.QuitMission(true));
        EXPECT_EQ(status.quitCount, quits);
        EXPECT_TRUE(host.queued.empty());
        EXPECT_EQ(Weather().overrides[WeatherManager_G::kForceRain], 1);
        EXPECT_EQ(host.fogCloses, 1);
    }
}

TEST_F(RaceEndTest, QuittingAnOnlineRaceFreesTheEntryAddedForItAndGoesBackToFreeRide)
{
    struct Case {
        const char* what;
        bool added;
        const char* nameAfter;
    };
    const Case cases[] = {{"a race added for this online game", true, ""}, {"a race of the level", false, "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Quitting a race added for the session empties its name, so the entry is made again for
        // each case.
        host.races[0] = RaceNamed("A", 1);
        host.raceAdded = c.added;
        host.mapNotice = 0;
        host.departureClears.clear();
        const int32_t joins = host.freeRideJoins;
        const int32_t restores = host.vehicleChoicesRestored;
        const int32_t clears = host.raceStatusClears;
        Begin(1, 0);
        status.online = 1;
        // An offline race in this state would not be quit at all; the online flag makes the
        // difference.
        status.state = MissionStatus_G::kPrepare;
        status.leaderboardReported = 1;
        EXPECT_FALSE(status.QuitMission(false)) << "without roads the quit stops before their marks";
        EXPECT_EQ(status.state, MissionStatus_G::kIdle) << "an online race in state 1 is quit";
        // An empty name marks the place in the list as free, and only the entry that was added is
        // emptied.
        EXPECT_STREQ(host.races[0].name, c.nameAfter);
        EXPECT_FALSE(host.raceAdded);
        EXPECT_EQ(status.leaderboardReported, 0);
        EXPECT_EQ(host.vehicleChoicesRestored, restores + 1);
        EXPECT_EQ(host.freeRideJoins, joins + 1);
        // The true asks for the storage to be released, while the start of an online race asks
        // only for the notices to be emptied.
        EXPECT_EQ(host.departureClears, std::vector<bool>{true}) << "the notices' storage is released";
        EXPECT_EQ(host.raceStatusClears, clears + 1);
        EXPECT_EQ(host.mapNotice, 0) << "the offline notice is not posted";
    }
    status.online = 0;
}

TEST_F(RaceEndTest, QuittingKeepsAnEndScreenStillShowingItsOnlineMessage)
{
    Begin(1, 0);
    status.endScreen.message = 35;
    status.endScreen.onlineByte = 1;
    // With display time left, an online message is kept through the quit, so the player can still
    // read why the race ended.
    status.endScreen.displayTime = 12.0f;
    status.QuitMission(false);
    EXPECT_EQ(status.endScreen.message, 35);
}

TEST_F(RaceEndTest, OnlyAWonTutorialRaceRecordsItsHub)
{
    struct Case {
        int32_t hub;
        bool won;
        size_t recorded;
    };
    const Case cases[] = {{MissionStatus_G::kTutorialHub, true, 1},
                          {MissionStatus_G::kTutorialHub, false, 0},
                          {MissionStatus_G::kCareerHub, true, 0},
                          {MissionStatus_G::kNoHub, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hub " << c.hub << (c.won ? " won" : " lost"));
        host.tutorialWins.clear();
        Begin(1, 3);
        status.hubKind = c.hub;
        if (c.won)
            status.ForceEnd(1);
        else
            status.RequestConditionReset();
        // The race ends in this frame, and a tutorial win is recorded by the race's index, not by
        // its hub.
        Run({"ends", 1});
        ASSERT_EQ(host.tutorialWins.size(), c.recorded);
        if (c.recorded != 0) {
            EXPECT_EQ(host.tutorialWins[0], status.currentRace);
        }
    }
}

TEST_F(RaceEndTest, LeaderboardReportGivesTenPointsPerRacerBehindAndRefusesEntriesOutOfRange)
{
    struct Case {
        const char* what;
        int32_t grid;
        int32_t rank;
        uint64_t stamp;
        int32_t raceIndex;
        bool sent;
        int64_t points;
    };
    // The points are ten for each racer behind: first of eight has seven, so 70, and the last has
    // none. Ranks count from 0, so rank 8 is outside a grid of 8. A stamp of 0 means no finish
    // time, and 2 to the 40th is the first stamp too large.
    const Case cases[] = {
        {"first of eight", 8, 0, 61000, 0, true, 70},
        {"last of eight", 8, 7, 90000, 0, true, 0},
        {"rank past the grid", 8, 8, 61000, 0, false, 0},
        {"negative rank", 8, -1, 61000, 0, false, 0},
        {"empty grid", 0, 0, 61000, 0, false, 0},
        {"grid beyond any session", 100000, 0, 61000, 0, false, 0},
        {"no finish time", 8, 0, 0, 0, false, 0},
        {"time past 40 bits", 8, 0, uint64_t{1} << 40, 0, false, 0},
        {"race outside the list", 8, 0, 61000, 9, false, 0},
    };
    host.hasEntry = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.reports.clear();
        // The order is grid, rank, stamp, byte, race index, board and the mark for an own race;
        // the report below begins with the board instead.
        host.entry = {c.grid, c.rank, c.stamp, 3, c.raceIndex, 12, false};
        EXPECT_EQ(status.SendLeaderboardReport(), c.sent);
        ASSERT_EQ(host.reports.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(host.reports[0], (std::vector<int64_t>{12, c.rank, static_cast<int64_t>(c.stamp), c.points, 3}));
        }
    }
    host.hasEntry = false;
    EXPECT_FALSE(status.SendLeaderboardReport()) << "no race entry, as offline";
}

TEST_F(RaceEndTest, AnOwnRaceKeepsItsBestOnlineTimeAndAFinishedRankedRaceReportsOnce)
{
    RaceResultBlock& result = host.races[0].result;
    host.hasEntry = true;
    // The last field marks the race as the player's own, and only then are the time and its byte
    // stored in the race's result.
    host.entry = {4, 1, 70000, 5, 0, 2, true};
    ASSERT_TRUE(status.SendLeaderboardReport());
    EXPECT_EQ(result.bestOnlineTime, 70000u);
    EXPECT_EQ(result.bestOnlineByte, 5);
    // The slower run leaves both the time and the byte of the better one, and the report then
    // sends the stored byte 5, not the new 9.
    host.entry = {4, 1, 80000, 9, 0, 2, true};
    ASSERT_TRUE(status.SendLeaderboardReport());
    EXPECT_EQ(result.bestOnlineTime, 70000u) << "a slower time keeps the best";
    EXPECT_EQ(host.reports.back()[4], 5) << "and reports the stored byte";

    host.reports.clear();
    host.ranked = true;
    status.online = 1;
    status.state = kWonState;
    // The end state is stepped in each frame, so the reported mark is what keeps the later frames
    // from sending again.
    for (int frame = 0; frame < 3; ++frame)
        status.StepStates(0.1f);
    EXPECT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(status.leaderboardReported, 1);
    status.online = 0;
}

/// An agent that counts its resets.
class ResetCountingAgent : public Agent_Z {
public:
    void Reset() override { ++resets; }
    int32_t resets = 0;
};

BaseObject_Z* ConstructResetCountingAgent() { return new ResetCountingAgent(); }

TEST_F(RaceEndTest, QuittingResetsTheAgentsOfFlaggedNodesThroughTheWholeWorldTree)
{
    Mat4x4Buffer_Z nodeMatrices;
    // The nodes made below use this buffer for their matrices. It is in place only until the end
    // of this test, so the nodes must be deleted before then and not in TearDown.
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodeMatrices};
    // The base class is registered first, since Node_Z names it as its parent.
    classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
    classes->RegisterClass("BaseObject_Z", "Node_Z", &Construct<Node_Z>);
    classes->RegisterClass("ObjectGame_Z", "ResetCountingAgent", &ConstructResetCountingAgent);
    std::vector<ResetCountingAgent*> agents;
    const auto node = [&](bool flagged) -> Node_Z& {
        Node_Z& made = classes.Make<Node_Z>("Node_Z", "N");
        auto& agent = classes.Make<ResetCountingAgent>("ResetCountingAgent", "A");
        made.ownerHandle = agent.GetHandle();
        // The lowest flag bit decides whether a node's agent is reset, and it is set or cleared
        // without touching the other flags.
        made.flags = flagged ? (made.flags | 0x1u) : (made.flags & ~0x1u);
        // The order of creation is used by the checks: the root's agent is first, that of its
        // sibling second and that of the unflagged node last.
        agents.push_back(&agent);
        return made;
    };
    // A comb deeper than any fixed stack: every level has a flagged child going on and a flagged
    // leaf beside it; an unflagged node and a sibling of the root are left alone.
    constexpr int32_t kDepth = 1100;
    Node_Z& root = node(true);
    Node_Z& rootSibling = node(true);
    root.nextSibling = &rootSibling;
    Node_Z* level = &root;
    for (int32_t i = 0; i < kDepth; ++i) {
        Node_Z& next = node(true);
        Node_Z& leaf = node(true);
        next.nextSibling = &leaf;
        level->firstChild = &next;
        level = &next;
    }
    Node_Z& quiet = node(false);
    level->firstChild = &quiet;
    host.worldRoot = &root;
    Begin(1, 0);
    status.QuitMission(false);
    EXPECT_EQ(agents[0]->resets, 1);
    EXPECT_EQ(agents[1]->resets, 0) << "the root's siblings are not the world's";
    EXPECT_EQ(agents.back()->resets, 0) << "an unflagged node's agent";
    // The root and two nodes on each of the 1100 levels make 2201 agents, each reset exactly once.
    EXPECT_EQ(std::count_if(agents.begin(), agents.end(), [](const ResetCountingAgent* a) { return a->resets == 1; }),
              1 + 2 * kDepth);
    EXPECT_EQ(MissionStatus_G::ResetFlaggedAgents(nullptr), 0);
    // The links are taken apart from the root downwards, reading each child before its parent's
    // links are cleared, so that the nodes are deleted one by one without a tree.
    for (Node_Z* n = &root; n != nullptr;) {
        Node_Z* child = n->firstChild;
        n->firstChild = n->nextSibling = nullptr;
        n = child;
    }
    // The root is about to be deleted, so the host must not keep its address.
    host.worldRoot = nullptr;
    // Deleted here and not left to TearDown, because the matrix buffer and its slot end with this
    // test.
    classes.DeleteAll();
}

TEST_F(RaceEndTest, OnlyQuittingTheRaceThatLendsAVehicleGivesThePlayersOwnBack)
{
    struct Case {
        const char* name;
        bool giveBack;
        int32_t givenBack;
    };
    // The whole name is compared without regard to case, so a longer name that only begins alike
    // does not match. Even the right race keeps its vehicle when the caller passes false.
    const Case cases[] = {{"TTCsaltlake", true, 1}, {"ttcSALTLAKE", true, 1}, {"TTCsaltlake", false, 0},
                          {"TTCsaltlake2", true, 0}, {"Dust Run", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.giveBack ? " giving back" : " keeping"));
        std::snprintf(host.races[0].name, sizeof(host.races[0].name), "%s", c.name);
        Begin(1, 0);
        host.vehiclesGivenBack = 0;
        status.QuitMission(c.giveBack);
        EXPECT_EQ(host.vehiclesGivenBack, c.givenBack);
    }
}

} // namespace

TEST_F(RaceStatusTest, AHelicopterRaceCountsThePlayersCheckpointsWithinFiveMetresOfTheStart)
{
    struct Case {
        float checkpointX;
        int32_t passed;
    };
    // A checkpoint 3 m from the start counts as passed when the race begins; one at 6 m is outside
    // the five metres and has to be driven to.
    for (const Case& c : {Case{3.0f, 1}, Case{6.0f, 0}}) {
        SCOPED_TRACE(c.checkpointX);
        MissionInfo& race = host.races[0];
        race.raceScenario = 11;
        race.checkpoints[0] = {c.checkpointX, 0.0f, 0.0f};
        ASSERT_TRUE(status.StartRace(0, 0, 0));
        EXPECT_EQ(status.ownRacer.passed, c.passed);
        status.QuitMission(false);
        ASSERT_EQ(status.state, MissionStatus_G::kIdle);
        // The quit has locked a new start, and without this the next case could not start its
        // race.
        status.restartLock = 0;
    }
}

namespace {

/// The online race watch over a scripted session: the race status with its AI manager's race
/// view, a local player standing at (5, 5), and a session whose game state puts the player in
/// slot 1 of a grid of 4 and whose race object runs from the origin through (100, 0) and (200, 0)
/// to (300, 0), starting at 200 s of the network clock, race 1 of the level.
class OnlineWatchTest : public RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        classes->RegisterClass("ObjectGame_Z", "IAManipulator_G", &ConstructRaceDrivers);
        status.drivers = classes->NewNamedObject(NameKeyOf("IAManipulator_G"), NameKeyOf("Drivers"));
        drivers = classes.Get<IAManipulator_G>(status.drivers);
        // The drivers point back to the status and the watch reaches them through the services, so
        // the whole ring has to be joined before the first Watch.
        drivers->context.status = &status;
        services.race = &drivers->raceView;
        services.online = &session;
        watch.services = &services;
        // The host and the watch share one session, so a race object that a case removes is
        // missing for both.
        host.online = &session;
        // Phase 2 of the game, a grid of four and slot 1, which counts from 0.
        session.SetGameState(2, 4, 1);
        session.races.push_back(
            ScriptedRaceObject::Race(40, {0.0f, 0.0f}, {{100.0f, 0.0f}, {200.0f, 0.0f}, {300.0f, 0.0f}}, 200000, 1));
        player.MoveTo({5.0f, 0.0f, 5.0f});
    }
    // The watch starts and quits races as a side effect of collecting its objects; the entries
    // themselves are not looked at.
    void Watch() { watch.Collect(entries, 0.0f); }
    /// From the lobby page to the intro of the race.
    void RunToIntro()
    {
        // The path is lobby page, prepare, teleport, intro. It needs the clock to be before the
        // race object's start at 200000, so a caller that has moved the clock sets it back first.
        session.page = OnlineGameView::kLobbyPage;
        Watch();
        status.StepStates(0.1f);
        host.clock = 200001;
        status.StepStates(0.1f);
    }

    NodeLocalPlayer player;
    IAManipulator_G* drivers = nullptr;
    ScriptedOnlineSession session;
    RaceServices services;
    OnlineVisibleObject watch;
    VisibleObjectMgr_G::VisibleEntryList entries;
};

} // namespace

TEST_F(OnlineWatchTest, ARaceObjectStartsTheOnlineRaceOnlyOnTheLobbyPageAndARaceStillThereIsNotQuit)
{
    // A race object alone is not enough to start a race; the page must be the lobby page too.
    session.page = 100;
    Watch();
    EXPECT_EQ(status.state, MissionStatus_G::kIdle) << "another page starts nothing";
    session.page = OnlineGameView::kLobbyPage;
    Watch();
    EXPECT_EQ(status.state, MissionStatus_G::kPrepare);
    EXPECT_EQ(status.online, 1);
    EXPECT_EQ(status.raceObject, 40u);
    EXPECT_EQ(status.currentRace, 1);
    // Of the three points the last is the finish, which leaves two checkpoints.
    EXPECT_EQ(status.checkpoints.GetCount(), 2u);
    // Slot 1 of the grid: the second place of the first row, 10 behind the start facing the
    // first point (+x).
    const auto tlp = std::find_if(host.lines.begin(), host.lines.end(),
                                  [](const std::string& line) { return line.rfind("TLP ", 0) == 0; });
    ASSERT_NE(tlp, host.lines.end()) << testing::PrintToString(host.lines);
    // The heading begins at 1, so the check for 0 cannot pass on a value that was never read.
    float x = 0.0f, z = 0.0f, heading = 1.0f;
    ASSERT_EQ(std::sscanf(tlp->c_str(), "TLP %f %f %f", &x, &z, &heading), 3);
    EXPECT_FLOAT_EQ(x, -10.0f);
    EXPECT_FLOAT_EQ(z, 3.5f);
    EXPECT_NEAR(heading, 0.0f, 1e-5f);
    EXPECT_EQ(host.conditionKinds.back(), 1);

    status.StepStates(0.1f);
    EXPECT_EQ(status.state, MissionStatus_G::kTeleport) << "begun with the race object's start";
    EXPECT_NEAR(status.endPoint.x, 300.0f, 1e-4f);
    status.StepStates(0.1f);
    EXPECT_EQ(status.state, MissionStatus_G::kTeleport) << "before the synchronised start";
    host.clock = 200001;
    status.StepStates(0.1f);
    EXPECT_EQ(status.state, MissionStatus_G::kIntro);
    EXPECT_GT(host.readyMarks, 0);

    // Leaving the lobby page must not end the race, because only the race object decides whether
    // it goes on.
    session.page = -1;
    Watch();
    EXPECT_EQ(status.state, MissionStatus_G::kIntro) << "the race object is still there";
    EXPECT_TRUE(session.alerts.empty());
    session.page = OnlineGameView::kLobbyPage;
    Watch();
    EXPECT_EQ(status.state, MissionStatus_G::kIntro) << "a running race is not started again";
}

TEST_F(OnlineWatchTest, ALostRaceObjectOrFourTypeListsQuitTheRaceWithTheAlertUnlessItIsAnEditedRace)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and get the
        // session as their argument.
        void (*lose)(ScriptedOnlineSession&);
        bool alert;
    };
    const Case cases[] = {
        {"race object gone", [](ScriptedOnlineSession& s) { s.races.clear(); }, true},
        {"four type lists", [](ScriptedOnlineSession& s) { s.typeLists = 4; }, true},
        {"no start stamp", [](ScriptedOnlineSession& s) { s.races[0].stamp.reset(); }, true},
        {"an edited race",
         [](ScriptedOnlineSession& s) {
             s.races.clear();
             s.edited = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages the session in its own way, so the race object, the type lists and the
        // edited mark are set up again first.
        session.races = {
            ScriptedRaceObject::Race(40, {0.0f, 0.0f}, {{100.0f, 0.0f}, {300.0f, 0.0f}}, 200000, 1)};
        session.typeLists = 9;
        session.edited = false;
        session.alerts.clear();
        // RunToIntro left the clock past the start, so it goes back for the next race to wait for
        // its start again.
        host.clock = 100000;
        RunToIntro();
        ASSERT_EQ(status.state, MissionStatus_G::kIntro);
        c.lose(session);
        Watch();
        EXPECT_EQ(status.state, MissionStatus_G::kIdle);
        EXPECT_EQ(session.alerts.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(session.alerts[0], "online visible object detected mission lost 1 0");
        }
        // The quit leaves its flag and the lock on a new start behind, and both would reach into
        // the next case.
        status.quitFlag = 0;
        status.restartLock = 0;
    }
    // From the game state's phase 7 on the watch leaves a race alone.
    session.races = {ScriptedRaceObject::Race(40, {0.0f, 0.0f}, {{300.0f, 0.0f}}, 200000, 1)};
    host.clock = 100000;
    RunToIntro();
    // The race object disappears as in the first case, but phase 7 keeps the watch from quitting
    // the race.
    session.SetGameState(7, 4, 1);
    session.races.clear();
    Watch();
    EXPECT_EQ(status.state, MissionStatus_G::kIntro);
}

TEST_F(OnlineWatchTest, ARaceObjectOutOfRangeStartsNothingAndOneNotArrivedWaits)
{
    struct Case {
        const char* what;
        void (*spoil)(ScriptedRaceObject&);
    };
    // The count must fit the two points and leave at least one, positions must be finite, and the
    // bytes must lie in 0 to 255. A stamp that has not arrived is no error in the data, but it
    // gives no start yet either.
    const Case cases[] = {
        {"count beyond the points", [](ScriptedRaceObject& r) { r.count = 5; }},
        {"no checkpoint", [](ScriptedRaceObject& r) { r.count = 0; }},
        {"start not finite", [](ScriptedRaceObject& r) { r.start = Vec2f{std::nanf(""), 0.0f}; }},
        {"point not finite", [](ScriptedRaceObject& r) { r.points[0].y = INFINITY; }},
        {"hour past a byte", [](ScriptedRaceObject& r) { r.bytes[OnlineRaceObject::kHour] = 300; }},
        {"negative laps", [](ScriptedRaceObject& r) { r.bytes[OnlineRaceObject::kLaps] = -1; }},
        {"weather past a byte", [](ScriptedRaceObject& r) { r.bytes[OnlineRaceObject::kWeather] = 256; }},
        {"stamp not arrived", [](ScriptedRaceObject& r) { r.stamp.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedRaceObject race =
            ScriptedRaceObject::Race(41, {0.0f, 0.0f}, {{100.0f, 0.0f}, {300.0f, 0.0f}}, 200000, 1);
        c.spoil(race);
        // The status is called directly, without the watch, so the refusal comes from its own
        // checks. They run before anything is stored, which is why state and online flag are
        // unchanged.
        EXPECT_FALSE(status.StartOnlineRace(race));
        EXPECT_EQ(status.state, MissionStatus_G::kIdle);
        EXPECT_EQ(status.online, 0);
    }
}

TEST_F(OnlineWatchTest, TheSynchronisedStartHoldsTheScreenBlackUntilTheStartThenFadesInOnce)
{
    session.page = OnlineGameView::kLobbyPage;
    Watch();
    ASSERT_EQ(status.state, MissionStatus_G::kPrepare);
    EXPECT_EQ(host.departureClears, std::vector<bool>{false}) << "the notices are emptied, their storage kept";
    EXPECT_EQ(host.inviteJoinClears, 0);
    // This step begins the race. The invited join is ended here and not by the watch, which has
    // only prepared it.
    status.StepStates(0.1f);
    ASSERT_EQ(status.state, MissionStatus_G::kTeleport);
    EXPECT_EQ(host.inviteJoinClears, 1) << "the online begin ends a pending invited join";

    // Clock 100 s before the start: black, the level's fade held longer, no fade in yet.
    const int32_t extensions = host.fadeExtensions;
    status.StepStates(0.1f);
    EXPECT_EQ(status.state, MissionStatus_G::kTeleport);
    EXPECT_GT(host.blackHolds, 0);
    EXPECT_GT(host.fadeExtensions, extensions);
    EXPECT_TRUE(host.fadesFromBlack.empty());
    // 0.3 s before the start: still black, the fade no longer held.
    host.clock = 199700;
    const int32_t held = host.fadeExtensions;
    status.StepStates(0.1f);
    EXPECT_EQ(host.fadeExtensions, held);
    EXPECT_TRUE(host.fadesFromBlack.empty());
    // One millisecond past the start is enough: the step leaves the teleport and asks for a single
    // fade of 0.2 s.
    host.clock = 200001;
    status.StepStates(0.1f);
    EXPECT_EQ(status.state, MissionStatus_G::kIntro);
    EXPECT_EQ(host.fadesFromBlack, std::vector<float>{0.2f});
}

TEST_F(OnlineWatchTest, AnOnlineStartThatNeverComesFadesInAfterTwentyFiveSeconds)
{
    session.page = OnlineGameView::kLobbyPage;
    Watch();
    status.StepStates(0.1f);
    ASSERT_EQ(status.state, MissionStatus_G::kTeleport);
    // The object goes after the race has begun, and the watch is not called again, so nothing
    // quits the race and only the waiting time can end the wait.
    session.races.clear();
    const int32_t holds = host.blackHolds;
    int32_t steps = 0;
    // The limit of 300 steps ends the loop if the state never changes, so the test fails instead
    // of hanging.
    for (; steps < 300 && status.state == MissionStatus_G::kTeleport; ++steps) {
        EXPECT_TRUE(host.fadesFromBlack.empty());
        status.StepStates(0.1f);
    }
    EXPECT_EQ(status.state, MissionStatus_G::kIntro);
    EXPECT_GE(steps, 250) << "not before 25 s of waiting";
    // 25 s are 250 steps of 0.1; the two steps more leave room for rounding in the added times.
    EXPECT_LE(steps, 252);
    EXPECT_EQ(host.fadesFromBlack, std::vector<float>{0.2f});
    EXPECT_EQ(host.blackHolds, holds) << "without the race object nothing holds the screen black";
}

TEST_F(RaceStatusTest, AnOfflineStartTouchesNoInviteJoin)
{
    ASSERT_TRUE(status.StartRace(0, 100000, 0));
    EXPECT_EQ(host.inviteJoinClears, 0);
    // An offline start leaves the notices alone as well, while the online one empties them.
    EXPECT_TRUE(host.departureClears.empty());
}

#include "game/ai/IAManipulator_G.h"

#include "game/ai/AIRaceTime.h"
#include "game/ai/AiClasses.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "tests/game/ai/PathChainScene.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

bool Same(const Vec3f& a, const Vec3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

/// A road along -x behind a start at the origin facing +x, a course of checkpoints along +x, the
/// race status and the AI manager on them.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.AddRoad({{-300.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, 0.0f}});
        scene.AddRoad({{300.0f, 0.0f}, {700.0f, 0.0f}, {1200.0f, 0.0f}});
        scene.Bind();
        manager->context = {&status, &scene.manager, {&world, &scene.store, scene.graph.get()}};
        manager->InitDrivers();
        status.currentMission = &course;
        Course(3);
    }
    void TearDown() override { manager->ResetDrivers(); }
    void Course(int32_t checkpoints)
    {
        course = MissionInfo();
        course.startRotation = {{0.0f, 1.5707963f, 0.0f}, 1.0f};
        for (int32_t i = 0; i < checkpoints; ++i)
            course.checkpoints.Add({100.0f * float(i + 1), 0.0f, 0.0f});
        course.endPosition = {100.0f * float(checkpoints + 1), 0.0f, 0.0f};
        course.lapCount = 1;
    }
    void Create(int32_t count)
    {
        manager->CreateDrivers(count, playerPosition, course, status.racers, playerRotation);
        manager->AttachDrivers(course);
    }

    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    GenWorldTerrain_Z world;
    PathChainScene scene;
    std::unique_ptr<MissionStatus_G> statusOwner = std::make_unique<MissionStatus_G>();
    MissionStatus_G& status = *statusOwner;
    std::unique_ptr<IAManipulator_G> manager = std::make_unique<IAManipulator_G>();
    MissionInfo course;
    Vec3f playerPosition;
    Quat playerRotation;
};

TEST_F(DriverTest, TiersAndGridPlacesFollowTheFieldAndTheScenario)
{
    struct Case {
        int32_t count;
        int32_t scenario;
        std::vector<int32_t> tiers;
    };
    const Case cases[] = {
        {5, 0, {2, 1, 1, 0, 0}}, {1, 0, {2}},           {3, 0, {2, 1, 0}},
        {4, 3, {4, 4, 4, 4}},    {2, 13, {3, 3}},       {8, 0, {2, 2, 1, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " drivers, scenario " << c.scenario);
        course.raceScenario = c.scenario;
        status.racers.racers.Clear();
        Create(c.count);
        ASSERT_EQ(manager->DriverCount(), c.count);
        for (int32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(manager->Driver(i).profile.tier, c.tiers[uint32_t(i)]) << i;
            EXPECT_EQ(manager->Driver(i).gridPlace, c.count - 1 - i) << i;
            EXPECT_EQ(status.racers.racers[uint32_t(i)], &manager->Driver(i).progress);
        }
        const std::vector<AIStartSlot> grid = manager->BuildStartGrid(course, c.count + 1);
        EXPECT_EQ(grid.back().row, c.count / 2) << "the player's place is the last";
        EXPECT_TRUE(Same(playerPosition, grid.back().position));
        manager->ResetDrivers();
    }
}

TEST_F(DriverTest, GridRowsStandTenMetresApartBehindTheStartWithPlacesEitherSide)
{
    const std::vector<AIStartSlot> grid = manager->BuildStartGrid(course, 6);
    ASSERT_EQ(grid.size(), 6u);
    for (size_t i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid[i].row, int32_t(i / 2));
        EXPECT_EQ(grid[i].column, int32_t(i % 2));
        EXPECT_NEAR(grid[i].position.x, -10.0f * float(i / 2 + 1), 1e-3f);
        EXPECT_NEAR(grid[i].position.z, i % 2 == 0 ? -3.5f : 3.5f, 1e-3f);
        const Vec3f forward = Quat::RotateVector(grid[i].orientation, {0.0f, 0.0f, 1.0f});
        EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "the cars face the race's way";
    }
    course.forcedStarts.Add({7.0f, 9.0f});
    EXPECT_TRUE(Same(manager->BuildStartGrid(course, 2)[0].position, {7.0f, 0.0f, 9.0f}));
}

TEST_F(DriverTest, TheNameShuffleIsAPermutationOfTheNameTexts)
{
    for (int run = 0; run < 5; ++run) {
        int32_t names[IAManipulator_G::kNameCount];
        IAManipulator_G::ShuffleNames(names);
        std::sort(std::begin(names), std::end(names));
        for (int32_t i = 0; i < IAManipulator_G::kNameCount; ++i)
            ASSERT_EQ(names[i], 1500 + i);
    }
}

/// A catalogue of three vehicles whose top speeds away from and on roads are given.
class CatalogueDriverTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        const float speeds[3][2] = {{90.0f, 120.0f}, {100.0f, 150.0f}, {110.0f, 180.0f}};
        for (int i = 0; i < 3; ++i) {
            const std::string mesh = "MESH" + std::to_string(i);
            catalogue.AddVehicle(mesh.c_str(), "BUGGY", "ALL", i, "VEH_X", -1, 0, "BUGGY");
            catalogue.SetParamLine(0, mesh.c_str(), 0.0f);
            catalogue.SetParamLine(kTopSpeedOffRoadParam + 1, "", speeds[i][0]);
            catalogue.SetParamLine(kTopSpeedOnRoadParam + 1, "", speeds[i][1]);
            catalogue.EndParamLines();
        }
        manager->context.catalogue = &catalogue;
    }
    VehiclesDataMgr_G catalogue;
};

TEST_F(CatalogueDriverTest, ForceMeshCyclesTheModelsOrGivesOneToAll)
{
    manager->ForceMesh(-1);
    for (int32_t i = 0; i < IAManipulator_G::kMaxDrivers; ++i)
        ASSERT_EQ(manager->Driver(i).vehicleModel, i % 3);
    manager->ForceMesh(2);
    for (int32_t i = 0; i < IAManipulator_G::kMaxDrivers; ++i)
        ASSERT_EQ(manager->Driver(i).vehicleModel, 2);
    manager->ForceMesh(3);
    EXPECT_EQ(manager->Driver(5).vehicleModel, 2) << "past the table nothing changes";
}

TEST_F(CatalogueDriverTest, ARaceWithoutAITimesGetsTheDerivedTimeOneThatGivesItKeepsIt)
{
    course.length = 6000.0f;
    course.filterIA.Add(1);
    float off = 0.0f;
    float on = 0.0f;
    ASSERT_TRUE(ReadAITopSpeeds(catalogue, 1, off, on));
    EXPECT_EQ(off, 100.0f);
    EXPECT_EQ(on, 150.0f);
    const float pace = AIPaceSpeed(course, &catalogue, &scene.store);
    // The course lies on a road of type 11, which counts wholly as road.
    EXPECT_NEAR(pace, 150.0f / 3.6f, 1e-3f);
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        status.difficulty = difficulty;
        status.racers.racers.Clear();
        Create(4);
        const float expected = 6000.0f / pace * kAIPaceFactors[difficulty];
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(manager->Driver(i).aiTime, expected, 1e-2f);
            EXPECT_EQ(manager->Driver(i).aiTimeDerived, 1);
            EXPECT_EQ(manager->Driver(i).vehicleModel, 1) << "the course's model";
            EXPECT_GE(manager->Driver(i).profile.targetTime, expected);
        }
        manager->ResetDrivers();
    }
    std::fill(std::begin(course.aiTimes), std::end(course.aiTimes), 300.0f);
    status.racers.racers.Clear();
    Create(5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(manager->Driver(i).aiTime, 300.0f);
        EXPECT_EQ(manager->Driver(i).aiTimeDerived, 0);
        EXPECT_GT(manager->Driver(i).profile.targetTime, 1.0f);
    }
    EXPECT_EQ(manager->Driver(3).profile.targetTime, 300.0f) << "tier 0 aims at the race's time";
}

TEST_F(DriverTest, ADerivedTimeWithoutTheRaceLengthIsMeasuredOnTheChain)
{
    Create(2);
    EXPECT_EQ(manager->Driver(0).aiTimeDerived, 1);
    const float course = manager->Driver(0).progress.GetChainRemaining();
    // Start, three checkpoints 100 m apart and the finish: about 400 m along the road.
    EXPECT_NEAR(course, 400.0f, 20.0f);
    EXPECT_NEAR(manager->Driver(1).aiTime, DeriveAITime(course, AIPaceSpeed(this->course, nullptr, &scene.store), 0),
                1e-2f);
    EXPECT_GT(manager->Driver(1).profile.targetTime, 1.0f);
}

TEST_F(DriverTest, SkillsByTierRowAndDifficulty)
{
    struct Case {
        int32_t tier;
        int32_t row;
        float fraction;
        int32_t difficulty;
        float target;
        float gain;
        float floor;
    };
    const Case cases[] = {
        {0, 0, 1.0f, 0, 100.0f, 1.0f / 0.85f, 0.1f},  {0, 2, 1.0f, 2, 100.0f, 1.0f / 0.65f, 0.2f},
        {1, 1, 0.5f, 0, 106.0f, 1.0f / 0.85f, 0.1f},  {2, 4, 1.0f, 1, 102.0f, 1.0f / 0.75f, 0.15f},
        {3, 2, 1.0f, 2, 100.0f, 1.25f, 0.1f},          {4, 4, 1.0f, 0, 101.0f, 1.25f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier);
        AIDriverProfile p;
        p.SetSkill(3, c.tier, c.row, c.fraction, 100.0f, c.difficulty, 0.0f, 0.0f);
        EXPECT_NEAR(p.targetTime, c.target, 1e-3f);
        EXPECT_EQ(p.plannedDuration, p.targetTime);
        EXPECT_NEAR(p.slowdownGain, c.gain, 1e-5f);
        EXPECT_NEAR(p.slowdownFloor, c.floor, 1e-5f);
        EXPECT_FLOAT_EQ(p.startAcceleration, 20.0f - 0.2f * float(c.row));
    }
    AIDriverProfile late;
    late.SetSkill(0, 1, 0, 1.0f, 1000.0f, 0, 0.0f, 0.0f);
    EXPECT_EQ(late.targetTime, 1025.0f) << "tier 1 loses 25 s at most";
    late.SetSkill(0, 0, 0, 1.0f, 0.0f, 0, 0.0f, 0.0f);
    EXPECT_EQ(late.targetTime, 1.0f);
}

TEST_F(DriverTest, KnockOutPutsTheLastRacerOutAtSevenEightThenNine)
{
    Course(9);
    course.raceScenario = 3;
    Create(3);
    status.ownRacer.SetCourse(playerPosition, course, nullptr, RacerProgress::kPlayer, manager->context);
    status.racers.racers.Add(&status.ownRacer);
    ASSERT_EQ(status.ownRacer.checkpointTotal, 10);
    status.state = MissionStatus_G::kRacingState;
    RacerProgress& player = status.ownRacer;
    RacerProgress* ai[3] = {&manager->Driver(0).progress, &manager->Driver(1).progress, &manager->Driver(2).progress};
    const auto stand = [&](int32_t p0, int32_t p1, int32_t p2, int32_t pp) {
        const int32_t passed[4] = {p0, p1, p2, pp};
        RacerProgress* racers[4] = {ai[0], ai[1], ai[2], &player};
        for (int i = 0; i < 4; ++i) {
            racers[i]->passed = passed[i];
            racers[i]->remaining = 1000.0f - 100.0f * float(passed[i]) - float(i);
        }
        RankRacers(status.racers);
        manager->EndRace();
    };
    stand(8, 8, 7, 7);
    EXPECT_EQ(status.racers.Count(), 4u) << "two racers at 7: nobody goes out yet";
    stand(8, 8, 7, 8);
    EXPECT_EQ(manager->Driver(2).retired, 1);
    EXPECT_EQ(status.racers.Count(), 3u);
    EXPECT_EQ(manager->eliminatedCount, 1);
    stand(9, 8, 7, 9);
    EXPECT_EQ(manager->Driver(1).retired, 1);
    EXPECT_EQ(manager->eliminatedCount, 2);
    stand(10, 8, 7, 9);
    EXPECT_EQ(status.knockedOut, 1) << "the player is last with 9";
    EXPECT_EQ(manager->Driver(0).retired, 0);
    manager->ResetDrivers();
    status.racers.racers.Clear();
    Create(3);
    EXPECT_EQ(manager->eliminatedCount, 0) << "the next race starts with nobody out";
    EXPECT_EQ(manager->Driver(2).retired, 0);
}

TEST_F(DriverTest, ADriverFinishingThirdOfflineParksInLaneTwoAndTheEndTimerStartsOnce)
{
    course.aiCount = 5;
    Create(5);
    status.state = MissionStatus_G::kRacingState;
    RacerList& list = status.racers;
    // Two drivers have finished; driver 4 (third in the list) passes the last checkpoint.
    for (int32_t i : {0, 1}) {
        manager->Driver(i).progress.state = RacerProgress::kFinished;
        manager->Driver(i).progress.finished = 1;
    }
    list.racers.Clear();
    for (int32_t i : {0, 1, 4, 2, 3})
        list.racers.Add(&manager->Driver(i).progress);
    AIDriver& third = manager->Driver(4);
    third.progress.passed = third.progress.checkpointTotal - 1;
    third.progress.forcedPassage = 1;
    third.UpdateProgress(0.016f, manager->context);
    EXPECT_EQ(third.progress.state, RacerProgress::kFinished);
    EXPECT_EQ(third.mainPath.finishLane, 2);
    EXPECT_EQ(third.alternativePath.finishLane, 2);
    EXPECT_FLOAT_EQ(third.mainPath.finishRunOut, float(5 - 2 + 1) * 6.0f + 5.0f);
    EXPECT_EQ(status.endTimer, 600.0f);
    EXPECT_EQ(status.endTimerStarted, 1);
    status.endTimer = 42.0f;
    AIDriver& fourth = manager->Driver(2);
    fourth.progress.passed = fourth.progress.checkpointTotal - 1;
    fourth.progress.forcedPassage = 1;
    fourth.UpdateProgress(0.016f, manager->context);
    EXPECT_EQ(fourth.mainPath.finishLane, 3);
    EXPECT_EQ(status.endTimer, 42.0f) << "started once";
}

TEST_F(DriverTest, TheFrameCountsProgressInRaceOrderAndClearsTheLastPasser)
{
    Create(3);
    status.lastPasser = &status.ownRacer;
    manager->UpdateDrivers(0.016f);
    EXPECT_EQ(status.lastPasser, nullptr);
    // A racing driver put on its first checkpoint passes it this frame and stays there.
    status.state = MissionStatus_G::kRacingState;
    AIDriver& driver = manager->Driver(1);
    driver.position = course.checkpoints[0];
    manager->UpdateDrivers(0.016f);
    EXPECT_EQ(driver.progress.passed, 1);
    EXPECT_EQ(status.lastPasser, &driver.progress);
    EXPECT_TRUE(Same(driver.position, course.checkpoints[0]));
    // Before the race a driver waits on its place.
    status.state = 4;
    driver.previousKinematicPosition = {-10.0f, 0.0f, 0.0f};
    driver.position = course.checkpoints[1];
    manager->UpdateDrivers(0.016f);
    EXPECT_TRUE(Same(driver.position, {-10.0f, 0.0f, 0.0f}));
}

} // namespace

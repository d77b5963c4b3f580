/*
 * Exercises an AI driver manager on small hand-built scenes, from making the field and its start
 * grid through pacing, path planning, obstacles and ground contact to recovery and knock-out.
 * DriverTest lays the roads, binds the manager to the race status, world and course and creates
 * drivers whose progress records enter the status's racer list by address. CatalogueDriverTest
 * adds a vehicle table to that base and DrivingTest adds vehicle agents. Some tests run whole
 * frames through UpdateDrivers; others fill a driver's fields by hand and call one step such as
 * PlanPath, CollectObstacles, GroundProbe or Recover. Expected values are mostly worked out by
 * hand from positions, speeds and times in metres and seconds, so changing a scene means working
 * them out again.
 */
#include "game/ai/IAManipulator_G.h"

#include "game/ai/AIRaceTime.h"
#include "game/ai/AiClasses.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "tests/game/ai/PathChainScene.h"
#include "engine/kernel/Globals.h"
#include "engine/geometry/Lod_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/SeadHandle_Z.h"
#include "tests/support/MoverScene.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include "game/agents/ZoneValueSet.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/support/TestClassManager.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Compares exactly, without a tolerance, so it suits positions that are expected to be copied or
// left untouched. A computed position belongs under EXPECT_NEAR instead, since a rounding
// difference in one component already makes this false.
bool Same(const Vec3f& a, const Vec3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

/// A world whose collision grid covers 1000 x 1000 from the origin, as the drivers' ground ray
/// sees it.
class RayWorld : public BaseObject_Z, public NodeWorld {
public:
    // The slot of the world table that this world occupies. Nodes enter the world by this number,
    // so the slabs of the ground probe test and GetWorldIndex have to use the same one.
    static constexpr int16_t kIndex = 9;
    RayWorld()
    {
        // The figures agree with each other: 10 cells of 100 in each direction span the 1000 of
        // the extent. The slabs of the probe test stand between 100 and 500, well inside it.
        display.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f);
        collision.SetRole(SeadRole::Collision);
        // The table holds a plain pointer to this object, which the destructor takes out again.
        // Two of these worlds alive at once would share the slot, and the first one destroyed
        // would empty it for the other.
        NodeWorld::Set(kIndex, this);
    }
    ~RayWorld() override { NodeWorld::Set(kIndex, nullptr); }
    int16_t GetWorldIndex() const override { return kIndex; }
    SeadHandle_Z* GetDisplayGrid() override { return &display; }
    SeadHandle_Z* GetCollisionGrid() override { return &collision; }

    SeadHandle_Z display;
    SeadHandle_Z collision;
};

/// A generated world (not live: its ground stands at 0) under water whose surface is at 3.
class FloodedWorld : public GenWorldTerrain_Z {
public:
    // The depth is counted from the asked point up to the surface: 3 at height 0, 0.5 at height
    // 2.5, and 0 from height 3 upward, where the clamp keeps it from going negative.
    float WaterDepthAt(const Vec3f& p) override { return std::max(0.0f, 3.0f - p.y); }
};

/// A road along -x behind a start at the origin facing +x, a course of checkpoints along +x, the
/// race status and the AI manager on them.
class DriverTest : public ::testing::Test {
protected:
    // The roads are laid before the scene is bound, and the context is filled before InitDrivers
    // runs on it. Derived fixtures call this first and then add to the context.
    void SetUp() override
    {
        // The two roads share the point at x = 300, which lets a route run on from one to the
        // other. Together they reach from 300 behind the start to 1200 ahead of it.
        scene.AddRoad({{-300.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, 0.0f}});
        scene.AddRoad({{300.0f, 0.0f}, {700.0f, 0.0f}, {1200.0f, 0.0f}});
        scene.Bind();
        // Assigns the context as a whole, so a field set earlier is lost. It holds addresses of
        // fixture members, and those members are declared before the manager and therefore outlive
        // it.
        manager->context = {&status, &scene.manager, {&world, &scene.store, scene.graph.get()}};
        manager->InitDrivers();
        // The status keeps the address of the member. Course() assigns new contents to that same
        // object, so the pointer stays good when a test asks for another number of checkpoints.
        status.currentMission = &course;
        Course(3);
    }
    // Runs before any fixture member is destroyed, so the drivers are released while the status,
    // the scene and the course still exist.
    void TearDown() override { manager->ResetDrivers(); }
    // Puts the checkpoints 100 apart along +x and the finish one step past the last. Course(3)
    // gives 100, 200 and 300 with the finish at 400. It starts from an empty MissionInfo, so
    // scenario, times and length set by a test are dropped and have to be set after this call.
    void Course(int32_t checkpoints)
    {
        course = MissionInfo();
        // A quarter turn about the up axis, which makes the local +z axis look along +x. The start
        // grid and the helicopters' start both depend on this direction.
        course.startRotation = {{0.0f, 1.5707963f, 0.0f}, 1.0f};
        for (int32_t i = 0; i < checkpoints; ++i)
            course.checkpoints.Add({100.0f * float(i + 1), 0.0f, 0.0f});
        course.endPosition = {100.0f * float(checkpoints + 1), 0.0f, 0.0f};
        course.lapCount = 1;
    }
    // Creating fills the status's racer list and hands back the player's place and rotation;
    // attaching to the course follows it. The tests that call this more than once empty the racer
    // list themselves and reset the previous drivers first.
    void Create(int32_t count)
    {
        manager->CreateDrivers(count, playerPosition, course, status.racers, playerRotation);
        manager->AttachDrivers(course);
    }

    Mat4x4Buffer_Z pool;
    // Members are built in declaration order and destroyed in reverse, so with the pool and its
    // slot at the top the global buffer pointer is set during the whole life of the world, the
    // scene and the manager below.
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    GenWorldTerrain_Z world;
    PathChainScene scene;
    std::unique_ptr<MissionStatus_G> statusOwner = std::make_unique<MissionStatus_G>();
    // Has to stay below the owner it dereferences; declared above it, it would be bound through a
    // pointer not yet set.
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
    // In the ordinary scenario the higher tiers come first in the field: five drivers get 2, 1, 1,
    // 0, 0 and a lone driver gets 2. Scenario 3 puts its whole field in tier 4 and scenario 13 in
    // tier 3, whatever the count.
    const Case cases[] = {
        {5, 0, {2, 1, 1, 0, 0}}, {1, 0, {2}},           {3, 0, {2, 1, 0}},
        {4, 3, {4, 4, 4, 4}},    {2, 13, {3, 3}},       {8, 0, {2, 2, 1, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " drivers, scenario " << c.scenario);
        course.raceScenario = c.scenario;
        // The list outlives each round, and the check below reads it from index 0, so entries of
        // the round before would stand where the new drivers are expected.
        status.racers.racers.Clear();
        Create(c.count);
        ASSERT_EQ(manager->DriverCount(), c.count);
        for (int32_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(manager->Driver(i).profile.tier, c.tiers[uint32_t(i)]) << i;
            // Grid places run against the driver index: of five drivers, driver 0 gets place 4 and
            // driver 4 gets place 0. The strongest tier thus starts behind the weaker ones.
            EXPECT_EQ(manager->Driver(i).gridPlace, c.count - 1 - i) << i;
            // Compares addresses, so the list has to hold the driver's own progress record. A copy
            // would let the ranking and the driver drift apart.
            EXPECT_EQ(status.racers.racers[uint32_t(i)], &manager->Driver(i).progress);
        }
        // One place more than there are drivers, for the player. With five drivers the last index
        // is 5, and at two places a row that is row 5 / 2 = 2.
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
        // Places fill row by row, two to a row. Index 3 is row 1, column 1, which lies at x = -20
        // and z = 3.5; even indices go to z = -3.5.
        EXPECT_EQ(grid[i].row, int32_t(i / 2));
        EXPECT_EQ(grid[i].column, int32_t(i % 2));
        EXPECT_NEAR(grid[i].position.x, -10.0f * float(i / 2 + 1), 1e-3f);
        EXPECT_NEAR(grid[i].position.z, i % 2 == 0 ? -3.5f : 3.5f, 1e-3f);
        const Vec3f forward = Quat::RotateVector(grid[i].orientation, {0.0f, 0.0f, 1.0f});
        EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "the cars face the race's way";
    }
    // A forced start takes the place of the computed position. Its second component is a world z,
    // so {7, 9} becomes (7, 0, 9) with the height at ground level.
    course.forcedStarts.Add({7.0f, 9.0f});
    EXPECT_TRUE(Same(manager->BuildStartGrid(course, 2)[0].position, {7.0f, 0.0f, 9.0f}));
}

TEST_F(DriverTest, AHelicopterRaceMakesHelicoRacersWhoseSpeedIsTheChainOverTheTargetTime)
{
    course.raceScenario = IAManipulator_G::kSimpleScenario;
    course.endPosition = {6000.0f, 0.0f, 0.0f};
    // With a time of 300 and a chain of about 6000 the speed under test comes to about 20. The end
    // lies far beyond the laid roads, hence the wide tolerance on the chain length further down.
    course.aiTimes[0] = 300.0f;
    Create(2);
    // In this mode the racers live in simpleDrivers rather than behind Driver(i), and the racer
    // list has to point at the progress records in there.
    ASSERT_EQ(manager->simpleMode, 1);
    ASSERT_EQ(status.racers.Count(), 2u);
    for (int32_t i = 0; i < 2; ++i) {
        const SimpleAIDriver& record = manager->simpleDrivers[i];
        EXPECT_EQ(status.racers.racers[uint32_t(i)], &record.progress);
        EXPECT_EQ(record.progress.kind, RacerProgress::kHelicopter);
        EXPECT_STREQ(record.progress.name, "helico");
        // 100 ahead of the start along its z axis (+x here), 3 above the ground.
        EXPECT_NEAR(record.base.x, 100.0f, 1e-3f);
        EXPECT_NEAR(record.base.y, record.position.y + 3.0f, 1e-3f);
        EXPECT_NEAR(record.timeLeft, 300.0f, 1e-6f);
        // Some 6000 of chain from there to the end: about 20 m/s.
        EXPECT_NEAR(record.chainDistance, 6000.0f, 150.0f);
        // Divides the distance the record itself measured, not the rounded 6000, so the tolerance
        // allowed on the chain does not weaken this check.
        EXPECT_FLOAT_EQ(record.setupSpeed, record.chainDistance / 300.0f);
        EXPECT_FLOAT_EQ(record.plannedSpeed, record.setupSpeed);
    }
    // The AI cars' container shows the helicopters' poses.
    RaceRunView::Driver shown;
    // Fetches the second racer through the view that shows the cars. It has to point at the live
    // record, so that a pose changed by an update is what the view shows.
    ASSERT_TRUE(manager->raceView.GetDriver(1, shown));
    EXPECT_EQ(shown.helicopter, &manager->simpleDrivers[1]);
}

TEST_F(DriverTest, AHelicopterFliesOnlyWhileRacingAndLeavesATargetWithin40ForTheNextCheckpoint)
{
    course.raceScenario = IAManipulator_G::kSimpleScenario;
    course.aiTimes[0] = 100.0f;
    Create(1);
    SimpleAIDriver& heli = manager->simpleDrivers[0];
    // Target, number passed and next checkpoint have to agree. One checkpoint counts as passed, so
    // index 1 at x = 200 is both the place flown to and the next one to pass.
    heli.target = course.checkpoints[1];
    heli.progress.passed = 1;
    heli.progress.GetCheckpoint(1, heli.progress.nextCheckpoint);
    // The states tried here are ones other than the racing state. In each of them a frame must
    // leave both the position and the remaining time alone, so waiting before or after the race
    // costs a helicopter nothing.
    for (int32_t state : {0, 2, 3, 4, 6, 7}) {
        status.state = state;
        const Vec3f base = heli.base;
        manager->UpdateDrivers(0.1f);
        EXPECT_TRUE(Same(heli.base, base)) << "state " << state;
        EXPECT_FLOAT_EQ(heli.timeLeft, 100.0f);
    }
    status.state = MissionStatus_G::kRacingState;
    // At 150 the helicopter is 50 short of its target at 200, outside the 40 that count as
    // reached. At 170 it is 30 short, which passes the checkpoint and turns it to the one at 300
    // within the same update.
    heli.base = {150.0f, heli.base.y, 0.0f};
    manager->UpdateSimpleDriver(heli, 0.1f);
    EXPECT_EQ(heli.progress.passed, 1) << "50 from its target";
    EXPECT_FLOAT_EQ(heli.target.x, 200.0f);
    heli.base = {170.0f, heli.base.y, 0.0f};
    manager->UpdateSimpleDriver(heli, 0.1f);
    EXPECT_EQ(heli.progress.passed, 2);
    EXPECT_FLOAT_EQ(heli.target.x, 300.0f) << "the next checkpoint at once";
    // A new target takes x from the checkpoint but its height from the record, so the helicopter
    // does not descend to the checkpoints, which lie at height 0.
    EXPECT_FLOAT_EQ(heli.target.y, heli.targetHeight);
}

TEST_F(DriverTest, FarFromTheEndAHelicopterFliesAtTwiceItsPlannedSpeedWhenThePlayerIsWithin150Behind)
{
    course.raceScenario = IAManipulator_G::kSimpleScenario;
    course.endPosition = {4000.0f, 0.0f, 0.0f};
    course.aiTimes[0] = 300.0f;
    Create(1);
    status.state = MissionStatus_G::kRacingState;
    manager->player.present = true;
    struct Case {
        float playerX;
        float factor;
    };
    // The helicopter 3000 from the end: 100 behind it, 1000 behind, and ahead of it.
    for (const Case& c : {Case{900.0f, 2.0f}, Case{0.0f, 1.0f}, Case{2000.0f, 2.0f}}) {
        SCOPED_TRACE(c.playerX);
        SimpleAIDriver& heli = manager->simpleDrivers[0];
        // Position, time left and target are put back in every round, because an update moves the
        // helicopter and uses up time.
        heli.base = {1000.0f, heli.base.y, 0.0f};
        heli.timeLeft = 150.0f;
        heli.target = {2000.0f, heli.base.y, 0.0f};
        manager->player.position = {c.playerX, 0.0f, 0.0f};
        manager->UpdateSimpleDriver(heli, 0.1f);
        // The update takes its 0.1 off the 150 before it divides, so 3000 / 149.9 gives about
        // 20.01, and about 40.03 when doubled.
        const float planned = 3000.0f / 149.9f;
        EXPECT_NEAR(heli.plannedSpeed, c.factor * planned, 0.05f);
        EXPECT_NEAR(std::hypot(heli.velocity.x, heli.velocity.z), c.factor * planned, 0.05f);
    }
}

TEST_F(DriverTest, TheNameShuffleIsAPermutationOfTheNameTexts)
{
    // The shuffle gives a new order each time, so a few runs are tried. Sorting removes the order,
    // and comparing with the unbroken row from 1500 then catches a missing, a repeated and an
    // out-of-range number alike.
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
        // The base set-up comes first because it assigns the whole context; a catalogue pointer
        // set before it would be overwritten.
        DriverTest::SetUp();
        // Each pair is the top speed off the road, then on it, in km/h. The pace check below
        // divides by 3.6 to get metres per second.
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
    // A model of -1 deals the table out in turn: with three vehicles, driver 4 gets 1 and driver 5
    // gets 2. No drivers have to be created first, since the call writes to the slots themselves,
    // up to kMaxDrivers.
    manager->ForceMesh(-1);
    for (int32_t i = 0; i < IAManipulator_G::kMaxDrivers; ++i)
        ASSERT_EQ(manager->Driver(i).vehicleModel, i % 3);
    manager->ForceMesh(2);
    for (int32_t i = 0; i < IAManipulator_G::kMaxDrivers; ++i)
        ASSERT_EQ(manager->Driver(i).vehicleModel, 2);
    // The table ends at index 2, so 3 is refused and driver 5 keeps the 2 that the call before
    // gave it.
    manager->ForceMesh(3);
    EXPECT_EQ(manager->Driver(5).vehicleModel, 2) << "past the table nothing changes";
}

TEST_F(CatalogueDriverTest, ARaceWithoutAITimesGetsTheDerivedTimeOneThatGivesItKeepsIt)
{
    // At model 1's road speed of 150 km/h, or 41.67 m/s, 6000 m take 144 s. The derived time is
    // that number multiplied by the factor of the difficulty.
    course.length = 6000.0f;
    // Restricts the field to model 1. Both the pace and the model given to each driver follow from
    // it, which the loop below checks together.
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
            // The target may lie above the derived time but not below it, because the tiers differ
            // in how much they add.
            EXPECT_GE(manager->Driver(i).profile.targetTime, expected);
        }
        manager->ResetDrivers();
    }
    // With times present in the course the derivation has to stay out of it: the 300 is taken as
    // given and the derived flag is 0.
    std::fill(std::begin(course.aiTimes), std::end(course.aiTimes), 300.0f);
    status.racers.racers.Clear();
    Create(5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(manager->Driver(i).aiTime, 300.0f);
        EXPECT_EQ(manager->Driver(i).aiTimeDerived, 0);
        EXPECT_GT(manager->Driver(i).profile.targetTime, 1.0f);
    }
    // In a field of five the tiers are 2, 1, 1, 0, 0, so driver 3 is the first of tier 0, which
    // adds nothing to the race's time.
    EXPECT_EQ(manager->Driver(3).profile.targetTime, 300.0f) << "tier 0 aims at the race's time";
}

TEST_F(DriverTest, ADerivedTimeWithoutTheRaceLengthIsMeasuredOnTheChain)
{
    Create(2);
    EXPECT_EQ(manager->Driver(0).aiTimeDerived, 1);
    // This local hides the fixture's course, so the mission has to be reached through this->
    // below. It is the length driver 0 measures along the chain, standing in for a length the
    // course does not give.
    const float course = manager->Driver(0).progress.GetChainRemaining();
    // Start, three checkpoints 100 m apart and the finish: about 400 m along the road.
    EXPECT_NEAR(course, 400.0f, 20.0f);
    // The length measured by driver 0 has to reproduce driver 1's time to within 0.01 s. The null
    // catalogue matches the fixture's context, which has none, so the pace comes without a vehicle
    // table.
    EXPECT_NEAR(manager->Driver(1).aiTime, DeriveAITime(course, AIPaceSpeed(this->course, nullptr, &scene.store), 0),
                1e-2f);
    // A target of exactly 1 is what a race time of zero produces, so a value above it shows that a
    // real time reached the profile.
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
    // For tiers 0 to 2 the slowdown gain is 1 / 0.85, 1 / 0.75 and 1 / 0.65 with rising
    // difficulty, and the floor goes 0.1, 0.15, 0.2. The rows for tiers 3 and 4 expect 1.25 and
    // 0.1 at difficulties 2 and 0, so there the difficulty makes no difference.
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
        // Planning starts out from the target. Pace() may shorten the planned duration later in
        // the race, while the target stays as the reference.
        EXPECT_EQ(p.plannedDuration, p.targetTime);
        EXPECT_NEAR(p.slowdownGain, c.gain, 1e-5f);
        EXPECT_NEAR(p.slowdownFloor, c.floor, 1e-5f);
        // Each row farther back costs 0.2 of starting acceleration: row 0 gets 20 and row 4 gets
        // 19.2.
        EXPECT_FLOAT_EQ(p.startAcceleration, 20.0f - 0.2f * float(c.row));
    }
    AIDriverProfile late;
    // The share that tier 1 adds grows with the race time until the cap, so 1000 s gives 1025.
    late.SetSkill(0, 1, 0, 1.0f, 1000.0f, 0, 0.0f, 0.0f);
    EXPECT_EQ(late.targetTime, 1025.0f) << "tier 1 loses 25 s at most";
    // A race time of zero still yields a target of 1, which keeps the planned duration above zero.
    late.SetSkill(0, 0, 0, 1.0f, 0.0f, 0, 0.0f, 0.0f);
    EXPECT_EQ(late.targetTime, 1.0f);
}

TEST_F(DriverTest, KnockOutPutsTheLastRacerOutAtSevenEightThenNine)
{
    // Nine checkpoints and the finish make the total of 10 asserted below, leaving room for
    // knock-outs at 7, 8 and 9.
    Course(9);
    course.raceScenario = 3;
    Create(3);
    // The player's own record is given the course and added by hand, since creating the drivers
    // enters just the AI racers.
    status.ownRacer.SetCourse(playerPosition, course, nullptr, RacerProgress::kPlayer, manager->context);
    status.racers.racers.Add(&status.ownRacer);
    ASSERT_EQ(status.ownRacer.checkpointTotal, 10);
    status.state = MissionStatus_G::kRacingState;
    RacerProgress& player = status.ownRacer;
    RacerProgress* ai[3] = {&manager->Driver(0).progress, &manager->Driver(1).progress, &manager->Driver(2).progress};
    // Places the four racers and runs the end-of-race step. The remaining distance falls by 100
    // for each checkpoint passed; the small term with i separates racers level on checkpoints, so
    // of two equal ones the later argument is ahead. Ranking has to come before EndRace, which
    // judges the racer at the end of the list.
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
    // Driver 2 has 7 and everybody else 8, so it goes out. In the call before, the player stood at
    // 7 as well, and a shared last place put nobody out.
    stand(8, 8, 7, 8);
    EXPECT_EQ(manager->Driver(2).retired, 1);
    EXPECT_EQ(status.racers.Count(), 3u);
    EXPECT_EQ(manager->eliminatedCount, 1);
    // Driver 2 still receives a 7 here but has left the list, so it no longer counts. Driver 1 is
    // now the last, with 8 against 9 and 9.
    stand(9, 8, 7, 9);
    EXPECT_EQ(manager->Driver(1).retired, 1);
    EXPECT_EQ(manager->eliminatedCount, 2);
    // With driver 0 at 10 the player is alone at 9. Being knocked out is noted in the status for
    // him, not as a retired driver.
    stand(10, 8, 7, 9);
    EXPECT_EQ(status.knockedOut, 1) << "the player is last with 9";
    EXPECT_EQ(manager->Driver(0).retired, 0);
    // Same order as between two races: drivers reset, list emptied, field created anew. The
    // retired flags and the count have to start from zero again.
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
    // The list is set in race order, with driver 4 behind the two finishers, so that its lane
    // cannot be mistaken for its driver index.
    for (int32_t i : {0, 1, 4, 2, 3})
        list.racers.Add(&manager->Driver(i).progress);
    AIDriver& third = manager->Driver(4);
    // One short of the total, with the passage forced, makes the next progress update finish the
    // driver without moving it to the line.
    third.progress.passed = third.progress.checkpointTotal - 1;
    third.progress.forcedPassage = 1;
    third.UpdateProgress(0.016f, manager->context);
    EXPECT_EQ(third.progress.state, RacerProgress::kFinished);
    // Lanes count from 0, so the third gets lane 2 and the fourth below gets lane 3. Both paths
    // are told, because the driver may be on either when it arrives.
    EXPECT_EQ(third.mainPath.finishLane, 2);
    EXPECT_EQ(third.alternativePath.finishLane, 2);
    // Four steps of 6 plus 5 give a run-out of 29 beyond the line. The lane is subtracted, so an
    // earlier finisher rolls farther and leaves room behind it.
    EXPECT_FLOAT_EQ(third.mainPath.finishRunOut, float(5 - 2 + 1) * 6.0f + 5.0f);
    EXPECT_EQ(status.endTimer, 600.0f);
    EXPECT_EQ(status.endTimerStarted, 1);
    // A value that the timer would not be set to, so a restart by the next finisher would show up
    // as 600.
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
    // Left over from an earlier frame on purpose: the frame has to clear it even when nobody
    // passes a checkpoint.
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
    // Without a vehicle its pacing gives it no speed: it stays there.
    EXPECT_TRUE(Same(driver.position, course.checkpoints[0]));
    // Before the race a driver waits on its place.
    status.state = 4;
    // The place a waiting driver is held at. Its position is moved away on purpose, and the frame
    // has to bring it back here.
    driver.previousKinematicPosition = {-10.0f, 0.0f, 0.0f};
    driver.position = course.checkpoints[1];
    manager->UpdateDrivers(0.016f);
    EXPECT_TRUE(Same(driver.position, {-10.0f, 0.0f, 0.0f}));
}


/// A straight local path along +x from the origin: points every 10 m, lateral room each side.
void StraightPath(AIDriver& driver, int32_t points, float side)
{
    // pathCount counts segments, one fewer than the points. The last point is an end without a
    // segment, which is why its length is 0.
    driver.pathCount = points - 1;
    for (int32_t i = 0; i < points; ++i) {
        AIPathPoint& p = driver.path[i];
        // Each slot is reset first, because tests use the same driver for several paths and a
        // field not set here would keep its old value.
        p = AIPathPoint();
        p.x = 10.0f * float(i);
        p.dirX = 1.0f;
        p.dirZ = 0.0f;
        // Lateral room is signed: negative lies to the left of the direction of travel, positive
        // to the right.
        p.lo = -side;
        p.hi = side;
        p.length = i + 1 < points ? 10.0f : 0.0f;
        // This is the distance at the end of the point's segment, not at the point. With 21 points
        // it is 10 at point 0 and 200 at point 19, and the end point repeats the 200.
        p.along = 10.0f * float(std::min(i + 1, points - 1));
    }
    driver.forward = {1.0f, 0.0f, 0.0f};
}

/// A path of 10 m segments from the origin along +x that turns by the given degrees (to the
/// right for positive values) at points 2, 3, ..., without lateral room.
void TurningPath(AIDriver& driver, std::initializer_list<float> turns)
{
    // The first two points lead in straight and two follow the last turn, so each turn has a
    // segment before and after it. Three turns give 7 points and 6 segments.
    const int32_t points = 4 + static_cast<int32_t>(turns.size());
    float heading = 0.0f;
    Vec2f at{0.0f, 0.0f};
    auto turn = turns.begin();
    driver.pathCount = points - 1;
    for (int32_t i = 0; i < points; ++i) {
        // The turn is applied before the point's direction is written, so point 2 already looks
        // the new way. Turns add up: after 12 and 15 degrees the heading is 27.
        if (i >= 2 && turn != turns.end())
            heading += *turn++ * 0.017453292f;
        AIPathPoint& p = driver.path[i];
        p = AIPathPoint();
        p.x = at.x;
        p.z = at.y;
        // Right of +x is +z: a right turn raises z.
        p.dirX = std::cos(heading);
        p.dirZ = std::sin(heading);
        p.length = i + 1 < points ? 10.0f : 0.0f;
        p.along = 10.0f * float(std::min(i + 1, points - 1));
        // Steps along this point's own segment, so the next point stands exactly at its end. The
        // last point has length 0 and moves nothing.
        at = at + Vec2f{p.dirX, p.dirZ} * p.length;
    }
    driver.forward = {1.0f, 0.0f, 0.0f};
}

TEST(AIDrivingRules, PacingAndMotionFollowTheirRules)
{
    auto manager = std::make_unique<IAManipulator_G>();
    AIDriver& driver = manager->Driver(0);
    driver.Init(0, 1500, 0);
    /// A profile of that tier planning 100 s for the course, half of it left (R 500 of 1000).
    const auto paced = [](int32_t tier, float gap, float distance, int32_t rank, float clock, AIDriverProfile& p) {
        // The profile comes in by reference, so a case can read its strength or planned duration
        // after the call. It starts from a fresh one, and anything a caller set beforehand is
        // lost.
        p = AIDriverProfile();
        p.tier = tier;
        p.targetTime = p.plannedDuration = 100.0f;
        // With 500 remaining this scale gives a fraction of 0.5 still to drive. Half of the
        // planned 100 s, so 50 s, is then left for 500 m, a base speed of 10 m/s.
        p.chainScale = 1.0f / 1000.0f;
        p.scheduleTimer = 5.0f;
        p.startTimer = 5.0f;
        AIPaceInput in;
        in.dt = 0.1f;
        in.remaining = 500.0f;
        in.rank = rank;
        in.gap = gap;
        in.playerDistance = distance;
        in.raceClock = clock;
        in.playerSpeed = 30.0f;
        in.playerTopSpeed[0] = in.playerTopSpeed[1] = 100.0f;
        in.playerZeroTo100[0] = in.playerZeroTo100[1] = 5.0f;
        int32_t choice = 0;
        return p.Pace(in, choice);
    };
    struct Case {
        const char* rule;
        std::function<float()> measure;
        float expected;
    };
    // The measures run in the order of the table, and those that use the driver build on each
    // other. The 4 m/s and parking cases set just a velocity or a flag and rely on the finished
    // state and aim point of the case before, so they cannot be moved or run alone.
    const Case cases[] = {
        {"a tier-0 driver 10 s late gets strength 1.1",
         [&] { AIDriverProfile p; paced(0, 0.0f, 1000.0f, 0, 60.0f, p); return p.strength; }, 1.1f},
        {"and its planned duration shortened by 12.5 / f",
         [&] { AIDriverProfile p; paced(0, 0.0f, 1000.0f, 0, 60.0f, p); return p.plannedDuration; }, 100.0f - 12.5f / 0.5f},
        {"tier 2 plans 10 % more 200 m ahead of the player",
         [&] { AIDriverProfile p; return paced(2, 200.0f, 200.0f, 0, 0.0f, p); }, 500.0f / (50.0f * 1.1f)},
        {"tier 2 plans 15 % less 60 m behind it from rank 3 on",
         [&] { AIDriverProfile p; p.scheduleTimer = 0.0f; return paced(2, -60.0f, 60.0f, 3, 0.0f, p); }, 500.0f / (50.0f * 0.85f)},
        {"halfway, 50 m ahead of the player: e = 0.9375",
         [&] { AIDriverProfile p; paced(0, 50.0f, 50.0f, 0, 50.0f, p); p.slowdownGain = 1.25f; p.slowdownFloor = 0.1f;
               AIPaceInput in; in.gap = 50.0f; in.playerDistance = 50.0f; in.playerSpeed = 30.0f;
               p.UpdateAcceleration(in, 0.5f); return p.catchUp; }, 0.9375f},
        {"and its speed limit is at least e times the player's speed",
         [&] { AIDriverProfile p; p.tier = 0; p.slowdownGain = 1.25f; p.startTimer = 5.0f;
               AIPaceInput in; in.gap = 50.0f; in.playerDistance = 50.0f; in.playerSpeed = 30.0f;
               // 0.9375 of the player's 30 m/s is 28.125, the limit expected at this gap.
               p.UpdateAcceleration(in, 0.5f); return p.speedLimit; }, 0.9375f * 30.0f},
        {"three 20-degree curve entries over 10 m segments: 130 km/h",
         [&] { driver.position = Vec3f();
               driver.curveCount = 3;
               // The first entry is longer because it covers the segment before its turn as well
               // as the one after, as PlanPath builds the list.
               const float lengths[3] = {20.0f, 10.0f, 10.0f};
               for (int i = 0; i < 3; ++i)
                   driver.curves[i] = {10.0f * float(i), 0.0f, 20.0f, lengths[i]};
               return driver.CurveSpeedLimit(); }, 130.0f / 3.6f},
        {"a curve list whose angles cancel sets no limit",
         [&] { driver.curveCount = 2;
               driver.curves[0] = {0.0f, 0.0f, 20.0f, 20.0f};
               driver.curves[1] = {10.0f, 0.0f, -20.0f, 10.0f};
               // Twenty degrees one way and twenty back sum to zero. No limit is reported as -1,
               // so a caller has to test the sign before using the result as a speed.
               return driver.CurveSpeedLimit(); }, -1.0f},
        {"a landing at 25 m/s bounces with 2.0",
         [&] { driver.position = {0.0f, 0.0f, 0.0f}; driver.kinematicVelocity = {10.0f, -25.0f, 0.0f};
               // The driver is put on the ground again, falling at 25, because an earlier step has
               // moved it. With a step of a millisecond gravity adds next to nothing, so the
               // bounce is what is measured.
               manager->IntegrateOnTerrain(driver, 0.001f); return driver.kinematicVelocity.y; }, 2.0f},
        {"and keeps 70 % of its speed along the ground",
         [&] { driver.position = {0.0f, 0.0f, 0.0f}; driver.kinematicVelocity = {10.0f, -25.0f, 0.0f};
               manager->IntegrateOnTerrain(driver, 0.001f); return driver.kinematicVelocity.x; }, 7.0f},
        {"a finished driver slows by half its speed per second",
         [&] { driver.progress.state = RacerProgress::kFinished; driver.mainPath.finishReached = 0;
               driver.airborne = 0; driver.position = Vec3f(); driver.aimPoint = {100.0f, 0.0f, 0.0f};
               driver.kinematicVelocity = {20.0f, 0.0f, 0.0f};
               // The wish for 50 m/s is ignored once the driver has finished. Losing half of 20
               // per second for 0.1 s leaves 19.
               driver.Accelerate(0.1f, 50.0f, AIMotionWorld()); return driver.kinematicVelocity.LengthXZ(); }, 19.0f},
        {"down to 4 m/s",
         [&] { driver.kinematicVelocity = {4.1f, 0.0f, 0.0f};
               // Half a second's worth of the same rate would take 4.1 below 4: one step alone
               // gives 3.895, which is raised to the lower limit.
               driver.Accelerate(0.1f, 50.0f, AIMotionWorld()); return driver.kinematicVelocity.LengthXZ(); }, 4.0f},
        {"and parks in progress state 5 at its parking place",
         [&] { driver.mainPath.finishReached = 1;
               driver.Accelerate(0.1f, 50.0f, AIMotionWorld());
               // Adding the speed to the state checks both at once: any speed left over would push
               // the sum above 5.
               return float(driver.progress.state) + driver.kinematicVelocity.Length(); }, 5.0f},
        {"the autopilot takes the same three curves at 130 km/h too",
         [&] { manager->InitDrivers();
               // The autopilot is a driver outside the numbered slots, so it needs its own
               // position and curve list.
               AIDriver& autopilot = manager->autopilot;
               autopilot.position = Vec3f();
               autopilot.curveCount = 3;
               const float lengths[3] = {20.0f, 10.0f, 10.0f};
               for (int i = 0; i < 3; ++i)
                   autopilot.curves[i] = {10.0f * float(i), 0.0f, 20.0f, lengths[i]};
               return autopilot.CurveSpeedLimit(); }, 130.0f / 3.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_NEAR(c.measure(), c.expected, 1e-3f);
    }
}

TEST(AIDrivingPath, AStraightEmptyPathAimsAlongItsCentreFiveToTwentyMetresAhead)
{
    auto manager = std::make_unique<IAManipulator_G>();
    AIDriver& driver = manager->Driver(0);
    StraightPath(driver, 21, 5.0f);
    struct Case {
        float speed;
        float ahead;
    };
    // The look-ahead is half the speed, held between 5 and 20: 20 m/s looks 10 m ahead, standing
    // still looks 5, and 60 m/s is cut from 30 to 20.
    for (const Case& c : {Case{0.0f, 5.0f}, Case{20.0f, 10.0f}, Case{40.0f, 20.0f}, Case{60.0f, 20.0f}}) {
        SCOPED_TRACE(c.speed);
        driver.velocity = {c.speed, 0.0f, 0.0f};
        driver.position = {1.0f, 3.0f, 0.0f};
        // With false the path in the driver is kept and only planned over. A rebuild would replace
        // the straight path laid by hand.
        manager->PlanPath(driver, false);
        EXPECT_NEAR(driver.aimPoint.x, 1.0f + c.ahead, 1e-3f);
        EXPECT_NEAR(driver.aimPoint.z, 0.0f, 1e-3f) << "on the centre line";
        EXPECT_EQ(driver.aimPoint.y, 3.0f) << "at the driver's height";
        EXPECT_EQ(driver.curveCount, 0);
    }
}

TEST(AIDrivingPath, TurnsBeyondTenDegreesOfOneSideMakeTheCurveList)
{
    auto manager = std::make_unique<IAManipulator_G>();
    AIDriver& driver = manager->Driver(0);
    struct Case {
        std::initializer_list<float> turns;
        int32_t entries;
    };
    // The first case opens at 12, goes on with 15 and closes at 8. A turn to the other side closes
    // a list too, so 12 then -15 leaves one entry. Before a list opens, a turn of 8 is skipped,
    // and two of 5 do not add up to one of 10.
    const Case cases[] = {{{12.0f, 15.0f, 8.0f}, 2}, {{12.0f, -15.0f}, 1}, {{8.0f, 12.0f}, 1}, {{5.0f, 5.0f}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << *c.turns.begin() << " then " << *(c.turns.begin() + 1));
        TurningPath(driver, c.turns);
        driver.position = Vec3f();
        driver.velocity = Vec3f();
        manager->PlanPath(driver, false);
        ASSERT_EQ(driver.curveCount, c.entries);
        if (c.entries > 0) {
            EXPECT_NEAR(std::fabs(driver.curves[0].angle), 12.0f, 0.01f);
            // Twenty metres are the 10 before the turn and the 10 after it.
            EXPECT_NEAR(driver.curves[0].length, 20.0f, 1e-3f) << "the first entry takes both its segments";
        }
    }
}

TEST(AIObstaclePool, TheSharedPoolGrowsOnceAndKeepsItsObstaclesInPathOrder)
{
    AIObstaclePool pool;
    pool.Clear();
    pool.EnsureCapacity();
    EXPECT_GE(pool.Capacity(), AIObstaclePool::kLeastCapacity);
    for (int frame = 0; frame < 3; ++frame) {
        // Clearing and reserving each frame must reuse the storage, so growth stays at 1 over the
        // three frames.
        pool.Clear();
        pool.EnsureCapacity();
        // Added out of order and with point 1 twice. The list has to come out sorted by point and
        // keep both, since several obstacles may share a path point.
        for (int32_t point : {3, 1, 2, 1, 0}) {
            AIObstacle o;
            o.point = point;
            o.low = float(frame);
            EXPECT_NE(pool.Add(o), 0);
        }
    }
    EXPECT_EQ(pool.Growths(), 1) << "no allocation once grown";
    std::vector<int32_t> order;
    // Index 0 ends the list, so no obstacle may be stored there, and for the same reason Add()
    // reports success as a nonzero index.
    for (uint16_t i = pool.First(); i != 0; i = pool.At(i).next)
        order.push_back(pool.At(i).point);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 1, 2, 3}));
    EXPECT_EQ(pool.Count(), 5);
}

/// The driver manager with vehicle agents for its drivers and for the player.
class DrivingTest : public DriverTest {
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        classes->RegisterClass("BaseObject_Z", "MVehicle_G", &Construct<MVehicle_G>);
        manager->playerFixed = true;
        manager->deathRtcOverride = 0;
    }
    void TearDown() override
    {
        // The drivers go first because they hold handles to the vehicles, which the class manager
        // deletes after that.
        DriverTest::TearDown();
        classes.DeleteAll();
    }
    // The car belongs to the class manager and lives until TearDown, so the reference stays good
    // for the whole test. A driver is tied to it separately, by storing its handle.
    MVehicle_G& NewCar(const char* name, const Vec3f& at, const Vec3f& velocity = Vec3f())
    {
        MVehicle_G& car = classes.Make<MVehicle_G>("MVehicle_G", name);
        car.position = at;
        car.velocity = velocity;
        return car;
    }
    TestClassManager classes;
};

TEST_F(DrivingTest, ADriverFarBesideItsPathMovesItsCursorsThereAndRebuildsIt)
{
    Create(1);
    AIDriver& driver = manager->Driver(0);
    // True means that the path was rebuilt. The first call has nothing to keep and builds it; 2 m
    // aside of it the path is kept, and 60 m aside the cursors are moved and it is built again.
    ASSERT_TRUE(manager->UpdatePathTarget(driver, {0.0f, 0.0f, 0.0f}));
    ASSERT_GT(driver.pathCount, 2);
    EXPECT_FALSE(manager->UpdatePathTarget(driver, {5.0f, 0.0f, 2.0f})) << "near its path the path is kept";
    EXPECT_TRUE(manager->UpdatePathTarget(driver, {5.0f, 0.0f, 60.0f}));
    const PathCursor* main = scene.manager.CursorOf(driver.mainCursor);
    ASSERT_NE(main, nullptr);
    EXPECT_NEAR(main->position.query.x, 5.0f, 1e-3f);
    // The cursor's query point is two-dimensional, so its y holds the world's z of 60.
    EXPECT_NEAR(main->position.query.y, 60.0f, 1e-3f);
    EXPECT_GT(driver.pathCount, 0);
}

TEST_F(DrivingTest, ADriverIsOnTheNearestSegmentOfItsPathAlsoWhereItCutsASharpBend)
{
    // The path runs 20 m along +x, turns right onto +z and runs 30 m more. A driver cutting the
    // bend lies within the span of the first leg too, 25 m aside of it: the leg beside it holds it.
    AIDriver& driver = manager->Driver(0);
    // The bend stands at (20, 0), where the path turns onto +z. The point (15, 25) falls within
    // segment 1 lengthwise but 25 m aside, while segment 4, from (20, 20) on, has it 5 m aside: 20
    // + 20 + 5 = 45 m along.
    TurningPath(driver, {90.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        Vec2f at;
        int32_t segment;
        float lateral;
        float along;
    };
    const Case cases[] = {{"on the first leg", {5.0f, 1.0f}, 0, 1.0f, 5.0f},
                          {"cutting the bend", {15.0f, 25.0f}, 4, 5.0f, 45.0f},
                          {"more than 4 m behind the start", {-5.0f, 0.0f}, -1, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float lateral = 0.0f;
        float along = 0.0f;
        float distance = 0.0f;
        // Gives the segment index, with the offsets through its reference arguments, or -1 for a
        // point that is off the path. In that case lateral and along are expected to be 0.
        EXPECT_EQ(manager->FindPathPoint(lateral, along, driver, c.at, distance), c.segment);
        EXPECT_NEAR(std::fabs(lateral), c.lateral, 1e-3f);
        EXPECT_NEAR(along, c.along, 1e-3f);
    }
}

TEST_F(DrivingTest, ADriverStandsOnTheGroundBelowItsCarsBody)
{
    // A car rests with its body 1.2 over flat ground: its driver stands on the ground, not 1.2
    // up in the air (where it would keep its heading and climb with every frame).
    Create(1);
    status.state = MissionStatus_G::kRacingState;
    AIDriver& driver = manager->Driver(0);
    MVehicle_G& car = NewCar("high", driver.position + Vec3f(0.0f, 1.2f, 0.0f));
    // The rest clearance is what the driver's height lies below the car's body: 1.2 - 1.2 = 0.
    // Without taking it off the driver would count as airborne.
    car.meanRestClearance = 1.2f;
    driver.vehicle = car.GetHandle();
    manager->UpdateDrivers(1.0f / 30.0f);
    EXPECT_EQ(driver.airborne, 0);
    EXPECT_NEAR(driver.position.y, 0.0f, 1e-3f);
}

TEST_F(DrivingTest, AClimbSteeperThanItsVehiclesAngleAllowsHoldsTheCarAtTwentyAShallowerOneAtTen)
{
    // The car climbs at 30 degrees (g = 0.5) at 5 m/s: a climb steeper than 0.85 of the sine of
    // the vehicle's climbing angle keeps 20 m/s, one steeper than 0.3 of it 10 m/s. A block
    // without an angle, or with one beyond 90 degrees, climbs like 35 degrees.
    Create(1);
    status.state = MissionStatus_G::kRacingState;
    AIDriver& driver = manager->Driver(0);
    MVehicle_G& car = NewCar("climber", driver.position);
    driver.vehicle = car.GetHandle();
    struct Case {
        float degrees;
        float speed;
    };
    // The sine of the 30 degree climb is 0.5. For 35 degrees the upper bound is 0.85 * 0.574 =
    // 0.49, which the climb exceeds, so 20 is held. For 60 degrees the bounds are 0.74 and 0.26,
    // and the climb lies between them, so 10 is held.
    for (const Case& c : {Case{35.0f, 20.0f}, Case{60.0f, 10.0f}, Case{0.0f, 20.0f}, Case{120.0f, 20.0f}}) {
        SCOPED_TRACE(c.degrees);
        car.params[kClimbAngleParam] = c.degrees;
        driver.airborne = 0;
        driver.reversing = 0;
        driver.aimPoint = driver.position + Vec3f(100.0f, 0.0f, 0.0f);
        driver.kinematicVelocity = {5.0f * 0.8660254f, 2.5f, 0.0f};
        // The step is so short that ordinary acceleration changes nothing noticeable. The jump
        // from 4.33 m/s along the ground to 10 or 20 therefore comes from the climbing rule.
        manager->FollowPath(driver, 1e-4f);
        EXPECT_NEAR(driver.kinematicVelocity.LengthXZ(), c.speed, 0.05f);
    }
    driver.vehicle = Handle_Z();
}

TEST_F(DrivingTest, TheGroundProbeStandsOnWhatItsRayMeetsAtOrAboveTheGroundButNotOnItsOwnCarOrTheWorldsPlacings)
{
    Mat4x4Buffer_Z frames;
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &frames};
    classes->RegisterClass("BaseObject_Z", "Node_Z", &Construct<Node_Z>);
    classes->RegisterClass("BaseObject_Z", "RayWorld", &Construct<RayWorld>);
    manager->groundRay.world = classes.Make<RayWorld>("RayWorld", "rays").GetHandle();
    FloodedWorld flooded;
    manager->context.world.world = &flooded;
    Node_Z& placings = classes.Make<Node_Z>("Node_Z", "GenWorldSubRoot");
    // Nodes attached below this one count as placed by the generated world, which is how the probe
    // tells such a slab from the others.
    flooded.subRootNode = placings.GetHandle();
    AIDriver& driver = manager->Driver(0);
    MVehicle_G& own = NewCar("own", Vec3f());
    MVehicle_G& other = NewCar("other", Vec3f());
    driver.vehicle = own.GetHandle();

    // Slabs of half height 1 (2 wide each way): one tilted by 0.3 rad, one sunk under the ground,
    // the driver's own car, another racer's, one that the generated world placed.
    const float tilt = 0.3f;
    struct Slab {
        Vec3f centre;
        float roll;
        MVehicle_G* car;
        bool placed;
    };
    const Slab slabs[] = {{{100.0f, 1.0f, 100.0f}, tilt, nullptr, false},
                          {{200.0f, -4.0f, 200.0f}, 0.0f, nullptr, false},
                          {{300.0f, 0.0f, 300.0f}, 0.0f, &own, false},
                          {{400.0f, 0.0f, 400.0f}, 0.0f, &other, false},
                          {{500.0f, 1.0f, 500.0f}, 0.0f, nullptr, true}};
    MoverBoxObject boxes[std::size(slabs)];
    std::vector<Node_Z*> nodes;
    for (size_t i = 0; i < std::size(slabs); ++i) {
        boxes[i].halfExtents = {2.0f, 1.0f, 2.0f};
        // The radius of a sphere round the box, here the root of 4 + 1 + 4, which is 3. It does
        // not depend on the rotation, so it holds for the tilted slab too.
        boxes[i].bounds[3] = boxes[i].halfExtents.Length();
        boxes[i].flags = 0;
        Node_Z& node = classes.Make<Node_Z>("Node_Z", "slab");
        if (slabs[i].placed)
            Node_Z::AttachTo(node.GetHandle(), placings, false);
        node.SetRotation(slabs[i].centre, Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, slabs[i].roll));
        node.SetObject(&boxes[i]);
        node.Update();
        node.SetWorld(RayWorld::kIndex);
        if (slabs[i].car != nullptr)
            slabs[i].car->SetNode(node.GetHandle());
        nodes.push_back(&node);
    }

    struct Case {
        const char* what;
        Vec3f point;
        float surface;
        float height;
    };
    // Through the tilted slab the top lies 1 / cos(0.3) = 1.047 above its centre at 1, so at
    // 2.047. The sunk slab's top is at -3, and the ground at 0 wins. The own car and the placed
    // slab would give 1 and 2 but are passed over. Water at 3 counts for a surface value of 1, not
    // for 0.5, and covers the tilted slab.
    const Case cases[] = {
        {"a tilted slab whose top stands over the ground", {100.0f, 0.5f, 100.0f}, 0.0f, 1.0f + 1.0f / std::cos(tilt)},
        {"a slab sunk under the ground", {200.0f, 0.0f, 200.0f}, 0.0f, 0.0f},
        {"the driver's own car", {300.0f, 0.0f, 300.0f}, 0.0f, 0.0f},
        {"another racer's car", {400.0f, 0.0f, 400.0f}, 0.0f, 1.0f},
        {"a slab the generated world placed", {500.0f, 0.0f, 500.0f}, 0.0f, 0.0f},
        {"water 3 deep, for a vehicle that rides the surface", {800.0f, 0.0f, 800.0f}, 1.0f, 3.0f},
        {"that vehicle floating on it", {800.0f, 3.0f, 800.0f}, 1.0f, 3.0f},
        {"and over a slab under the surface", {100.0f, 2.5f, 100.0f}, 1.0f, 3.0f},
        {"a vehicle that does not ride the surface", {800.0f, 0.0f, 800.0f}, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        own.params[kSurfaceParam] = c.surface;
        Vec3f normal;
        EXPECT_NEAR(manager->GroundProbe(driver, c.point, normal), c.height, 1e-4f);
        // Checked for the dry case alone, since over water the same slab is not what the vehicle
        // stands on. A roll about +z tips the slab's up axis toward -x, giving about (-0.296,
        // 0.955).
        if (c.point.x == 100.0f && c.surface == 0.0f) {
            EXPECT_NEAR(normal.x, -std::sin(tilt), 1e-4f) << "the slab's own normal";
            EXPECT_NEAR(normal.y, std::cos(tilt), 1e-4f);
        }
    }

    // The nodes live on until TearDown while the boxes are locals of this test, so each node
    // leaves the world and lets go of its box before the boxes are destroyed.
    for (Node_Z* node : nodes) {
        node->SetWorld(Node_Z::kNoWorld);
        node->SetObject(nullptr);
    }
    // The flooded world is a local as well, so the context gets the fixture's world back before it
    // goes out of scope.
    manager->context.world.world = &world;
    driver.vehicle = Handle_Z();
}

TEST_F(DrivingTest, ACloseSlowerCarAheadIsFollowedAndBlocksItsSide)
{
    struct Case {
        bool player;
        float side;
        float followSpeed;
        float followTimer;
    };
    // The player's car is followed at 9, a little below its 10, and for 0.5 s; an AI car at its
    // own 10 and for just 0.01 s. The positive side puts the car to the right of the path, the
    // negative one to the left.
    const Case cases[] = {{false, 1.0f, 10.0f, 0.01f}, {true, -1.0f, 9.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player ? "a player's car" : "an AI car");
        AIDriver& driver = manager->Driver(0);
        StraightPath(driver, 21, 8.0f);
        MVehicle_G& own = NewCar(c.player ? "ownA" : "ownB", {0.0f, 0.0f, 0.0f});
        MVehicle_G& other = NewCar(c.player ? "otherA" : "otherB", {10.0f, 0.0f, c.side}, {10.0f, 0.0f, 0.0f});
        Handle_Z list[2];
        // Slot 0 of the list marks the player's car. Both cars are made the same way, so their
        // order here is what makes one the player's.
        list[c.player ? 0 : 1] = other.GetHandle();
        list[c.player ? 1 : 0] = own.GetHandle();
        driver.vehicle = own.GetHandle();
        driver.avoidance = list;
        driver.racerCount = 2;
        driver.position = Vec3f();
        driver.velocity = {20.0f, 0.0f, 0.0f};
        driver.follow = 0;
        manager->obstacles.Clear();
        manager->obstacles.EnsureCapacity();
        manager->CollectObstacles(driver, 0, 0.0f, false);
        EXPECT_EQ(driver.follow, 1);
        EXPECT_FLOAT_EQ(driver.followSpeed, c.followSpeed);
        EXPECT_FLOAT_EQ(driver.followTimer, c.followTimer);
        const AIObstaclePool::Node& first = manager->obstacles.At(manager->obstacles.First());
        EXPECT_EQ(first.type, 4);
        if (c.side > 0.0f)
            EXPECT_EQ(first.high, 100.0f) << "the right side is blocked";
        else
            EXPECT_EQ(first.low, -100.0f) << "the left side is blocked";
        // The list is a local of the loop, so the driver must not keep its address into the next
        // round.
        driver.avoidance = nullptr;
        driver.vehicle = Handle_Z();
    }
}

TEST_F(DrivingTest, ACarThatIsNotPullingAwayBlocksTheBoxesOfItsCollisionVolumesWithItsMargin)
{
    // The other car stands 10 ahead and 3 to the right, turned a quarter about the up axis; its
    // physics object holds a body box (0.8 across, 1.7 long, 0.5 off its centre along its own
    // side axis), a class-4 box and a box of no solid kind: only the body box is in the way.
    classes->RegisterClass("BaseObject_Z", "Node_Z", &Construct<Node_Z>);
    Lod_Z physics;
    // Builds a box whose frame carries the half extents in its rows and the centre as its
    // translation. The mask holds the class from bit 26 up and the kind in the low bits, which is
    // how the three boxes below differ.
    const auto box = [](const Vec3f& half, const Vec3f& centre, uint32_t mask) {
        CollisionBox out{};
        out.frame = Mat4x4::Identity();
        out.frame.SetRow(0, Vec3f(half.x, 0.0f, 0.0f));
        out.frame.SetRow(1, Vec3f(0.0f, half.y, 0.0f));
        out.frame.SetRow(2, Vec3f(0.0f, 0.0f, half.z));
        out.frame.SetTranslation(centre);
        out.mask = mask;
        return out;
    };
    physics.boxes.Add(box({0.8f, 0.25f, 1.7f}, {0.5f, 0.25f, 0.0f}, 0x2));
    physics.boxes.Add(box({3.0f, 3.0f, 3.0f}, Vec3f(), (4u << 26) | 0x2));
    physics.boxes.Add(box({2.0f, 2.0f, 2.0f}, Vec3f(), 0x8));
    Node_Z& physicsNode = classes.Make<Node_Z>("Node_Z", "OTHER_PHYSICS");
    physicsNode.SetObject(&physics);

    struct Case {
        bool player;
        float margin;
    };
    for (const Case& c : {Case{false, 0.2f}, Case{true, 2.0f}}) {
        SCOPED_TRACE(c.player ? "a player's car" : "an AI car");
        AIDriver& driver = manager->Driver(0);
        StraightPath(driver, 21, 8.0f);
        MVehicle_G& own = NewCar(c.player ? "ownA" : "ownB", Vec3f());
        MVehicle_G& other = NewCar(c.player ? "otherA" : "otherB", {10.0f, 0.0f, 3.0f});
        // The quarter turn lays the box's own side axis along the world's z, so the half width of
        // 0.8 is what counts across the path.
        other.orientation = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.5707963f);
        other.physicsNodeResource = physicsNode.GetHandle();
        Handle_Z list[2];
        list[c.player ? 0 : 1] = other.GetHandle();
        list[c.player ? 1 : 0] = own.GetHandle();
        driver.vehicle = own.GetHandle();
        driver.avoidance = list;
        driver.racerCount = 2;
        driver.position = Vec3f();
        driver.velocity = {20.0f, 0.0f, 0.0f};
        manager->obstacles.Clear();
        manager->obstacles.EnsureCapacity();
        manager->CollectObstacles(driver, 0, 0.0f, false);

        // The 0.5 offset turns onto -z and puts the centre at 2.5. An AI car thus blocks from 1.5
        // to 3.5 and the player's car, with its margin of 2, from -0.3 to 5.3.
        const float centre = 3.0f + Quat::RotateVector(other.orientation, {0.5f, 0.0f, 0.0f}).z;
        int32_t volumes = 0;
        for (uint16_t i = manager->obstacles.First(); i != 0; i = manager->obstacles.At(i).next) {
            const AIObstaclePool::Node& o = manager->obstacles.At(i);
            // Skips the entries that close a whole side, leaving those made from collision boxes.
            if (o.low == -100.0f || o.high == 100.0f)
                continue;
            ++volumes;
            EXPECT_EQ(o.type, 4);
            EXPECT_NEAR(o.low, centre - 0.8f - c.margin, 1e-4f);
            EXPECT_NEAR(o.high, centre + 0.8f + c.margin, 1e-4f);
        }
        // Lengthwise the box reaches from 8.3 to 11.7, so it crosses the point at 10 and is
        // entered once for each of the two segments it touches.
        EXPECT_EQ(volumes, 2) << "the body box reaches path points 0 and 1";

        // At 40 against the driver's 20 the other car draws away, and its boxes must then leave no
        // entries of their own.
        other.velocity = {40.0f, 0.0f, 0.0f};
        manager->obstacles.Clear();
        manager->CollectObstacles(driver, 0, 0.0f, false);
        for (uint16_t i = manager->obstacles.First(); i != 0; i = manager->obstacles.At(i).next) {
            const AIObstaclePool::Node& o = manager->obstacles.At(i);
            EXPECT_TRUE(o.low == -100.0f || o.high == 100.0f) << "a car pulling away blocks only its side";
        }
        driver.avoidance = nullptr;
        driver.vehicle = Handle_Z();
    }
    physicsNode.SetObject(nullptr);
}

TEST_F(DrivingTest, ALowBoxBesideAnInvisibleTrailConfinesTheCorridorAClassFourBoxIsIgnored)
{
    StockRoads trails;
    const Vec2f points[] = {{-50.0f, 0.0f}, {250.0f, 0.0f}};
    int32_t count = 2;
    trails.AddRoad(points, count, 0);
    trails.BuildGrid(true);
    manager->context.world = {nullptr, &trails, nullptr};
    AIBoxList boxes;
    manager->context.staticBoxes = &boxes;
    AIDriver& driver = manager->Driver(0);
    StraightPath(driver, 21, 6.0f);
    driver.position = Vec3f();
    struct Case {
        int32_t boxClass;
        float low;
        float high;
    };
    // The box of class 1 at z = 3 moves the corridor's low bound from -6 to 0 and leaves the high
    // one at 6. With class 4 in the same place both bounds keep the full room.
    for (const Case& c : {Case{1, 0.0f, 6.0f}, Case{4, -6.0f, 6.0f}}) {
        SCOPED_TRACE(c.boxClass);
        boxes.boxes = {MakeGroundBox({55.0f, 0.0f, 3.0f}, {1.0f, 0.5f, 1.0f}, 0.0f, uint32_t(c.boxClass) << 26)};
        manager->staticQueries = 0;
        // The first call rebuilds the path and asks for the boxes; the three after it work from
        // what it stored. The count is set back in each round, so it has to read 1 both times.
        manager->PlanPath(driver, true);
        for (int frame = 0; frame < 3; ++frame)
            manager->PlanPath(driver, false);
        EXPECT_EQ(manager->staticQueries, 1) << "the boxes are asked only when the path is rebuilt";
        // Index 5 is the segment from x = 50 to 60, the one the box at 55 stands beside.
        EXPECT_NEAR(manager->corridorLow[5], c.low, 1e-3f);
        EXPECT_NEAR(manager->corridorHigh[5], c.high, 1e-3f);
    }
    // Eight plans in two rounds share one growth of the obstacle pool.
    EXPECT_EQ(manager->obstacles.Growths(), 1);
}

TEST_F(DrivingTest, ABlockedCarReversesThenIsStuckAndIsPlacedBackWithItsDamageCleared)
{
    Create(1);
    status.state = MissionStatus_G::kRacingState;
    AIDriver& driver = manager->Driver(0);
    MVehicle_G& car = NewCar("blocked", driver.position);
    driver.vehicle = car.GetHandle();
    car.damage[MVehicle_G::kDamageSet].zones[3] = 0.5f;
    // The car container would place the vehicle at the driver's pose; blocked, it stays.
    const float dt = 1.0f / 32.0f;
    float reversedAt = -1.0f, reverseEndedAt = -1.0f, stuckAt = -1.0f, recoveringAt = -1.0f, placedAt = -1.0f;
    float reverseTimer = 0.0f;
    // Seven simulated seconds in steps of 1/32, which a float holds exactly, so the times noted do
    // not drift. Each event is noted in the first frame that shows it.
    for (int frame = 1; frame <= 7 * 32; ++frame) {
        const float t = float(frame) * dt;
        manager->UpdateDrivers(dt);
        if (reversedAt < 0.0f && driver.reversing != 0)
            reversedAt = t;
        // Still crawling when its 2 s of reversing end, it starts backing away again at once.
        if (reverseEndedAt < 0.0f && driver.reverseTimer < reverseTimer)
            reverseEndedAt = t;
        reverseTimer = driver.reverseTimer;
        // A negative recovery timer means that no recovery is under way; zero or more means that
        // the car has been judged stuck.
        if (stuckAt < 0.0f && driver.recoveryTimer >= 0.0f)
            stuckAt = t;
        if (recoveringAt < 0.0f && driver.recovering != 0)
            recoveringAt = t;
        if (recoveringAt >= 0.0f && placedAt < 0.0f && driver.recovering == 0)
            placedAt = t;
    }
    // The tolerance of 0.05 s is a little more than one frame of 0.031 s. Backing away lasts from
    // 2 to 4 s, stuck is declared at 5, recovery starts at 5.25 and ends at 5.35.
    EXPECT_NEAR(reversedAt, 2.0f, 0.05f);
    EXPECT_NEAR(reverseEndedAt, 4.0f, 0.05f);
    EXPECT_NEAR(stuckAt, 5.0f, 0.05f);
    EXPECT_NEAR(recoveringAt, 5.25f, 0.05f);
    EXPECT_NEAR(placedAt, 5.35f, 0.05f) << "out of the player's view it is placed at once and held 0.1 s";
    EXPECT_EQ(GetMaxDamageValue(car.damage[MVehicle_G::kDamageSet]), 0.0f);
}

TEST_F(DrivingTest, AWreckInThePlayersViewWaitsFifteenSecondsLongerWhenARacerStandsOnTheSpotTheAutopilotNever)
{
    Create(2);
    MVehicle_G& car = NewCar("wreck", {100.0f, 0.0f, 0.0f});
    MVehicle_G& racer = NewCar("racer", {500.0f, 0.0f, 0.0f});
    // Slot 0, the player's, stays empty here; the wreck and the other racer take the places after
    // it.
    Handle_Z list[3] = {Handle_Z(), car.GetHandle(), racer.GetHandle()};
    struct Case {
        const char* what;
        bool inView;
        bool racerOnSpot;
        float placedAt;
        bool autopilot = false;
    };
    // In view, the placing waits 15 s. If the spot is then taken, the car is placed at 18.75 s,
    // although the racer has left by 16 s: the spot is not asked again the moment it is free.
    const Case cases[] = {{"out of view", false, false, 0.0f},
                          {"in view", true, false, 15.0f},
                          {"in view with a racer on the spot", true, true, 18.75f},
                          {"the autopilot, whose car the player is", true, false, 0.0f, true}};
    const float dt = 1.0f / 32.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIDriver& driver = c.autopilot ? manager->autopilot : manager->Driver(0);
        driver.vehicle = car.GetHandle();
        driver.avoidance = list;
        driver.racerCount = 3;
        driver.ClearRecovery();
        // Starts the driver in the middle of its recovery, since Recover() is called here without
        // the crash check that normally leads to it.
        driver.recovering = 1;
        driver.recoveryTimer = 0.1f;
        driver.position = car.position;
        driver.resetSpot = {120.0f, 0.0f, 0.0f};
        manager->player.present = c.inView;
        // From 80, looking along +x, the player has both the wreck at 100 and the reset spot at
        // 120 in front of him.
        manager->player.position = {80.0f, 0.0f, 0.0f};
        manager->player.forward = {1.0f, 0.0f, 0.0f};
        float placedAt = -1.0f;
        for (int frame = 0; frame < 25 * 32 && placedAt < 0.0f; ++frame) {
            const float t = float(frame) * dt;
            // For the first 16 s the racer stands 5 from the reset spot, then it is taken far
            // away.
            racer.position = c.racerOnSpot && t < 16.0f ? Vec3f{125.0f, 0.0f, 0.0f} : Vec3f{500.0f, 0.0f, 0.0f};
            manager->Recover(driver, dt);
            // Exact equality works because the spot is taken over unchanged. If the car is not
            // placed within 25 s, placedAt stays at -1 and the check fails.
            if (driver.position.x == 120.0f)
                placedAt = t;
        }
        EXPECT_NEAR(placedAt, c.placedAt, 2.0f * dt);
        driver.avoidance = nullptr;
    }
}

TEST_F(DrivingTest, TheAutopilotSentBackToACheckpointWaitsItsTurnThenIsPlacedAndDrivesOn)
{
    // As the drivers' frames run it: the crash check counts the wait, the recovery places. The
    // autopilot, placed at once otherwise, must not be placed while the wait counts.
    Create(1);
    MVehicle_G& car = NewCar("player", {50.0f, 0.0f, 0.0f});
    AIDriver& autopilot = manager->autopilot;
    autopilot.vehicle = car.GetHandle();
    autopilot.position = car.position;
    autopilot.ClearRecovery();
    // The flag and a timer at zero describe a driver that has just been sent back and has its
    // whole wait ahead of it.
    autopilot.checkpointResetWait = 1;
    autopilot.recoveryTimer = 0.0f;
    autopilot.resetSpot = {20.0f, 0.0f, 0.0f};
    const float dt = 1.0f / 32.0f;
    // Each driver index adds a quarter of a second to the first second, so cars sent back together
    // do not return together.
    const float wait = 1.0f + 0.25f * float(autopilot.driverIndex);
    float placedAt = -1.0f;
    for (int frame = 0; frame < int(wait + 2.0f) * 32 && placedAt < 0.0f; ++frame) {
        manager->OnCrash(autopilot, dt, false);
        // Recovery runs only once the crash check has released the driver. Called unconditionally
        // it could place the autopilot during the wait, as it needs no delay in the player's view.
        if (autopilot.recovering != 0)
            manager->Recover(autopilot, dt);
        if (autopilot.position.x == 20.0f)
            placedAt = float(frame) * dt;
    }
    EXPECT_NEAR(placedAt, wait, 2.0f * dt) << "placed once its turn has come";
    EXPECT_EQ(autopilot.recovering, 0) << "and free to drive on";
    EXPECT_EQ(autopilot.checkpointResetWait, 0);
}

TEST_F(DrivingTest, DriversSentBackToACheckpointTogetherWaitInTurn)
{
    Create(3);
    for (int32_t i = 0; i < 3; ++i) {
        AIDriver& driver = manager->Driver(i);
        MVehicle_G& car = NewCar(i == 0 ? "c0" : i == 1 ? "c1" : "c2", driver.position);
        car.viewDistance = 100.0f;
        driver.vehicle = car.GetHandle();
        driver.mainPath.lastCheckpoint = 0;
        driver.progress.forcedCompanion = 1;
    }
    const float dt = 1.0f / 32.0f;
    float released[3] = {-1.0f, -1.0f, -1.0f};
    for (int frame = 0; frame < 3 * 32; ++frame)
        for (int32_t i = 0; i < 3; ++i) {
            AIDriver& driver = manager->Driver(i);
            // The crash check is called for each driver in every frame, so the three waits count
            // side by side and end at 1, 1.25 and 1.5 s.
            manager->OnCrash(driver, dt, false);
            // The flag alone would not do, since it is also 0 for a driver that was not sent back.
            // A running recovery timer beside it shows that the wait has been served.
            if (released[i] < 0.0f && driver.checkpointResetWait == 0 && driver.recoveryTimer > 0.0f)
                released[i] = float(frame) * dt;
        }
    EXPECT_NEAR(released[0], 1.0f, 0.05f);
    EXPECT_NEAR(released[1], 1.25f, 0.05f);
    EXPECT_NEAR(released[2], 1.5f, 0.05f);
    EXPECT_EQ(manager->Driver(2).recovering, 1);
}

} // namespace

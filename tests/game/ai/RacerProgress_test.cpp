/*
 * Checks how a racer's progress along a course is kept and how racers are ordered by it. SetCourse
 * ties a RacerProgress to a course and a context; the tests then move its position by hand and
 * call Update, which returns a result for the passage and stores a split time from the status
 * clock. RankRacers sorts a RacerList by finished state, split or remaining distance and lets AI
 * drivers react to a change of place. The later fixtures add to the first one: two drivers with
 * vehicles, or a road with its chain for remaining distance and gates.
 */
#include "game/ai/RacerProgress.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/SaveGame_Z.h"
#include "engine/text/TextTable.h"
#include "game/ai/AIDriver.h"
#include "game/ai/AiClasses.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/game/ai/PathChainScene.h"
#include "tests/support/TestClassManager.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "tests/support/ScopedSlot.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

template <class T> BaseObject_Z* Construct() { return new T(); }

/// A race along +x: checkpoints every 100 m, the finish 100 m past the last; racers pass by
/// distance (crossing mode 0) at scripted positions.
class RacerTest : public ::testing::Test {
protected:
    void SetUp() override { context.status = &status; }
    void MakeCourse(int32_t checkpoints, int32_t laps)
    {
        course.startPosition = {0.0f, 0.0f, 0.0f};
        // Gates face +x: their x axis turns across the course.
        const RaceOrientation facing{{0.0f, 1.5707963f, 0.0f}, 1.0f};
        // Each checkpoint gets its orientation at the same index. With four checkpoints they stand
        // at 100 to 400 and the finish at 500.
        for (int32_t i = 0; i < checkpoints; ++i) {
            course.checkpoints.Add({100.0f * float(i + 1), 0.0f, 0.0f});
            course.orientations.Add(facing);
        }
        course.endRotation = facing;
        course.endPosition = {100.0f * float(checkpoints + 1), 0.0f, 0.0f};
        course.lapCount = laps;
    }
    /// Moves the racer onto its next checkpoint and updates it.
    uint32_t PassNext(RacerProgress& racer, bool early = false)
    {
        racer.position = racer.nextCheckpoint;
        return racer.Update(0.016f, early);
    }

    std::unique_ptr<MissionStatus_G> statusOwner = std::make_unique<MissionStatus_G>();
    // Bound to the object above, so statusOwner has to be declared first: members are initialised
    // in the order of declaration.
    MissionStatus_G& status = *statusOwner;
    RaceContext context;
    MissionInfo course;
};

TEST_F(RacerTest, ThreeLapsOfFourCheckpointsNeedFifteenPassagesAndPassTheFinishThreeTimes)
{
    MakeCourse(4, 3);
    RacerProgress racer;
    racer.SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
    ASSERT_EQ(racer.checkpointTotal, 15);
    std::vector<uint32_t> results;
    int32_t finishPassages = 0;
    for (int32_t i = 0; i < 15; ++i) {
        status.raceTime = float(i + 1);
        // Counted before the update, which moves nextCheckpoint on to the following gate.
        finishPassages += racer.nextCheckpoint.x == course.endPosition.x ? 1 : 0;
        results.push_back(PassNext(racer));
        EXPECT_EQ(racer.splits[uint32_t(i)], float(i + 1));
        EXPECT_EQ(status.lastPasser, &racer);
    }
    // 2 is a checkpoint, 3 the finish line with laps still to go and 4 the end of the race. Each
    // lap is four checkpoints and the finish, so 3 * 5 = 15 passages.
    const std::vector<uint32_t> expected = {2, 2, 2, 2, 3, 2, 2, 2, 2, 3, 2, 2, 2, 2, 4};
    EXPECT_EQ(results, expected);
    EXPECT_EQ(finishPassages, 3);
    EXPECT_EQ(racer.lap, 2);
    EXPECT_EQ(racer.remaining, 0.0f);
    EXPECT_EQ(racer.Update(0.016f, false), 0u) << "nothing more once every passage is made";
    EXPECT_EQ(racer.state, RacerProgress::kFinished);
    EXPECT_EQ(racer.LastSplit(), 15.0f);
}

TEST_F(RacerTest, AnEarlyPassageComesATenThousandthBeforeTheClock)
{
    MakeCourse(1, 1);
    RacerProgress player;
    player.SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
    status.raceTime = 12.5f;
    EXPECT_EQ(PassNext(player, true), RacerProgress::kCheckpoint);
    // EXPECT_FLOAT_EQ allows four steps of float precision, about 0.000004 near 12.5, so the shift
    // of 0.0001 is clearly told apart from the clock itself.
    EXPECT_FLOAT_EQ(player.splits[0], 12.5f - 0.0001f);
    EXPECT_EQ(PassNext(player, false), RacerProgress::kFinished);
    EXPECT_FLOAT_EQ(player.splits[1], 12.5f);
}

TEST_F(RacerTest, ALapCountOfZeroFinishesAfterOneLap)
{
    MakeCourse(2, 0);
    RacerProgress racer;
    racer.SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
    EXPECT_EQ(racer.checkpointTotal, 3);
    EXPECT_EQ(PassNext(racer), RacerProgress::kCheckpoint);
    EXPECT_EQ(PassNext(racer), RacerProgress::kCheckpoint);
    EXPECT_EQ(PassNext(racer), RacerProgress::kFinished);
    // The last lap's number is the lap count less one: 2 for three laps in the test further up,
    // and -1 here, although one lap was run.
    EXPECT_EQ(racer.lap, -1);
    EXPECT_EQ(racer.finished, 1);
}

TEST_F(RacerTest, TheRaceOrderPutsFinishedRacersFirstThenGoesByTimeOrDistance)
{
    struct Case {
        const char* what;
        bool aFinished;
        float aValue;
        bool bFinished;
        float bValue;
        bool aAhead;
    };
    // Values are the last split of a finished racer, the remaining distance of a running one.
    const Case cases[] = {
        {"finished leads running", true, 90.0f, false, 5.0f, true},
        {"running trails finished", false, 5.0f, true, 90.0f, false},
        {"earlier split leads", true, 80.0f, true, 90.0f, true},
        {"later split trails", true, 95.0f, true, 90.0f, false},
        {"shorter distance leads", false, 100.0f, false, 200.0f, true},
        {"equal distance: lower id leads", false, 100.0f, false, 100.0f, true},
    };
    MakeCourse(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RacerProgress a;
        RacerProgress b;
        a.Init(1);
        b.Init(2);
        for (auto [racer, finished, value] : {std::tuple{&a, c.aFinished, c.aValue}, {&b, c.bFinished, c.bValue}}) {
            racer->SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
            racer->state = finished ? RacerProgress::kFinished : RacerProgress::kCheckpoint;
            racer->remaining = finished ? 0.0f : value;
            // One checkpoint and the finish make two passages, so index 1 is the last split. It is
            // written after SetCourse so that the set-up cannot replace it.
            racer->splits[1] = finished ? value : 0.0f;
        }
        EXPECT_EQ(RacerProgress::IsAhead(a, b), c.aAhead);
        // The order has to be strict: one of the two is ahead and the other is not, also at equal
        // distance, where the id decides.
        EXPECT_NE(RacerProgress::IsAhead(b, a), c.aAhead);
    }
}

TEST_F(RacerTest, RacersAtEqualDistanceKeepOneOrderEveryFrame)
{
    MakeCourse(1, 1);
    RacerProgress racers[4];
    for (uint32_t i = 0; i < 4; ++i) {
        // The ids become 0, 1, 9 and 3, so the third racer ranks last and the result cannot come
        // from the array position.
        racers[i].Init(i == 2 ? 9 : i);
        racers[i].SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
        racers[i].remaining = 100.0f;
    }
    // Three starting orders, each ranked for three frames: a sort that left equal racers where
    // they stood would give a different result for each start.
    for (const std::vector<int>& start : {std::vector<int>{3, 2, 1, 0}, {2, 0, 3, 1}, {0, 1, 2, 3}}) {
        RacerList list;
        for (int i : start)
            list.racers.Add(&racers[i]);
        for (int frame = 0; frame < 3; ++frame) {
            RankRacers(list);
            EXPECT_EQ(list.racers[0], &racers[0]);
            EXPECT_EQ(list.racers[1], &racers[1]);
            EXPECT_EQ(list.racers[2], &racers[3]);
            EXPECT_EQ(list.racers[3], &racers[2]);
        }
    }
}

/// A save device that knows a signed-in gamer.
class SignedInSaves : public SaveGame_Z {
public:
    const char* GetGamerName() const override { return gamer; }
    const char* gamer = "";
};

TEST_F(RacerTest, NamesComeFromTheGamerOrTheTextTableCopiedAsText)
{
    MakeCourse(1, 1);
    SignedInSaves saves;
    ScopedSlot<SaveGame_Z> savesSlot{gData.saveManager, &saves};
    TextTable texts;
    texts.SetBankMarker(0);
    // The name holds format specifiers: used as a format string it would read arguments that are
    // not there, so it must be copied as plain text.
    texts.StoreText(1500, "%s%n Ann");
    context.texts = &texts;
    AIDriver driver;
    driver.Init(0, 1500, 0);
    driver.progress.SetCourse(course.startPosition, course, &driver, RacerProgress::kAIDriver, context);
    EXPECT_STREQ(driver.progress.GetName(), "%s%n Ann");
    RacerProgress helicopter;
    helicopter.SetCourse(course.startPosition, course, nullptr, RacerProgress::kHelicopter, context);
    EXPECT_STREQ(helicopter.GetName(), "helico");

    RacerProgress player;
    player.SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
    // Set after SetCourse, so the name has to be looked up when GetName is called.
    saves.gamer = "Bea";
    EXPECT_STREQ(player.GetName(), "Bea");
    RacerProgress unknown;
    unknown.SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
    saves.gamer = "";
    EXPECT_STREQ(unknown.GetName(), "") << "no gamer and no text table: empty";
}

/// Two AI drivers with vehicles side by side, the mover about to pass the other.
class ReactionTest : public RacerTest {
protected:
    void SetUp() override
    {
        RacerTest::SetUp();
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "MVehicle_G", &Construct<MVehicle_G>);
        MakeCourse(1, 1);
        for (int i = 0; i < 2; ++i) {
            drivers[i].Init(0, 1500 + i, i);
            drivers[i].progress.Init(uint32_t(1 + i));
            drivers[i].vehicle = classes->NewObjectAutoName("MVehicle_G");
            drivers[i].progress.SetCourse(course.startPosition, course, &drivers[i], RacerProgress::kAIDriver,
                                          context);
            list.racers.Add(&drivers[i].progress);
        }
        // The first frame ranks the order as it stands.
        Place(100.0f, {0, 0, 0}, 200.0f, {0, 0, 3});
        RankRacers(list);
    }
    void TearDown() override
    {
        // The handles are cleared before the objects go, so no driver is left holding one to a
        // deleted vehicle.
        for (AIDriver& d : drivers)
            d.vehicle = Handle_Z();
        classes.DeleteAll();
    }
    /// Driver 0 (leading) and driver 1 at their remaining distances and positions; driver 1 moved
    /// along +x to get there.
    void Place(float remaining0, Vec3f at0, float remaining1, Vec3f at1)
    {
        drivers[0].progress.remaining = remaining0;
        drivers[0].progress.position = at0;
        drivers[1].progress.remaining = remaining1;
        drivers[1].progress.position = at1;
        // Gives the direction of travel that tells on which side the neighbour lies. Driver 0's
        // displacement is left as it was.
        drivers[1].progress.displacement = {1.0f, 0.0f, 0.0f};
    }
    int32_t Action(int i) { return drivers[i].Vehicle()->pilotAction; }

    TestClassManager classes;
    AIDriver drivers[2];
    RacerList list;
};

TEST_F(ReactionTest, ARacerMovingUpNearItsNeighbourReactsOnceItsDelayHasRunOut)
{
    ASSERT_NE(drivers[1].Vehicle(), nullptr);
    EXPECT_EQ(drivers[1].progress.reactionDelay, 2.0f) << "the start's delay";
    // Driver 1 goes from 200 to 50 remaining and passes driver 0 at 100, only 3 to the side; the
    // delay of 2 set at the start holds the reaction back.
    Place(100.0f, {0, 0, 0}, 50.0f, {0, 0, 3});
    RankRacers(list);
    RankRacers(list);
    EXPECT_EQ(Action(1), 0) << "no reaction while the start's delay runs";
    // Back to the old order, then the move again with the delay run out.
    Place(50.0f, {0, 0, 0}, 100.0f, {0, 0, 3});
    RankRacers(list);
    RankRacers(list);
    // Cleared after the move back has been ranked, so that move cannot set off a reaction and
    // start a new delay before the one under test.
    drivers[0].progress.reactionDelay = 0.0f;
    drivers[1].progress.reactionDelay = 0.0f;
    Place(100.0f, {0, 0, 0}, 50.0f, {0, 0, 3});
    RankRacers(list);
    RankRacers(list);
    EXPECT_EQ(list.racers[0], &drivers[1].progress);
    // The neighbour lies on the side where s <= 0 and the mover moved up: animations 25 to 28.
    EXPECT_GE(Action(1), 25);
    EXPECT_LE(Action(1), 28);
    EXPECT_EQ(drivers[1].progress.reactionDelay, 1.0f);
    EXPECT_TRUE(list.rankChanged);
}

TEST_F(ReactionTest, ARacerFarFromItsNeighbourDoesNotReact)
{
    drivers[1].progress.reactionDelay = 0.0f;
    // The same overtaking as in the test above, at a distance of 30 instead of 3; the delay
    // staying at 0 shows that no reaction was started.
    Place(100.0f, {0, 0, 0}, 50.0f, {0, 0, 30});
    RankRacers(list);
    RankRacers(list);
    EXPECT_EQ(Action(1), 0);
    EXPECT_EQ(drivers[1].progress.reactionDelay, 0.0f);
}

TEST_F(ReactionTest, FinishedRacersShowTheirPlaceAndTheOthersTheFourth)
{
    drivers[0].progress.finished = 1;
    drivers[0].progress.rank = 1;
    drivers[0].progress.PlayFinishAnimation();
    EXPECT_EQ(Action(0), 38);
    // Finished at rank 1 gives 38; without finished even rank 0 gives 40.
    drivers[1].progress.rank = 0;
    drivers[1].progress.PlayFinishAnimation();
    EXPECT_EQ(Action(1), 40) << "not finished";
}

/// A straight road along +x under the course, its chain, and a world for the gate widths.
class ChainedRacerTest : public RacerTest {
protected:
    void SetUp() override
    {
        RacerTest::SetUp();
        // Runs past both ends of the course, which starts at 0 and finishes at 300, so each gate
        // lies over the road.
        scene.AddRoad({{-200.0f, 0.0f}, {0.0f, 0.0f}, {300.0f, 0.0f}, {700.0f, 0.0f}});
        scene.Bind();
        context.paths = &scene.manager;
        context.world = {&world, &scene.store, scene.graph.get()};
        MakeCourse(2, 1);
    }

    Mat4x4Buffer_Z pool;
    // Declared before world, so the slot holds the pool while the world is constructed and until
    // it has been destroyed.
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    GenWorldTerrain_Z world;
    PathChainScene scene;
};

TEST_F(ChainedRacerTest, TheRemainingDistanceStaysBetweenTheEstimateAndTwentyTimesIt)
{
    RacerProgress racer;
    racer.SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
    racer.AttachToChain(1, course);
    ASSERT_GE(racer.cursor, 0);
    for (const Vec3f at : {Vec3f{10, 0, 0}, Vec3f{50, 0, 40}, Vec3f{150, 0, -5}, Vec3f{250, 0, 0}}) {
        racer.position = at;
        racer.Update(0.016f, false);
        const float estimate = racer.EstimateRemaining(at);
        EXPECT_GE(racer.remaining, estimate) << at.x;
        EXPECT_LE(racer.remaining, 20.0f * estimate) << at.x;
    }
    // For these two scenarios the remaining distance is the plain estimate itself, even at a point
    // 30 beside the road.
    for (int32_t scenario : {11, 13}) {
        course.raceScenario = scenario;
        status.currentMission = &course;
        racer.position = {120, 0, 30};
        racer.UpdateRemaining();
        EXPECT_EQ(racer.remaining, racer.EstimateRemaining(racer.position)) << scenario;
    }
    racer.Reset();
    EXPECT_EQ(racer.cursor, -1);
    // Reset also has to give the cursor back: the chain is either gone or has no users.
    EXPECT_TRUE(scene.manager.Chains().empty() || scene.manager.Chains()[0].cursorCount == 0);
}

TEST_F(ChainedRacerTest, GatesOfAnEditorRaceUseItsWidthsOthersHalfTheGateWidth)
{
    RacerProgress edited;
    MissionInfo editorRace = course;
    editorRace.kind = RaceDesc::kLevelRaceKind;
    editorRace.checkpointGateWidths.Add(4.0f);
    editorRace.checkpointGateWidths.Add(6.0f);
    editorRace.endGateWidth = 5.0f;
    edited.SetCourse(course.startPosition, editorRace, nullptr, RacerProgress::kPlayer, context);
    edited.BuildGates(33.0f, editorRace);
    EXPECT_EQ(edited.crossingMode, 1);
    ASSERT_EQ(edited.gates.GetCount(), 3u);
    // The editor's widths are half widths: 4, 6 and 5 give gates of 8, 12 and 10. The radius stays
    // at the 33 passed in.
    EXPECT_FLOAT_EQ(edited.GateWidth(0), 8.0f);
    EXPECT_FLOAT_EQ(edited.GateWidth(1), 12.0f);
    EXPECT_FLOAT_EQ(edited.GateWidth(2), 10.0f);
    EXPECT_EQ(edited.crossingRadius, 33.0f);

    RacerProgress generated;
    generated.SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
    generated.BuildGates(33.0f, course);
    ASSERT_EQ(generated.gates.GetCount(), 3u);
    float largest = 0.0f;
    for (int32_t i = 0; i < 3; ++i) {
        const Vec3f at = i < 2 ? course.checkpoints[uint32_t(i)] : course.endPosition;
        const float width = GetRaceGateWidth(context.world, course, at.x, at.z);
        EXPECT_FLOAT_EQ(generated.GateWidth(i), width);
        // Without editor widths the radius passed in is replaced by half of the widest gate.
        largest = std::max(largest, 0.5f * width);
    }
    EXPECT_FLOAT_EQ(generated.crossingRadius, largest);
    // The gate stands across the course: a step over it counts, one beside it does not.
    generated.position = generated.previousPosition = {99.0f, 0.0f, 0.0f};
    // Only the current position moves, so the step from 99 to 100.5 crosses the gate at 100. The
    // second step is the same but runs at twice the largest half width to the side.
    generated.position.x = 100.5f;
    EXPECT_TRUE(generated.HasPassedCheckpoint());
    generated.previousPosition = {99.0f, 0.0f, 2.0f * largest};
    generated.position = {100.5f, 0.0f, 2.0f * largest};
    EXPECT_FALSE(generated.HasPassedCheckpoint());
}

TEST_F(ChainedRacerTest, WithoutTheWorldNoGateIsBuiltAndNothingCountsAsPassed)
{
    context.world = {};
    RacerProgress racer;
    racer.SetCourse(course.startPosition, course, nullptr, RacerProgress::kPlayer, context);
    racer.BuildGates(33.0f, course);
    EXPECT_EQ(racer.crossingMode, 1);
    EXPECT_EQ(racer.gates.GetCount(), 0u);
    racer.previousPosition = {99.0f, 0.0f, 0.0f};
    racer.position = {100.5f, 0.0f, 0.0f};
    // The racer is within 0.5 of the checkpoint at 100 and well inside this radius, yet nothing
    // counts: in mode 1 a racer without gates does not fall back to the distance.
    racer.crossingRadius = 50.0f;
    EXPECT_FALSE(racer.HasPassedCheckpoint());
}

} // namespace

/*
 * Checks the order in which the scheduler updates manipulators, and when changes made during a
 * frame take effect. Probes write their group and label to a shared event log, and each test
 * compares the log of one frame with the expected sequence. Groups run in number order. A change
 * to the group being walked is recorded and applied in a deferred pass after the groups, while a
 * change to a group still to come applies at once. Handle checks requested during a frame are
 * postponed in the same spirit, so that objects are not collected in the middle of a walk.
 */
#include "engine/scene/ManipulatorManager_Z.h"

#include "engine/scene/ManipulatorDraw_Z.h"
#include "engine/scene/ManipulatorSceneDraw_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by the probes and the tests; it outlives a single test, so SetUp and NextFrame clear it.
std::vector<std::string> events;

std::string GroupName(int32_t group)
{
    std::string name = "g";
    name += std::to_string(group);
    return name;
}

// Logs "g<group>" when updated, then runs its test action.
class Probe : public Manipulator_Z {
public:
    void Update(float) override
    {
        // Logged before the action runs, so events caused by the action come after the probe's own
        // entry.
        events.push_back(GroupName(GetGroup()) + label);
        if (onUpdate)
            onUpdate(*this);
    }

    std::string label;
    // Runs on each update until it is cleared; tests that want a change in one frame only set it
    // to nullptr from inside the action.
    std::function<void(Probe&)> onUpdate;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        events.clear();
        // Registered without a constructor: it serves only as the parent name for the classes the
        // tests create.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "Probe", &Construct<Probe>);
    }
    void TearDown() override
    {
        // Nothing marks the probes at this point, so the check has to collect them all. A nonzero
        // live count means that something still held on to an object.
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
        EXPECT_EQ(scheduler.GetDeferredCount(), 0u);
    }

    Probe* Make(int32_t group, bool activate = true, const char* label = "")
    {
        auto* probe = classes.Get<Probe>(classes->NewObject(NameKeyOf("Probe"), 0));
        probe->label = label;
        // The group is set before activation, so the probe goes straight into the right list.
        // Without activation it stays in the idle list.
        probe->SetGroup(group);
        if (activate)
            probe->Activate();
        return probe;
    }

    // The events of one more frame.
    std::vector<std::string> NextFrame()
    {
        events.clear();
        scheduler.Update(kDt);
        return events;
    }

    static constexpr float kDt = 1.0f / 30.0f;
    TestClassManager classes;
    ManipulatorManager_Z scheduler;
    // Takes the address of scheduler and is therefore declared after it; members are built in this
    // order and destroyed in reverse.
    ScopedSlot<ManipulatorManager_Z> slot{gData.manipulatorManager, &scheduler};
};

TEST_F(SchedulerTest, GroupsRunInNumberOrder)
{
    std::vector<std::string> expected;
    // Created from the highest group down, so creation order cannot produce the expected sequence
    // by accident.
    for (int32_t group = kGroupCount - 1; group >= 0; --group)
        Make(group);
    for (int32_t group = 0; group < kGroupCount; ++group)
        expected.push_back(GroupName(group));
    EXPECT_EQ(NextFrame(), expected);
    Probe* idle = Make(kGroupMovers, false);
    EXPECT_EQ(NextFrame(), expected);
    EXPECT_FLOAT_EQ(idle->GetTotalTime(), 0.0f);
    EXPECT_TRUE(scheduler.Contains(ManipulatorManager_Z::kIdleList, *idle));
}

TEST_F(SchedulerTest, PausedFrameRunsOnlyThePauseGroupsWith26Last)
{
    for (int32_t group = 0; group < kGroupCount; ++group)
        Make(group);
    scheduler.Pause();
    // Group 26 is the exception to number order: in a paused frame it runs after 27, 28 and 29.
    const std::vector<std::string> expected = {"g0", "g1", "g2", "g3", "g20", "g22", "g24", "g27", "g28", "g29", "g26"};
    EXPECT_EQ(NextFrame(), expected);
}

TEST_F(SchedulerTest, AGroupThatPausesTheGameEndsTheFrame)
{
    for (int32_t group = 0; group < kGroupCount; ++group)
        Make(group);
    // Joins group 7 behind the plain probe made above, so both entries of that group appear in the
    // log.
    Probe* pauser = Make(kGroupPlayer, true, "-pause");
    pauser->onUpdate = [this](Probe&) { scheduler.Pause(); };
    // Nothing after group 7 runs, not even groups such as 20 or 26 that do run in a frame that
    // starts paused.
    const std::vector<std::string> expected = {"g0", "g1", "g2", "g3", "g4", "g5", "g6", "g7", "g7-pause"};
    EXPECT_EQ(NextFrame(), expected);
}

TEST_F(SchedulerTest, SelfDeactivationFinishesTheWalkAndIsIdleAfterwards)
{
    Probe* quitter = Make(kGroupAnimPlayers, true, "-quit");
    Make(kGroupAnimPlayers, true, "-stay");
    uint32_t deferredDuring = 0;
    quitter->onUpdate = [&](Probe& self) {
        self.Deactivate();
        // The second call must not add another record; the count read next stays at 1.
        self.Deactivate();
        deferredDuring = scheduler.GetDeferredCount();
    };
    // The quitter leaves the list only after the walk, so the probe behind it is still reached.
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g5-quit", "g5-stay"}));
    EXPECT_EQ(deferredDuring, 1u);
    EXPECT_FALSE(quitter->IsActive());
    EXPECT_TRUE(scheduler.Contains(ManipulatorManager_Z::kIdleList, *quitter));
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g5-stay"}));
}

TEST_F(SchedulerTest, ActivationFromAnEarlierGroupRunsInTheSameFrame)
{
    Make(kGroupAnimPlayers, true, "-old");
    Probe* sleeper = Make(kGroupAnimPlayers, false, "-new");
    Probe* waker = Make(kGroupStreamFiles);
    // Group 3 runs while group 5 is not yet being walked, so the sleeper is linked at once, at the
    // end of the list behind the old probe.
    waker->onUpdate = [sleeper](Probe&) { sleeper->Activate(); };
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g3", "g5-old", "g5-new"}));
    EXPECT_EQ(scheduler.GetDeferredCount(), 0u);
}

TEST_F(SchedulerTest, DeferredChangesApplyInReverseOrderOfRecording)
{
    Probe* first = Make(kGroupAnimPlayers, false, "-B");
    Probe* second = Make(kGroupAnimPlayers, false, "-C");
    Probe* waker = Make(kGroupAnimPlayers, true, "-A");
    waker->onUpdate = [first, second](Probe& self) {
        // Both probes belong to the group being walked, so the two activations are recorded
        // instead of applied.
        first->Activate();
        second->Activate();
        self.onUpdate = nullptr;
    };
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g5-A"}));
    // The records are applied last to first: second (C) is appended before first (B).
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g5-A", "g5-C", "g5-B"}));
}

TEST_F(SchedulerTest, GroupChangeOfTheRunningGroupTakesEffectAfterTheDeferredPass)
{
    Probe* mover = Make(kGroupAnimPlayers, true, "-mover");
    Make(kGroupCameras);
    mover->onUpdate = [](Probe& self) {
        self.SetGroup(kGroupCameras);
        self.onUpdate = nullptr;
    };
    // The mover does not run again in group 12 of this frame, because the move waits for the
    // deferred pass.
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g5-mover", "g12"}));
    EXPECT_EQ(mover->GetGroup(), kGroupCameras);
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g12", "g12-mover"}));

    mover->onUpdate = [](Probe& self) {
        // Two changes in one update end in the group it started from; it must still be there, and
        // be listed once.
        self.SetGroup(kGroupMovers);
        self.SetGroup(kGroupCameras);
        self.onUpdate = nullptr;
    };
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g12", "g12-mover"}));
    EXPECT_EQ(mover->GetGroup(), kGroupCameras);

    mover->Deactivate();
    // For an inactive manipulator the new group is only remembered; activation puts it in that
    // list.
    mover->SetGroup(kGroupMovers);
    EXPECT_TRUE(scheduler.Contains(ManipulatorManager_Z::kIdleList, *mover));
    mover->Activate();
    EXPECT_TRUE(scheduler.Contains(kGroupMovers, *mover));
}

TEST_F(SchedulerTest, HandleCheckAskedBeforeGroupTwoRunsThereAndLaterOnesAfterTheDeferredPass)
{
    std::vector<Handle_Z> held;
    Probe* early = Make(1);
    Make(kGroupConsoleInterp);
    Probe* late = Make(kGroupGameManagers, true, "-late");
    Make(kGroupGameObjectLists);
    // The check collects objects that no marker reports, so the test holds the handles of its four
    // probes and marks them.
    for (Probe* probe : {early, late})
        held.push_back(probe->GetHandle());
    held.push_back(scheduler.GetList(kGroupConsoleInterp).head->GetHandle());
    held.push_back(scheduler.GetList(kGroupGameObjectLists).head->GetHandle());
    classes->SetMarker(HandleCheckStage::Game, [&](HandleManager_Z& handles) {
        // The event text records whether the deferred pass has already moved late to the idle list
        // when the check runs.
        events.push_back(scheduler.Contains(ManipulatorManager_Z::kIdleList, *late) ? "check-late-idle" : "check");
        for (const Handle_Z handle : held)
            handles.MarkObjectOfHandle(handle);
    });
    early->onUpdate = [this](Probe& self) {
        // The call returns 0 without checking yet; the log shows the check just before group 2.
        EXPECT_EQ(classes->CheckHandles(), 0);
        self.onUpdate = nullptr;
    };
    late->onUpdate = [this](Probe& self) {
        EXPECT_EQ(classes->CheckHandles(), 0);
        self.Deactivate();
    };
    // The first check comes between g1 and g2. The second was asked for in group 10, yet comes
    // after g11 and after late has become idle.
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g1", "check", "g2", "g10-late", "g11", "check-late-idle"}));
    EXPECT_FALSE(classes->IsCollectLocked());
    // The marker refers to local variables of this test, and TearDown runs another check after
    // they are gone.
    classes->SetMarker(HandleCheckStage::Game, nullptr);
}

TEST_F(SchedulerTest, AManipulatorDeletedInsideTheWalkLeavesNoTrace)
{
    Probe* doomed = Make(kGroupAnimPlayers, true, "-doomed");
    Probe* neighbour = Make(kGroupAnimPlayers, true, "-neighbour");
    Make(kGroupAnimPlayers, true, "-last");
    doomed->onUpdate = [this, neighbour](Probe& self) {
        // Both probes have a recorded change when they are deleted; the deletions must take those
        // records with them, or the deferred pass would apply them to deleted objects.
        self.Deactivate();
        neighbour->SetGroup(kGroupMovers);
        classes->Delete(neighbour->GetHandle(), false);
        classes->Delete(self.GetHandle(), false);
    };
    // The neighbour is gone before its turn, and the walk still finds its way to the last probe.
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g5-doomed", "g5-last"}));
    EXPECT_EQ(scheduler.GetDeferredCount(), 0u);
    EXPECT_EQ(NextFrame(), (std::vector<std::string>{"g5-last"}));
}

TEST_F(SchedulerTest, TickUpdatesOutsideTheScheduler)
{
    Probe* driven = Make(kGroupMovers, false);
    // Tick runs Update and adds to the total time even for an idle manipulator: 0.25 + 0.25 = 0.5.
    driven->Tick(0.25f);
    driven->Tick(0.25f);
    EXPECT_FLOAT_EQ(driven->GetTotalTime(), 0.5f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SchedulerTest, DrawManipulatorsJoinTheirOwnDefaultGroups)
{
    classes->RegisterClass("BaseObject_Z", "ManipulatorDraw_Z", &Construct<ManipulatorDraw_Z>);
    classes->RegisterClass("BaseObject_Z", "ManipulatorSceneDraw_Z", &Construct<ManipulatorSceneDraw_Z>);
    auto* draw = classes.Get<ManipulatorDraw_Z>(classes->NewObject(NameKeyOf("ManipulatorDraw_Z"), 0));
    auto* sceneDraw = classes.Get<ManipulatorSceneDraw_Z>(classes->NewObject(NameKeyOf("ManipulatorSceneDraw_Z"), 0));
    // No group is set by the test, so the groups seen after Activate come from the classes
    // themselves.
    EXPECT_TRUE(scheduler.Contains(ManipulatorManager_Z::kIdleList, *draw));
    EXPECT_EQ(draw->viewportIndex, ManipulatorDraw_Z::kDefaultViewport);
    draw->Activate();
    sceneDraw->Activate();
    EXPECT_TRUE(scheduler.Contains(kGroupDraw, *draw));
    EXPECT_TRUE(scheduler.Contains(kGroupSceneDraw, *sceneDraw));
    scheduler.Update(kDt);
    EXPECT_FLOAT_EQ(draw->GetTotalTime(), kDt);
}

} // namespace

/*
 * Exercises the handle table of the class manager: giving out handles, telling stale ones from
 * live ones, finding objects by name, putting deletions off and collecting objects that no marker
 * reaches. Each test gets a fresh manager, into which the fixture registers a small class whose
 * objects hold handles to one another and report their release and destruction. Derived fixtures
 * add a list of roots marked at the World stage, then a console for the check that is spread over
 * frames. Where a time budget matters, a fake clock makes the number of deletions per flush exact.
 */
#include "engine/kernel/HandleManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Shared by all tests in this file, so SetUp has to reset it. It counts destructors, not releases,
// which lets a test tell a released object from a destroyed one.
int destroyedCount = 0;

// An object that refers to others by handle and marks them when it is marked.
class Linked : public BaseObject_Z {
public:
    ~Linked() override { ++destroyedCount; }
    void Release() override
    {
        // The hook gets an object that is still whole, so a test can use it to look at the table
        // in the middle of a deletion.
        if (onRelease)
            onRelease(*this);
    }
    bool Mark() override
    {
        // Targets are followed only if the base accepts the mark. One test links root to child and
        // child back to root; following the targets regardless would send the marking round that
        // cycle without end.
        if (!BaseObject_Z::Mark())
            return false;
        // Marking goes through the global manager rather than a member, so the manager under test
        // has to be the one in gData.
        for (const Handle_Z target : targets)
            gData.classManager->MarkObjectOfHandle(target);
        return true;
    }

    std::vector<Handle_Z> targets;
    std::function<void(Linked&)> onRelease;
};

// Must be the key of the very name registered in SetUp, since objects are created by class key.
const NameKey_Z kLinkedKey = NameKeyOf("Linked");

class HandleTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        destroyedCount = 0;
        // The base goes in first because the next call names it as parent. It has no construct
        // function; only Linked objects are created here.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "Linked", &Construct<Linked>);
    }
    void TearDown() override
    {
        // Tests may leave objects behind. The count after DeleteAll then shows that none of them
        // escaped the table, whatever state the test left it in.
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    // The name given here stays with the object but does not enter the name hash; only NewNamed
    // makes an object findable by name.
    Handle_Z New(NameKey_Z name = 0) { return classes->NewObject(kLinkedKey, name); }
    Handle_Z NewNamed(NameKey_Z name) { return classes->NewNamedObject(kLinkedKey, name); }
    Linked* Get(Handle_Z handle) { return classes.Get<Linked>(handle); }

    TestClassManager classes;
};

TEST_F(HandleTableTest, FirstHandleIsIndexZeroGenerationOne)
{
    const Handle_Z first = New();
    // Index 0 with generation 1 gives the value 1, so the generation sits in the low bits and even
    // the first entry's handle differs from the null handle.
    EXPECT_EQ(first.Value(), 1u);
    EXPECT_EQ(Get(first)->GetHandle(), first);
    EXPECT_EQ(classes->GetEntryCount(), HandleManager_Z::kInitialEntries);
}

TEST_F(HandleTableTest, DeletedHandleGoesStaleAndItsIndexIsReusedWithNextGeneration)
{
    const Handle_Z old = New();
    ASSERT_TRUE(classes->Delete(old, false));
    EXPECT_EQ(destroyedCount, 1);
    EXPECT_EQ(classes->Resolve(old), nullptr);
    // A stale handle is refused, so deleting twice cannot hit an object that has since taken over
    // the entry.
    EXPECT_FALSE(classes->Delete(old, false));

    const Handle_Z again = New();
    EXPECT_EQ(again.Index(), old.Index());
    EXPECT_EQ(again.Generation(), old.Generation() + 1);
    EXPECT_EQ(classes->Resolve(old), nullptr);
    EXPECT_NE(classes->Resolve(again), nullptr);
}

TEST_F(HandleTableTest, TwoDeletionsThenTwoCreationsReuseIndicesInReverseOrder)
{
    const Handle_Z a = New();
    const Handle_Z b = New();
    classes->Delete(a, false);
    classes->Delete(b, false);
    // Free entries are taken last in, first out: b was freed after a, so its index comes back
    // first.
    EXPECT_EQ(New().Index(), b.Index());
    EXPECT_EQ(New().Index(), a.Index());
}

TEST_F(HandleTableTest, GenerationSkipsZeroSoAHandleMatchesAgainAfter255Reuses)
{
    const Handle_Z first = New();
    classes->Delete(first, false);
    // The first object had generation 1, so these 254 rounds use generations 2 to 255. The next
    // step would be 0, which is skipped, and the entry is back at 1: a handle kept through 255
    // reuses resolves again, to a different object.
    for (int reuse = 0; reuse < 254; ++reuse) {
        const Handle_Z handle = New();
        ASSERT_EQ(handle.Index(), first.Index());
        ASSERT_NE(handle.Generation(), 0);
        classes->Delete(handle, false);
    }
    const Handle_Z wrapped = New();
    EXPECT_EQ(wrapped, first);
}

TEST_F(HandleTableTest, TableGrowsBy16384WhenTheFirstBlockIsUsedUp)
{
    Handle_Z last;
    // The bound is inclusive: kInitialEntries + 1 objects are made, and the last one no longer
    // fits the first block. It gets the first index of the new block, and the next object the one
    // after it.
    for (uint32_t i = 0; i <= HandleManager_Z::kInitialEntries; ++i)
        last = New();
    EXPECT_EQ(last.Index(), HandleManager_Z::kInitialEntries);
    EXPECT_EQ(classes->GetEntryCount(), HandleManager_Z::kInitialEntries + HandleManager_Z::kGrowthEntries);
    EXPECT_EQ(New().Index(), HandleManager_Z::kInitialEntries + 1);
}

TEST_F(HandleTableTest, HandlesOutsideTheTableOrOfFreeEntriesResolveToNothing)
{
    // Occupies entry 0 with generation 1, so that the null handle and the handle with generation 2
    // below are tested against a live entry and not a free one.
    New();
    const Handle_Z cases[] = {
        Handle_Z(),                                             // null
        Handle_Z::Make(HandleManager_Z::kInitialEntries, 1),    // one past the table
        Handle_Z::Make(Handle_Z::kMaxIndex, 1),
        Handle_Z(0xFFFFFFFFu),                                  // negative as a signed index
        Handle_Z::Make(5, 1),                                   // free entry
        Handle_Z::Make(0, 2),                                   // wrong generation
    };
    for (const Handle_Z handle : cases) {
        SCOPED_TRACE(handle.Value());
        EXPECT_EQ(classes->Resolve(handle), nullptr);
        // The handle's own lookup and MarkHandle have to reject the same values as Resolve.
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_FALSE(classes->MarkHandle(handle));
    }
}

TEST_F(HandleTableTest, NullHandleStaysUnresolvedWhileEntryZeroIsBeingDeleted)
{
    const Handle_Z first = New();
    ASSERT_EQ(first.Index(), 0u);
    // Starts as true so that the expectation below also fails if the release hook never runs.
    bool nullResolved = true;
    bool ownResolved = true;
    // Entry 0 is the one entry a null handle could be mistaken for. While the object is being
    // released its own handle must still resolve, but the null handle must not.
    Get(first)->onRelease = [&](Linked& self) {
        nullResolved = classes->Resolve(Handle_Z()) != nullptr;
        ownResolved = classes->Resolve(self.GetHandle()) != nullptr;
    };
    // With this switch on, the deletion stays pending after Delete returns, so the two lookups
    // that follow see entry 0 released but not yet freed.
    classes->SetBigFileRead(true);
    classes->Delete(first, true);
    EXPECT_FALSE(nullResolved);
    EXPECT_TRUE(ownResolved);
    EXPECT_EQ(classes->Resolve(Handle_Z()), nullptr);
    EXPECT_EQ(classes->Resolve(first), nullptr);
    classes->FlushDeletions(1.0f);
}

TEST_F(HandleTableTest, NamedObjectsAreFoundThroughTheNameHash)
{
    const NameKey_Z name = NameKeyOf("Crate");
    const Handle_Z unnamed = New(name);
    EXPECT_TRUE(classes->FindNamedObject(name).IsNull());
    const Handle_Z named = NewNamed(name);
    EXPECT_EQ(classes->FindNamedObject(name), named);
    EXPECT_EQ(classes->KeyToObject(name), Get(named));

    // KeyToHandle rewrites the word in place: a name key goes in, and the handle value comes out,
    // or 0 if no object has that name.
    uint32_t word = name;
    classes->KeyToHandle(word);
    EXPECT_EQ(word, named.Value());
    word = NameKeyOf("Nothing");
    classes->KeyToHandle(word);
    EXPECT_EQ(word, 0u);
    classes->Delete(unnamed, false);
}

TEST_F(HandleTableTest, DeletingOneOfTwoObjectsSharingANameLeavesTheOtherFindable)
{
    const NameKey_Z name = NameKeyOf("Shared");
    // Both orders matter. Deleting the first object must hand the name to the second, while
    // deleting the second must leave the entry of the first alone.
    for (const bool deleteFirst : {true, false}) {
        SCOPED_TRACE(deleteFirst);
        const Handle_Z first = NewNamed(name);
        const Handle_Z second = NewNamed(name);
        EXPECT_EQ(classes->FindNamedObject(name), first);
        classes->Delete(deleteFirst ? first : second, false);
        const Handle_Z kept = deleteFirst ? second : first;
        EXPECT_EQ(classes->FindNamedObject(name), kept);
        classes->Delete(kept, false);
        EXPECT_TRUE(classes->FindNamedObject(name).IsNull());
    }
}

TEST_F(HandleTableTest, TheOldestRemainingObjectTakesTheNameOver)
{
    const NameKey_Z name = NameKeyOf("Triple");
    const Handle_Z a = NewNamed(name);
    const Handle_Z b = NewNamed(name);
    const Handle_Z c = NewNamed(name);
    // The name passes on in order of creation: from a to b, then from b to c.
    classes->Delete(a, false);
    EXPECT_EQ(classes->FindNamedObject(name), b);
    classes->Delete(b, false);
    EXPECT_EQ(classes->FindNamedObject(name), c);
}

TEST_F(HandleTableTest, DeferredDeletionWaitsForTheFlushOnlyWithTheBigFileReadSwitch)
{
    const Handle_Z now = New();
    // Without the switch, the request to defer is ignored and the object is destroyed within the
    // call.
    classes->Delete(now, true);
    EXPECT_EQ(destroyedCount, 1);

    classes->SetBigFileRead(true);
    const Handle_Z later = NewNamed(NameKeyOf("Later"));
    classes->Delete(later, true);
    EXPECT_EQ(destroyedCount, 1);
    // The object still exists, but handle and name stop finding it as soon as the deletion is
    // asked for.
    EXPECT_EQ(classes->Resolve(later), nullptr);
    EXPECT_TRUE(classes->FindNamedObject(NameKeyOf("Later")).IsNull());
    EXPECT_EQ(classes->GetPendingDeletionCount(), 1u);
    // The entry is not given back before the flush, so no new object can take the index while the
    // old one awaits destruction.
    EXPECT_EQ(classes->GetFreeCount(), HandleManager_Z::kInitialEntries - 1);

    // False means that nothing is left pending; true would ask for another flush.
    EXPECT_FALSE(classes->FlushDeletions(1.0f));
    EXPECT_EQ(destroyedCount, 2);
    EXPECT_EQ(classes->GetFreeCount(), HandleManager_Z::kInitialEntries);
}

TEST_F(HandleTableTest, DeleteLaterReleasesAtOnceAndDestroysAtTheNextFlush)
{
    int releases = 0;
    const Handle_Z self = New();
    // An object that asks for its own deletion goes on to the end of the call.
    Get(self)->onRelease = [&releases](Linked&) { ++releases; };
    Linked* object = Get(self);
    // Unlike Delete with its second argument set, this defers without the big-file switch.
    EXPECT_TRUE(classes->DeleteLater(self));
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(classes->Resolve(self), nullptr);
    EXPECT_EQ(destroyedCount, 0);
    // Writes through the raw pointer to show that the object outlives the call although its handle
    // no longer resolves.
    object->targets.push_back(Handle_Z{});
    EXPECT_FALSE(classes->DeleteLater(self)) << "asked once";
    EXPECT_FALSE(classes->Delete(self, false));
    // The frame update flushes pending deletions too. It destroys the object without releasing it
    // a second time.
    classes->Update(0.0f);
    EXPECT_EQ(destroyedCount, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(classes->GetPendingDeletionCount(), 0u);
}

// Not reset between tests. Only the distance between readings counts, and two readings in a row
// are one second apart.
double fakeSeconds = 0.0;
double FakeClock()
{
    fakeSeconds += 1.0;
    return fakeSeconds;
}

TEST_F(HandleTableTest, FlushStopsWhenTheBudgetIsSpentAndGoesOnNextTime)
{
    classes->SetClock(&FakeClock);
    classes->SetBigFileRead(true);
    std::vector<Handle_Z> handles;
    for (int i = 0; i < 10; ++i)
        handles.push_back(New());
    for (const Handle_Z handle : handles)
        classes->Delete(handle, true);

    // With a budget below zero nothing is finished, and the answer reports that work remains.
    EXPECT_TRUE(classes->FlushDeletions(-0.1f));
    EXPECT_EQ(destroyedCount, 0);
    // The clock is read after every sixth finish; one fake second then overdraws a half-second budget.
    EXPECT_TRUE(classes->FlushDeletions(0.5f));
    EXPECT_EQ(destroyedCount, 6);
    // Four of the ten deletions are left, fewer than the six after which the clock is read, so the
    // flush reaches the end under the same budget.
    EXPECT_FALSE(classes->FlushDeletions(0.5f));
    EXPECT_EQ(destroyedCount, 10);
    // The flush walks down from the newest pending deletion: the oldest is freed last and comes back first.
    EXPECT_EQ(New().Index(), handles.front().Index());
}

class HandleCheckTest : public HandleTableTest {
protected:
    void SetUp() override
    {
        HandleTableTest::SetUp();
        // Stands in for a system that keeps objects alive. The marker reads the list when it runs,
        // so a test may set roots at any time before the check.
        classes->SetMarker(HandleCheckStage::World, [this](HandleManager_Z& handles) {
            ++markPasses;
            for (const Handle_Z root : roots)
                handles.MarkObjectOfHandle(root);
        });
    }

    std::vector<Handle_Z> roots;
    // Counts runs of the World marker, and with them the marking passes of a check.
    int markPasses = 0;
};

TEST_F(HandleCheckTest, CheckHandlesDeletesWhatNoStageReaches)
{
    const Handle_Z root = New();
    const Handle_Z child = New();
    const Handle_Z grandChild = New();
    const Handle_Z orphan = New();
    const Handle_Z orphanChild = New();
    Get(root)->targets = {child};
    // The link back to root closes a cycle that the marking has to get out of.
    Get(child)->targets = {grandChild, root};
    Get(orphan)->targets = {orphanChild};
    roots = {root};
    int sweeps = 0;
    classes->SetBeforeSweep([&] { ++sweeps; });

    // The answer is the number of objects deleted. The orphan refers to its child, but a reference
    // from an unmarked object keeps nothing alive, so both go.
    EXPECT_EQ(classes->CheckHandles(), 2);
    EXPECT_NE(classes->Resolve(root), nullptr);
    EXPECT_NE(classes->Resolve(child), nullptr);
    EXPECT_NE(classes->Resolve(grandChild), nullptr);
    EXPECT_EQ(classes->Resolve(orphan), nullptr);
    EXPECT_EQ(classes->Resolve(orphanChild), nullptr);
    // The hook runs only for a pass that has something to delete, so neither the closing pass nor
    // the second check below raises the count.
    EXPECT_EQ(sweeps, 1);
    EXPECT_TRUE(classes->TakeCheckCompleted());
    // Reading the flag clears it.
    EXPECT_FALSE(classes->TakeCheckCompleted());

    EXPECT_EQ(classes->CheckHandles(), 0);
    EXPECT_EQ(sweeps, 1);
}

TEST_F(HandleCheckTest, CheckHandlesRepeatsUntilAPassDeletesNothing)
{
    // A manager that holds the dependent only while the owner lives.
    const Handle_Z owner = New();
    const Handle_Z dependent = New();
    classes->SetMarker(HandleCheckStage::Sound, [&](HandleManager_Z& handles) {
        if (handles.Resolve(owner))
            handles.MarkObjectOfHandle(dependent);
    });
    EXPECT_EQ(classes->CheckHandles(), 2);
    EXPECT_EQ(classes->Resolve(dependent), nullptr);
    // Pass one deletes the owner while the dependent is still marked, pass two deletes the
    // dependent, and pass three finds nothing and ends the check.
    EXPECT_EQ(markPasses, 3);
}

TEST_F(HandleCheckTest, CheckHandlesWaitsForTheCollectLock)
{
    New();
    classes->SetCollectLock(true);
    EXPECT_EQ(classes->CheckHandles(), 0);
    EXPECT_EQ(classes.LiveCount(), 1u);
    // Unlocking is enough: the check held back by the lock runs without another call to
    // CheckHandles.
    classes->SetCollectLock(false);
    EXPECT_EQ(classes.LiveCount(), 0u);
}

TEST_F(HandleCheckTest, ReferenceTraceMarksOnlyDirectReferences)
{
    const Handle_Z a = New();
    const Handle_Z b = New();
    const Handle_Z c = New();
    const Handle_Z d = New();
    Get(a)->targets = {b, c};
    Get(b)->targets = {d};
    // With the trace on, marking stops one reference away from the starting object: a reaches b
    // and c, but b does not go on to d.
    classes->SetReferenceTrace(1);
    classes->ClearMarks();
    Get(a)->Mark();
    // The trace is a lasting setting of the manager and has to be switched off again for ordinary
    // marking.
    classes->SetReferenceTrace(0);
    DynArray_Z<Handle_Z, 32> marked;
    classes->CollectMarked(marked);
    ASSERT_EQ(marked.GetCount(), 3u);
    // The marked objects are listed in the order of their entries, which here is the order of
    // creation.
    EXPECT_EQ(marked[0], a);
    EXPECT_EQ(marked[1], b);
    EXPECT_EQ(marked[2], c);
}

TEST_F(HandleCheckTest, MarkStageRunsOneStageOrAll)
{
    // A single stage answers the number of the one to run next, here 1. The argument -1 runs them
    // all and answers 0; for 12 the answer is -1.
    EXPECT_EQ(classes->MarkStage(0), 1);
    EXPECT_EQ(markPasses, 0);
    EXPECT_EQ(classes->MarkStage(static_cast<int32_t>(HandleCheckStage::World)), 3);
    EXPECT_EQ(markPasses, 1);
    EXPECT_EQ(classes->MarkStage(-1), 0);
    EXPECT_EQ(markPasses, 2);
    EXPECT_EQ(classes->MarkStage(12), -1);
}

class AsynchCheckTest : public HandleCheckTest {
protected:
    // Runs frames until the check ends; answers the number of frames.
    int RunCheck()
    {
        int frames = 0;
        // The cap turns a check that never ends into a wrong frame count instead of a hang.
        while (classes->IsAsynchCheckRunning() && frames < 100) {
            classes->Update(1.0f / 30.0f);
            ++frames;
        }
        return frames;
    }

    Console_Z console;
};

TEST_F(AsynchCheckTest, SweepsUnmarkedObjectsOverFramesWhileTheConsoleIsBusy)
{
    const Handle_Z root = New();
    const Handle_Z orphan = New();
    roots = {root};
    ASSERT_TRUE(classes->AsynchCheckHandles(console));
    EXPECT_TRUE(console.Flags() & Console_Z::kFlagEngineHold);
    // While a check runs, a second one is refused and the immediate check answers 0 without
    // touching the orphan.
    EXPECT_FALSE(classes->AsynchCheckHandles(console));
    EXPECT_EQ(classes->CheckHandles(), 0);

    // Stage 0, thirteen marking stages, the sweep (whose deletions finish in the same frame).
    EXPECT_EQ(RunCheck(), 15);
    EXPECT_NE(classes->Resolve(root), nullptr);
    EXPECT_EQ(classes->Resolve(orphan), nullptr);
    EXPECT_FALSE(console.Flags() & Console_Z::kFlagEngineHold);
    // The rate is the inverse of the frame time passed to Update, here 1/30 second.
    EXPECT_FLOAT_EQ(classes->GetSweepRate(), 30.0f);
}

TEST_F(AsynchCheckTest, IsRefusedWhileTheConsoleBusyBitIsSet)
{
    console.SetFlags(Console_Z::kFlagEngineHold);
    EXPECT_FALSE(classes->AsynchCheckHandles(console));
    EXPECT_FALSE(classes->IsAsynchCheckRunning());
}

TEST_F(AsynchCheckTest, AnObjectCreatedDuringTheCheckSurvivesItsSweep)
{
    ASSERT_TRUE(classes->AsynchCheckHandles(console));
    // Two frames take the check past its start and into the marking stages, so the newcomer
    // appears while marking is under way.
    classes->Update(0.1f);
    classes->Update(0.1f);
    const Handle_Z newcomer = New();
    RunCheck();
    EXPECT_NE(classes->Resolve(newcomer), nullptr);

    // Nothing refers to the newcomer, so a check that starts after its creation does delete it.
    ASSERT_TRUE(classes->AsynchCheckHandles(console));
    RunCheck();
    EXPECT_EQ(classes->Resolve(newcomer), nullptr);
}

TEST_F(AsynchCheckTest, DeferredSweepEndsOnlyOnceTheFlushHasEmptiedTheList)
{
    classes->SetClock(&FakeClock);
    classes->SetBigFileRead(true);
    for (int i = 0; i < 8; ++i)
        New();
    ASSERT_TRUE(classes->AsynchCheckHandles(console));
    // Fifteen frames bring the check to its sweep, as counted in the test above. Eight deletions
    // are then pending, six are finished, and the remaining two keep the check running for one
    // more frame.
    for (int frame = 0; frame < 15; ++frame)
        classes->Update(0.5f);
    // The sweep's frame finished six deletions before the budget ran out.
    EXPECT_TRUE(classes->IsAsynchCheckRunning());
    EXPECT_EQ(classes->GetPendingDeletionCount(), 2u);
    classes->Update(0.5f);
    EXPECT_FALSE(classes->IsAsynchCheckRunning());
    EXPECT_EQ(classes.LiveCount(), 0u);
}

} // namespace

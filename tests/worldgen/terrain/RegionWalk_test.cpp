#include "worldgen/terrain/RegionWalk.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Ends a started task's job as the driver sees it: done, with the children the job made.
void EndJob(RegionTask& task, std::unique_ptr<RegionTask> childA, std::unique_ptr<RegionTask> childB)
{
    task.started = true;
    task.done = true;
    task.childA = std::move(childA);
    task.childB = std::move(childB);
}

} // namespace

TEST(RegionWalk, OffersTheHeadThenRegionsAheadInTheOrderTheirRoadsAreStored)
{
    RegionWalk walk;
    walk.Start(std::make_unique<RegionTask>());
    RegionTask* first = walk.Head();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(walk.NextToCut(), first);
    first->started = true;
    // A running job's children are not known yet.
    EXPECT_EQ(walk.NextToCut(), nullptr);

    auto a = std::make_unique<RegionTask>();
    auto b = std::make_unique<RegionTask>();
    RegionTask* childA = a.get();
    RegionTask* childB = b.get();
    EndJob(*first, std::move(a), std::move(b));
    // Before the head's road is stored its children are cut ahead, the first child first.
    EXPECT_EQ(walk.NextToCut(), childA);
    childA->started = true;
    EXPECT_EQ(walk.NextToCut(), childB);

    auto aa = std::make_unique<RegionTask>();
    RegionTask* grandchild = aa.get();
    EndJob(*childA, std::move(aa), nullptr);
    // The first child's own first child comes up before the head's second child.
    EXPECT_EQ(walk.NextToCut(), grandchild);

    walk.PassHead(true);
    EXPECT_EQ(walk.Head(), childA);
    walk.PassHead(true);
    EXPECT_EQ(walk.Head(), grandchild);
    walk.PassHead(true);
    EXPECT_EQ(walk.Head(), childB);
    EXPECT_FALSE(walk.Ended());
    walk.PassHead(true);
    EXPECT_EQ(walk.Head(), nullptr);
    EXPECT_TRUE(walk.Ended());
}

TEST(RegionWalk, TheChildrenOfARegionWhoseRoadWasRefusedNeverComeUp)
{
    RegionWalk walk;
    walk.Start(std::make_unique<RegionTask>());
    RegionTask* first = walk.Head();
    EndJob(*first, std::make_unique<RegionTask>(), std::make_unique<RegionTask>());
    RegionTask* childA = first->childA.get();
    childA->started = true;   // running when its parent's road is refused: kept until it ends
    walk.PassHead(false);
    EXPECT_EQ(walk.Head(), nullptr);
    EXPECT_EQ(walk.NextToCut(), nullptr);
    EXPECT_TRUE(walk.Ended());
    childA->done = true;
}

/*
 * Checks the registry of visible objects, its entry list and the bucket grid. In the registry
 * tests, containers report keys and positions, RunFrame gathers them into entries and places those
 * on the ground, and Find looks up the result. The fakes count ground queries and can start a
 * level load, so a test can tell what a frame did and what it left out. The list and the grid are
 * also tested on their own.
 */
#include "game/gps/VisibleObjectMgr_G.h"

#include "game/gps/Sead2D.h"
#include "game/gps/VisibleObjectContainer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Entry = VisibleObjectMgr_G::VisibleEntry;

/// Reports the keys it is given at the positions given, and can start a level load.
class ReportingContainer final : public VisibleObjectContainer {
public:
    void Update(VisibleObjectMgr_G&, float) override
    {
        // Sets the state in the middle of the frame, during the update, which is the moment the
        // level load test needs.
        if (loadsLevel)
            levelStateNow = VisibleObjectMgr_G::kLevelLoading;
    }
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float) override
    {
        for (size_t i = 0; i < keys.size(); ++i) {
            // FindOrAdd returns the existing entry for a known key, so a key reported twice ends
            // with the later position.
            Entry& entry = *list.At(list.FindOrAdd(keys[i], this)).entry;
            entry.position = positions[i];
        }
    }
    const char* Name() const override { return "ReportingContainer"; }

    std::vector<uint32_t> keys;
    std::vector<Vec3f> positions;
    bool loadsLevel = false;
    // Static, so that the levelState lambda can read it without a capture. It outlasts a test, and
    // Registry's constructor therefore resets it.
    static int32_t levelStateNow;
};
int32_t ReportingContainer::levelStateNow = 0;

/// Flat detailed ground at 5 with a tilted normal; the base fractal at 100.
class FakeGround final : public VisibleObjectMgr_G::Ground {
public:
    float Height(float, float) override
    {
        ++detailed;
        return 5.0f;
    }
    Vec3f Normal(float, float) override { return {0.0f, 0.8f, 0.6f}; }
    float BaseHeight(float, float) override
    {
        ++coarse;
        return 100.0f;
    }
    int32_t detailed = 0;
    int32_t coarse = 0;
};

class Registry : public ::testing::Test {
protected:
    Registry()
    {
        ReportingContainer::levelStateNow = 0;
        visible.levelState = [] { return ReportingContainer::levelStateNow; };
        // Both containers already exist here, because default member initialisers run before the
        // constructor body. The order of adding is the order in which they are asked.
        visible.AddContainer(first);
        visible.AddContainer(second);
    }
    void Report(ReportingContainer* c, uint32_t key, Vec3f at)
    {
        c->keys.push_back(key);
        c->positions.push_back(at);
    }
    Entry* Find(uint32_t key)
    {
        const auto& list = visible.Entries();
        // Index 0 marks the end of the list, so it is never a node.
        for (uint16_t i = list.Head(); i != 0; i = list.At(i).next) {
            if (list.At(i).key == key)
                return list.At(i).entry;
        }
        return nullptr;
    }
    void Frame() { visible.RunFrame(0.016f, &ground, player); }

    VisibleObjectMgr_G visible;
    ReportingContainer* first = new ReportingContainer();
    ReportingContainer* second = new ReportingContainer();
    FakeGround ground;
    Vec3f player{0.0f, 0.0f, 0.0f};
};

} // namespace

TEST_F(Registry, EntriesLiveWhileReportedAndAKeyReportedTwiceIsOneEntry)
{
    Report(first, 0xE0000001u, {1.0f, 0.0f, 1.0f});
    Report(first, 0xE0000001u, {2.0f, 0.0f, 2.0f});
    Report(second, 0x90000002u, {3.0f, 0.0f, 3.0f});
    Frame();
    EXPECT_EQ(visible.Entries().Count(), 2);
    EXPECT_EQ(visible.Entries().At(visible.Entries().Head()).key, 0x90000002u) << "newest first";
    ASSERT_NE(Find(0xE0000001u), nullptr);
    EXPECT_FLOAT_EQ(Find(0xE0000001u)->position.x, 2.0f);
    // Both vectors are cleared together because Collect reads a position for each key.
    first->keys.clear();
    first->positions.clear();
    Frame();
    EXPECT_EQ(Find(0xE0000001u), nullptr);
    EXPECT_EQ(visible.Entries().Count(), 1);
    // Reported again, it comes back with default flags.
    Report(first, 0xE0000001u, {1.0f, 0.0f, 1.0f});
    Frame();
    ASSERT_NE(Find(0xE0000001u), nullptr);
    EXPECT_EQ(Find(0xE0000001u)->placeOnce, 1);
    EXPECT_EQ(Find(0xE0000001u)->spawned, 0);
}

TEST_F(Registry, NearEntriesTakeTheDetailedGroundAndFarOnesTheBaseField)
{
    // The two distances lie on either side of 1000 from the player at the origin, where placement
    // changes from detailed to base ground.
    Report(first, 1, {999.0f, 0.0f, 0.0f});
    Report(first, 2, {1001.0f, 0.0f, 0.0f});
    Frame();
    Entry* near = Find(1);
    Entry* far = Find(2);
    EXPECT_EQ(near->placedNear, 1);
    EXPECT_FLOAT_EQ(near->placedPosition.y, 5.0f);
    EXPECT_NEAR(near->placedRotation.x, Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, {0.0f, 0.8f, 0.6f}).x, 1e-6f);
    EXPECT_EQ(far->placedFar, 1);
    EXPECT_FLOAT_EQ(far->placedPosition.y, 100.0f);
    EXPECT_FLOAT_EQ(far->placedRotation.w, 1.0f) << "far entries stand upright";
    // Moving exactly 1.0 keeps the placement; more places the entry again.
    const int32_t detailed = ground.detailed;
    first->positions[0].x = 998.0f;
    Frame();
    EXPECT_EQ(ground.detailed, detailed);
    // The distance counts from the last placement at 999, not from the last frame: the step from
    // 998 is just 0.1, but 997.9 is 1.1 away from 999 and needs a new placement.
    first->positions[0].x = 997.9f;
    Frame();
    EXPECT_EQ(ground.detailed, detailed + 1);
}

TEST_F(Registry, TheHeightOffsetCountsOnce)
{
    Report(first, 1, {10.0f, 0.0f, 0.0f});
    Frame();
    Find(1)->heightOffset = -0.3f;
    // Clearing placedNear forces a new placement although the entry has not moved. The ground at 5
    // with the offset of -0.3 gives 4.7; adding the offset twice would give 4.4.
    Find(1)->placedNear = 0;
    Frame();
    EXPECT_FLOAT_EQ(Find(1)->placedPosition.y, 4.7f);
}

TEST_F(Registry, ALevelLoadingDuringAnUpdateSkipsTheLaterContainersAndPlacement)
{
    Report(first, 1, {10.0f, 0.0f, 0.0f});
    Report(second, 2, {20.0f, 0.0f, 0.0f});
    Frame();
    ASSERT_EQ(visible.Entries().Count(), 2);
    first->loadsLevel = true;
    // This asks for a new placement, so an unchanged count of detailed queries shows that the
    // frame placed nothing.
    Find(1)->placedNear = 0;
    const int32_t detailed = ground.detailed;
    Frame();
    EXPECT_EQ(visible.Entries().Count(), 0) << "the first container's own report is skipped too";
    EXPECT_EQ(ground.detailed, detailed);
}

TEST(VisibleEntryList, GrowsFromTwoAndRecyclesFreedNodes)
{
    VisibleObjectMgr_G::VisibleEntryList list;
    ASSERT_TRUE(list.Grow());
    EXPECT_EQ(list.Capacity(), 2);
    ASSERT_TRUE(list.Grow());
    EXPECT_EQ(list.Capacity(), 3);
    const uint16_t a = list.FindOrAdd(1, nullptr);
    const uint16_t b = list.FindOrAdd(2, nullptr);
    // Remove returns the node that followed the removed one, so a walk over the list can go on
    // from there. New nodes go in front, hence a follows b.
    EXPECT_EQ(list.Remove(b), a);
    EXPECT_EQ(list.FindOrAdd(3, nullptr), b) << "the freed node comes back first";
    EXPECT_EQ(list.Count(), 2);
}

TEST(BucketGrid, CellsAreCountedFromTheExtentAndQueriesClampToTheGrid)
{
    Sead2D grid;
    // An extent of 2800 in cells of 100 gives 28 cells and one more at the end. That is why 2850
    // still fits, in cell 28, while 2950 would need cell 29 and is refused.
    grid.Init(0.0f, 0.0f, 2800.0f, 2800.0f, 100.0f);
    EXPECT_EQ(grid.CellsX(), 29);
    EXPECT_TRUE(grid.Insert(7, 50.0f, 50.0f));
    EXPECT_TRUE(grid.Insert(8, 60.0f, 40.0f));
    EXPECT_TRUE(grid.Insert(9, 2850.0f, 2850.0f));
    EXPECT_TRUE(grid.Insert(6, -1.0f, 50.0f)) << "truncated toward zero: cell 0";
    // -150 / 100 truncates to -1, which is outside, whereas -1 / 100 truncates to 0 and was
    // accepted.
    EXPECT_FALSE(grid.Insert(10, -150.0f, 50.0f));
    EXPECT_FALSE(grid.Insert(10, 2950.0f, 50.0f));
    std::vector<int32_t> seen;
    int32_t value = 0;
    grid.BeginQuery(-5000.0f, -5000.0f, 10.0f);   // wholly outside: the corner cell still answers
    while (grid.Next(value))
        seen.push_back(value);
    // The query answers by cell and does not check the distance to each point. Within a cell the
    // newest value comes first, so 6 leads and 7 is last.
    EXPECT_EQ(seen, (std::vector<int32_t>{6, 8, 7}));
    seen.clear();
    grid.BeginQuery(1400.0f, 1400.0f, 5000.0f);
    while (grid.Next(value))
        seen.push_back(value);
    // The radius covers the whole grid, and cell 0 is visited before the far corner that holds 9.
    EXPECT_EQ(seen, (std::vector<int32_t>{6, 8, 7, 9}));
    grid.Release();
    // After Release the grid has no cells left, so a point that fitted before is refused.
    EXPECT_FALSE(grid.Insert(1, 50.0f, 50.0f));
}

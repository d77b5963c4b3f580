/*
 * Checks the operations that change stored roads: replacing, splitting, deleting, inserting,
 * moving and copying. Points of all roads sit in one common array, so an edit can shift the slots
 * of roads it was not aimed at; the tests therefore decode neighbouring roads as well as the
 * edited one. The fixture adds the harder case of roads that overlap by a slot. The smoothing test
 * works on plain arrays and needs no store.
 */
#include "worldgen/roads/SmoothPolyline.h"
#include "worldgen/roads/StockRoads.h"

#include "tests/worldgen/roads/RoadFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A size mismatch ends this helper but not the calling test, which carries on with its next check.
void ExpectPoints(const StockRoads& store, int32_t road, const std::vector<Vec2f>& expected)
{
    const std::vector<Vec2f> points = TestRoadPoints(store, road);
    ASSERT_EQ(points.size(), expected.size()) << "road " << road;
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << "road " << road << " point " << i;
        EXPECT_FLOAT_EQ(points[i].y, expected[i].y) << "road " << road << " point " << i;
    }
}

/// Three roads in a row whose neighbours share their joining point slots, as a loaded store can:
/// a (0,0)-(4,0)-(8,0), b (8,0)-(12,0)-(16,0), c (16,0)-(20,0). All boxes start at (0, 0), so a
/// shared slot reads the same for both of its roads.
class SharedPointStore : public testing::Test {
protected:
    StockRoads store;
    void SetUp() override
    {
        AddTestRoad(store, {{0, 0}, {4, 0}, {8, 0}});
        AddTestRoad(store, {{0, 0}, {12, 0}, {16, 0}});
        AddTestRoad(store, {{0, 0}, {20, 0}});
        // Point slots 0-2 a, 3-5 b, 6-7 c; b starts on a's last slot and c on b's last.
        store.Road(1).SetFirstPoint(2);
        store.Road(1).SetCount(3);
        // SetPoint takes quarter units, so 48 stands for 12. The point index counts from the first
        // slot set just above: point 1 of b is now slot 2 + 1 = 3, which held b's placeholder (0,
        // 0).
        store.SetPoint(1, 1, {48, 0});   // slot 3
        store.SetPoint(1, 2, {64, 0});   // slot 4
        store.Road(2).SetFirstPoint(4);
        store.Road(2).SetCount(2);
        // Slots 6 and 7, where c was first stored, now belong to no road but stay in the array.
        store.SetPoint(2, 1, {80, 0});   // slot 5
        ExpectPoints(store, 0, {{0, 0}, {4, 0}, {8, 0}});
        ExpectPoints(store, 1, {{8, 0}, {12, 0}, {16, 0}});
        ExpectPoints(store, 2, {{16, 0}, {20, 0}});
    }
};

} // namespace

TEST_F(SharedPointStore, NewPointsOfTheMiddleRoadLeaveItsNeighboursAlone)
{
    // Quarter units again: (32, 16) is (8, 4) and (88, 16) is (22, 4). Five points do not fit b's
    // three slots, and two of those slots are also read by a and c, so writing over them would
    // move the neighbours' ends.
    const QuarterPoint fresh[] = {{32, 16}, {40, 16}, {48, 16}, {56, 16}, {88, 16}};
    ASSERT_TRUE(store.SetRoadPoints(1, fresh, 5));
    ExpectPoints(store, 0, {{0, 0}, {4, 0}, {8, 0}});
    ExpectPoints(store, 1, {{8, 4}, {10, 4}, {12, 4}, {14, 4}, {22, 4}});
    ExpectPoints(store, 2, {{16, 0}, {20, 0}});
    // The box is worked out again from the new points and is kept in steps of two units: z = 4 is
    // stored as 2.
    EXPECT_EQ(store.Road(1).minZ, 2);
}

TEST_F(SharedPointStore, DeletingTheMiddleRoadKeepsThePointsItShared)
{
    store.DeleteRoad(1);
    ASSERT_EQ(store.GetNbItems(), 2);
    ExpectPoints(store, 0, {{0, 0}, {4, 0}, {8, 0}});
    // c moves down to index 1, and its first slot has to follow the removed one, from 4 to 3.
    ExpectPoints(store, 1, {{16, 0}, {20, 0}});
    // The fixture leaves eight slots, the two unused ones included, and 8 - 1 = 7.
    EXPECT_EQ(store.TotalPoints(), 7);   // only b's own middle point left the array
    store.DeleteRoad(5);                 // no such road: nothing happens
    EXPECT_EQ(store.GetNbItems(), 2);
}

TEST(StockRoadsEdit, SplittingGivesEachRoadItsOwnCopyOfTheSplitPoint)
{
    StockRoads store;
    const int32_t road = AddTestRoad(store, {{0, 0}, {5, 5}, {10, 0}}, 6);
    store.Road(road).SetFlags(roadflags::kNoLoop);
    const int32_t after = AddTestRoad(store, {{40, 0}, {50, 0}});
    // 0 and 2 are the road's own end points, where a split would leave one side without a segment;
    // -1 and 7 are no points of it at all.
    for (int32_t bad : {0, 2, -1, 7})
        EXPECT_EQ(store.SplitRoad(road, bad), -1) << bad;
    EXPECT_EQ(store.GetNbItems(), 2);
    EXPECT_EQ(store.TotalPoints(), 5);

    const int32_t added = store.SplitRoad(road, 1);
    ASSERT_EQ(added, 1);
    EXPECT_EQ(store.GetNbItems(), 3);
    ExpectPoints(store, road, {{0, 0}, {5, 5}});
    ExpectPoints(store, added, {{5, 5}, {10, 0}});
    // The new half is placed right behind the road it came from, so the following road moves up
    // from index 1 to 2. Indices held across a split go stale this way.
    ExpectPoints(store, after + 1, {{40, 0}, {50, 0}});
    // The split point is stored twice, once for each half: 5 + 1 = 6.
    EXPECT_EQ(store.TotalPoints(), 6);
    // The first half keeps two points, so the second begins two slots later.
    EXPECT_EQ(store.Road(added).FirstPoint(), store.Road(road).FirstPoint() + 2);
    EXPECT_EQ(store.Road(added).Type(), 6);
    EXPECT_TRUE(store.Road(added).HasFlags(roadflags::kNoLoop));
    EXPECT_EQ(store.Road(added).StartLink(), 0);
}

TEST(StockRoadsEdit, InsertingAPointPastTheCountChangesNothing)
{
    StockRoads store;
    const int32_t road = AddTestRoad(store, {{0, 0}, {10, 0}});
    const int32_t other = AddTestRoad(store, {{20, 0}, {30, 0}});
    // The index names the point after which the new one goes. It equals the count of 2 here, which
    // is already refused; writing there would run into the slots of the next road.
    EXPECT_FALSE(store.InsertPoint(road, {20, 4}, 2));
    EXPECT_FALSE(store.InsertPoint(road, {20, 4}, 5));
    ExpectPoints(store, road, {{0, 0}, {10, 0}});
    EXPECT_FALSE(store.InsertPoint(road, {-100, 0}, 0));   // outside the road's box
    ASSERT_TRUE(store.InsertPoint(road, {20, 4}, 0));
    ExpectPoints(store, road, {{0, 0}, {5, 1}, {10, 0}});
    ExpectPoints(store, other, {{20, 0}, {30, 0}});
}

TEST(StockRoadsEdit, SetPointStaysInsideTheRoadsBox)
{
    StockRoads store;
    const int32_t road = AddTestRoad(store, {{0, 0}, {10, 0}});
    EXPECT_TRUE(store.SetPoint(road, 1, {36, 2}));
    ExpectPoints(store, road, {{0, 0}, {9, 0.5f}});
    // Points are packed as offsets from the box minimum, so a z below the minimum of 0 cannot be
    // stored.
    EXPECT_FALSE(store.SetPoint(road, 1, {36, -2}));
    EXPECT_FALSE(store.SetPoint(road, 2, {36, 2}));
    ExpectPoints(store, road, {{0, 0}, {9, 0.5f}});
}

TEST(SmoothPolyline, MovesInteriorPointsBoundedAndLeavesShortLinesAlone)
{
    Vec2f three[] = {{0, 0}, {5, 8}, {10, 0}};
    SmoothPolyline(three, 3, 100.0f);
    EXPECT_FLOAT_EQ(three[1].y, 8.0f);

    Vec2f five[] = {{0, 0}, {4, 8}, {8, 0}, {12, 0}, {16, 0}};
    // An interior point aims for (previous + 2 * own + next) / 4, here (0 + 16 + 0) / 4 = 4, and
    // moves towards it by at most the given bound.
    SmoothPolyline(five, 5, 1.0f);
    EXPECT_FLOAT_EQ(five[0].x, 0.0f);
    EXPECT_FLOAT_EQ(five[4].x, 16.0f);
    EXPECT_FLOAT_EQ(five[1].y, 7.0f);   // wanted 4, moved by exactly 1
    EXPECT_FLOAT_EQ(five[2].y, 1.0f);   // from the unsmoothed neighbours: (8 + 0 + 0) / 4 = 2, capped at 1
    // Its neighbour's old height of 0 is used. Reading the new height of 1 would give (1 + 0 + 0)
    // / 4 = 0.25.
    EXPECT_FLOAT_EQ(five[3].y, 0.0f);
}

TEST(StockRoadsEdit, ACopiedRecordReadsAsTheOriginalWithRingsOfItsOwn)
{
    StockRoads from;
    AddTestRoad(from, {{0, 0}, {50, 10}}, 4);
    const int32_t road = AddTestRoad(from, {{-300, 200}, {-250, 260}, {-100, 240}}, 9);
    from.Road(road).SetFlags(roadflags::kHidden | roadflags::kHighwayNetwork);
    // Road 0 is a different road in the target store, so a link copied as it stands would join the
    // copy to a stranger.
    from.Road(road).SetStartLink(0);
    StockRoads into;
    AddTestRoad(into, {{5, 5}, {9, 9}});
    ASSERT_EQ(into.AppendRecordCopy(from, road), 1);
    const RoadRecord& copy = into.Road(1);
    const RoadRecord& original = from.Road(road);
    EXPECT_EQ(copy.Type(), 9);
    EXPECT_EQ(copy.Count(), 3);
    // The box must match exactly, because the packed points mean nothing without the minimum they
    // are measured from.
    EXPECT_TRUE(copy.minX == original.minX && copy.minZ == original.minZ && copy.maxX == original.maxX
                && copy.maxZ == original.maxZ);
    ExpectPoints(into, 1, TestRoadPoints(from, road));
    ExpectPoints(into, 0, {{5, 5}, {9, 9}});
    EXPECT_TRUE(copy.HasFlags(roadflags::kHidden));
    EXPECT_TRUE(copy.HasFlags(roadflags::kHighwayNetwork));
    // Both links name the copy itself, which makes each of its ends a ring of one until the store
    // is linked.
    EXPECT_EQ(copy.StartLink(), 1);
    EXPECT_EQ(copy.EndLink(), 1);
    EXPECT_EQ(into.AppendRecordCopy(from, 2), -1);
    EXPECT_EQ(into.GetNbItems(), 2);
}

TEST(StockRoadsEdit, CopiesOfARunOfRecordsGoInWholeOrNotAtAll)
{
    StockRoads from;
    AddTestRoad(from, {{0, 0}, {50, 10}}, 4);
    AddTestRoad(from, {{50, 10}, {80, 40}, {120, 40}}, 6);
    AddTestRoad(from, {{120, 40}, {160, 90}}, 6);
    StockRoads into;
    AddTestRoad(into, {{5, 5}, {9, 9}});
    ASSERT_EQ(into.AppendRecordCopies(from, 1, 2), 1);
    ASSERT_EQ(into.GetNbItems(), 3);
    ExpectPoints(into, 1, TestRoadPoints(from, 1));
    ExpectPoints(into, 2, TestRoadPoints(from, 2));
    // A run reaching past the last record adds nothing, not even the records before it.
    EXPECT_EQ(into.AppendRecordCopies(from, 1, 3), -1);
    EXPECT_EQ(into.GetNbItems(), 3);
    // The refused run must not leave stray points behind either.
    EXPECT_EQ(into.TotalPoints(), 2 + 3 + 2);
}

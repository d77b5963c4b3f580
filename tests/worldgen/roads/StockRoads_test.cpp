/*
 * Checks how the road store keeps its data: points packed against the minimum of their road's box,
 * and rings that tie together the road ends lying on one point. Before FinishTestStore an end is a
 * ring of its own; afterwards the ring can be walked from any of its entries. The highway mark is
 * spread over these rings during linking. Editing does not relink, so links can go stale, and the
 * walk has to end cleanly on them.
 */
#include "worldgen/roads/StockRoads.h"

#include "tests/worldgen/roads/RoadFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<int32_t> RingOf(const StockRoads& store, int32_t road, int32_t end)
{
    int32_t out[StockRoads::kMaxRingEnds];
    // The list starts with the road that was asked about, so the same ring reads differently from
    // each entry.
    const int32_t n = store.ListRing(road, end, out, StockRoads::kMaxRingEnds);
    return std::vector<int32_t>(out, out + n);
}

} // namespace

TEST(StockRoadsPoints, PacksAgainstTheBoxMinimumAndDecodesBack)
{
    StockRoads store;
    const int32_t road = AddTestRoad(store, {{21.5f, -5.0f}, {30.0f, 0.0f}});
    const RoadRecord& r = store.Road(road);
    // Box minimums are in steps of two units and round down: 21.5 / 2 = 10.75 gives 10, and -5 / 2
    // = -2.5 gives -3. Rounding down keeps the packed offsets from going negative.
    EXPECT_EQ(r.minX, 10);
    EXPECT_EQ(r.minZ, -3);
    const std::vector<uint8_t>& bytes = store.PackedPoints();
    // A point takes three bytes, two offsets of 12 bits each.
    ASSERT_EQ(bytes.size(), 6u);
    // In quarter units the point is (86, -20) and the box minimum (80, -24), so the offsets are 6
    // and 4. Written as 12-bit values, 006 and 004, they fill the bytes 00, 60 and 04.
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x60);
    EXPECT_EQ(bytes[2], 0x04);
    EXPECT_EQ(store.GetQuarterPoint(road, 0), (QuarterPoint{86, -20}));
    EXPECT_FLOAT_EQ(store.GetPoint(road, 0).x, 21.5f);
    EXPECT_FLOAT_EQ(store.GetPoint(road, 0).y, -5.0f);
    EXPECT_FLOAT_EQ(store.GetPoint(road, 1).x, 30.0f);
}

TEST(StockRoadsPoints, RepeatedPointsAreDroppedAndOnePointMakesARoad)
{
    StockRoads store;
    const std::vector<Vec2f> five = {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 5}};
    int32_t count = 5;
    const int32_t road = store.AddRoad(five.data(), count, 3);
    // The count is also an output: it comes back as the number of points kept, so a caller must
    // not go on using its own.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(store.Road(road).Count(), 4);
    EXPECT_EQ(store.TotalPoints(), 4);
    // With the repeat gone, index 2 is (10, 0), which was index 3 in the input.
    EXPECT_FLOAT_EQ(store.GetPoint(road, 2).x, 10.0f);

    const int32_t single = AddTestRoad(store, {{7.25f, -3.5f}});
    EXPECT_EQ(store.Road(single).Count(), 1);
    // Both ends of a one-point road are the same point.
    EXPECT_FLOAT_EQ(store.GetEndPoint(single, 0).x, store.GetEndPoint(single, 1).x);
    EXPECT_FLOAT_EQ(store.GetEndPoint(single, 1).y, -3.5f);
    // Quarter units round to the nearest, halves upward on both sides of zero.
    EXPECT_EQ(ToQuarterUnits(0.125f), 1);
    EXPECT_EQ(ToQuarterUnits(-0.125f), 0);
    EXPECT_EQ(ToQuarterUnits(-0.13f), -1);
    // -0.375 is -1.5 quarter units and goes up to -1, unlike the hub quantizer, which rounds
    // halves away from zero.
    EXPECT_EQ(ToQuarterUnits(-0.375f), -1);
}

TEST(StockRoadsPoints, RoadsThatCannotBeStoredAreRefused)
{
    StockRoads store;
    AddTestRoad(store, {{0, 0}, {1, 1}});
    std::vector<Vec2f> tooMany(4096);
    for (size_t i = 0; i < tooMany.size(); ++i)
        tooMany[i] = {static_cast<float>(i) * 0.25f, 0.0f};
    // 1024 units are 4096 quarter units, one more than a 12-bit offset can hold.
    const std::vector<Vec2f> tooWide = {{0, 0}, {1024.0f, 0}};
    // The road itself is short, but 70000 / 2 = 35000 does not fit a 16-bit box corner.
    const std::vector<Vec2f> tooFar = {{70000.0f, 0}, {70001.0f, 0}};
    const std::vector<Vec2f> notFinite = {{0, 0}, {std::nanf(""), 0}};
    const std::vector<Vec2f>* refused[] = {&tooMany, &tooWide, &tooFar, &notFinite};
    for (const std::vector<Vec2f>* bad : refused) {
        int32_t count = static_cast<int32_t>(bad->size());
        EXPECT_EQ(store.AddRoad(bad->data(), count, 1), -1);
    }
    int32_t none = 0;
    EXPECT_EQ(store.AddRoad(tooWide.data(), none, 1), -1);
    EXPECT_EQ(store.GetNbItems(), 1);
    // A refused road must leave neither a record nor points behind.
    EXPECT_EQ(store.TotalPoints(), 2);
    // The widest spread that fits: 4095 quarter units from the box minimum.
    const std::vector<Vec2f> widest = {{0, 0}, {1023.75f, 1023.75f}};
    int32_t count = 2;
    EXPECT_GE(store.AddRoad(widest.data(), count, 1), 0);
    EXPECT_FLOAT_EQ(store.GetPoint(1, 1).x, 1023.75f);
}

TEST(StockRoadsRings, CoincidingEndsShareARingAndNearOnesDoNot)
{
    StockRoads store;
    const int32_t a = AddTestRoad(store, {{0, 0}, {10, 0}});
    EXPECT_EQ(RingOf(store, a, 0), std::vector<int32_t>{a});   // a ring of one before linking
    EXPECT_EQ(RingOf(store, a, 1), std::vector<int32_t>{a});
    const int32_t b = AddTestRoad(store, {{10, 0}, {20, 0}});
    // A quarter unit is the smallest distance that can be stored, and it is already enough to keep
    // two ends apart.
    const int32_t c = AddTestRoad(store, {{20.25f, 0}, {30, 0}});
    FinishTestStore(store);
    EXPECT_EQ(RingOf(store, a, 1), (std::vector<int32_t>{a, b}));
    EXPECT_EQ(RingOf(store, b, 0), (std::vector<int32_t>{b, a}));
    EXPECT_EQ(RingOf(store, b, 1), std::vector<int32_t>{b});
    EXPECT_EQ(RingOf(store, c, 0), std::vector<int32_t>{c});
    EXPECT_TRUE(store.IsJoinedAtEnd(b, a));
    EXPECT_FALSE(store.IsJoinedAtEnd(c, b));
}

TEST(StockRoadsRings, ThreeRoadsAtAPointListTheSameRingFromEach)
{
    StockRoads store;
    const int32_t a = AddTestRoad(store, {{0, 0}, {10, 0}});
    const int32_t b = AddTestRoad(store, {{10, 0}, {10, 10}});
    // This road runs towards the junction, so it joins with end 1 while b joins with end 0.
    const int32_t c = AddTestRoad(store, {{20, 0}, {10, 0}});
    FinishTestStore(store);
    const std::vector<int32_t> fromA = RingOf(store, a, 1);
    ASSERT_EQ(fromA.size(), 3u);
    // The same cycle seen from each entry: a rotation of the list from a.
    const std::pair<int32_t, int32_t> entries[] = {{b, 0}, {c, 1}};
    for (const auto& [road, end] : entries) {
        std::vector<int32_t> ring = RingOf(store, road, end);
        ASSERT_EQ(ring.size(), 3u);
        // Turning the list until a comes first makes it comparable; a different order after that
        // would mean that the ring is not one cycle.
        std::rotate(ring.begin(), std::find(ring.begin(), ring.end(), a), ring.end());
        EXPECT_EQ(ring, fromA);
    }
    int32_t roads[StockRoads::kMaxRingEnds];
    int32_t ends[StockRoads::kMaxRingEnds];
    ASSERT_EQ(store.ListRingEnds(b, 0, roads, ends), 3);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(ends[k], roads[k] == b ? 0 : 1);
}

TEST(StockRoadsRings, AClosedRoadIsALoopWithBothEndsInOneRing)
{
    StockRoads store;
    const int32_t loop = AddTestRoad(store, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    const int32_t open = AddTestRoad(store, {{50, 0}, {60, 0}});
    FinishTestStore(store);
    EXPECT_TRUE(store.IsClosedLoop(loop));
    EXPECT_FALSE(store.IsClosedLoop(open));
    int32_t roads[StockRoads::kMaxRingEnds];
    int32_t ends[StockRoads::kMaxRingEnds];
    // Entries are ends and not roads, so a road that closes on itself appears twice in its own
    // ring.
    ASSERT_EQ(store.ListRingEnds(loop, 0, roads, ends), 2);
    EXPECT_EQ(roads[1], loop);
    EXPECT_EQ(ends[1], 1);
}

TEST(StockRoadsRings, TheHighwayMarkSpreadsThroughEveryConnectedRoad)
{
    StockRoads store;
    const int32_t far = AddTestRoad(store, {{-50, 0}, {-40, 0}}, 3);            // not connected
    const int32_t highway = AddTestRoad(store, {{0, 0}, {10, 0}}, kRoadTypeHighway);
    const int32_t next = AddTestRoad(store, {{10, 0}, {20, 0}}, 2);
    // Drawn against the direction of the others, so the mark has to enter at end 1 and leave at
    // end 0 to reach the road beyond.
    const int32_t further = AddTestRoad(store, {{30, 5}, {20, 0}}, 7);
    const int32_t beyond = AddTestRoad(store, {{30, 5}, {40, 5}, {40, 20}}, 9);
    const int32_t lone = AddTestRoad(store, {{100, 0}, {110, 0}}, kRoadTypeHighway);
    FinishTestStore(store);
    for (int32_t road : {highway, next, further, beyond})
        EXPECT_TRUE(store.Road(road).HasFlags(roadflags::kHighwayNetwork)) << road;
    // The lone highway shows that the type alone does not give the mark; another road has to be
    // connected.
    for (int32_t road : {far, lone})
        EXPECT_FALSE(store.Road(road).HasFlags(roadflags::kHighwayNetwork)) << road;
    // A second linking gives the same marks.
    store.LinkJunctions();
    EXPECT_TRUE(store.Road(beyond).HasFlags(roadflags::kHighwayNetwork));
    EXPECT_FALSE(store.Road(far).HasFlags(roadflags::kHighwayNetwork));
}

TEST(StockRoadsRings, StaleLinksAfterAnEditEndTheWalk)
{
    StockRoads store;
    const int32_t a = AddTestRoad(store, {{0, 0}, {10, 0}});
    AddTestRoad(store, {{10, 0}, {20, 0}});
    FinishTestStore(store);
    store.DeleteRoad(1);   // a's end link still names road 1, which no longer exists
    // The walk stops at a link to a record that is gone and reports the end as unconnected.
    EXPECT_EQ(RingOf(store, a, 1), std::vector<int32_t>{a});
    EXPECT_FALSE(store.IsJoinedAtEnd(1, a));
}

TEST(StockRoadsPoints, ReadingHelpersWalkThePolyline)
{
    StockRoads store;
    const int32_t road = AddTestRoad(store, {{0, 0}, {3, 4}, {3, 10}});
    // The arguments are the number of points and the first point: 5 + 6 = 11 for all three, 6 for
    // the two from point 1 on.
    EXPECT_FLOAT_EQ(store.GetPolylineLength(road, 3, 0), 11.0f);
    EXPECT_FLOAT_EQ(store.GetPolylineLength(road, 2, 1), 6.0f);
    EXPECT_FLOAT_EQ(store.GetSegmentLength(road, 0, 1), 5.0f);
    // The direction points from the end into the road: (3, 4) / 5 gives x = 0.6 here, and from (3,
    // 10) back to (3, 4) gives y = -1 at the other end.
    EXPECT_FLOAT_EQ(store.GetEndDirection(road, 0).x, 0.6f);
    EXPECT_FLOAT_EQ(store.GetEndDirection(road, 1).y, -1.0f);
    Vec2f reversed[2];
    // Two points from index 1 on, written last one first.
    store.DecodeRoadPolyline(road, 1, 2, true, reversed);
    EXPECT_FLOAT_EQ(reversed[0].y, 10.0f);
    EXPECT_FLOAT_EQ(reversed[1].y, 4.0f);
}

TEST(StockRoadsPoints, RecordsAreFilledByIndexAsALoaderDoes)
{
    StockRoads store;
    EXPECT_EQ(store.AppendRecord(), 0);
    EXPECT_EQ(store.AppendRecord(), 1);
    const QuarterPoint points[] = {{0, 0}, {40, 0}};
    int32_t count = 2;
    // Records may be filled in any order. Slots are given out in the order of filling, so record 1
    // gets slots 0 and 1 and record 0 gets slot 2.
    EXPECT_EQ(store.AddRoadRecord(1, 9, points, count), 1);
    count = 1;
    // Quarter units: the one point taken is (40, 0), which is x = 10.
    EXPECT_EQ(store.AddRoadRecord(0, 4, points + 1, count), 0);
    count = 2;
    EXPECT_EQ(store.AddRoadRecord(2, 4, points, count), -1);   // no such record
    EXPECT_EQ(store.Road(1).Type(), 9);
    EXPECT_EQ(store.Road(1).FirstPoint(), 0);
    EXPECT_EQ(store.Road(0).FirstPoint(), 2);
    EXPECT_FLOAT_EQ(store.GetPoint(0, 0).x, 10.0f);
    // Inserting an empty record moves the later ones up, so the road of type 9 goes from index 1
    // to 2.
    store.InsertRecord(1);
    EXPECT_EQ(store.GetNbItems(), 3);
    EXPECT_EQ(store.Road(2).Type(), 9);
    store.Clear();
    EXPECT_EQ(store.GetNbItems(), 0);
    EXPECT_EQ(store.TotalPoints(), 0);
}

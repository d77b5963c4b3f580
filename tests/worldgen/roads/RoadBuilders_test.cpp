/*
 * Builds roads from search to stored records and checks where they end, what they return and what
 * stays in the store. A builder bound to a store searches over its marks and a terrain function,
 * shapes the path and adds it as one or more consecutive records. The functions return the index
 * of the first new record, or -1 with nothing added. Marks and work buffers live in the builder
 * and carry over from one build to the next, so several tests set or clear them between calls.
 */
#include "worldgen/roads/RoadBuilders.h"

#include "tests/worldgen/roads/RoadFixtures.h"
#include "tests/worldgen/roads/RoadSearchFixtures.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/RoadPieces.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture, so record indices start at 0. The builder is bound to the store by
// raw pointer; being declared after it, it is destroyed first.
class RoadBuildersTest : public ::testing::Test {
protected:
    std::unique_ptr<StockRoads> store = std::make_unique<StockRoads>();
    std::unique_ptr<BuilderRoads> builder = QuietBuilder();
    TestRoadTerrain terrain;

    void SetUp() override { builder->Bind(store.get(), nullptr); }
};

} // namespace

TEST_F(RoadBuildersTest, BuildsARoadBetweenTwoPointsOnFlatGround)
{
    // The two -1 arguments leave the directions at both ends free; the highway test passes 2 and 2
    // to fix them.
    const int32_t road = BuildRoadBetweenPoints(*builder, 11, terrain.Function(), &EdgeCostRoute, -1, -1, 36.0f, 96.0f,
                                                636.0f, 396.0f);
    ASSERT_EQ(road, 0);
    EXPECT_EQ(store->Road(road).Type(), 11);
    const std::vector<Vec2f> points = TestRoadPoints(*store, road);
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.front().x, 36.0f);
    EXPECT_EQ(points.front().y, 96.0f);
    EXPECT_EQ(points.back().x, 636.0f);
    EXPECT_EQ(points.back().y, 396.0f);
    for (const Vec2f& p : points) {
        // Points are stored on a grid of 2 units. The end points match exactly above because 36,
        // 96, 636 and 396 are even.
        EXPECT_EQ(std::fmod(p.x, 2.0f), 0.0f);
        EXPECT_EQ(std::fmod(p.y, 2.0f), 0.0f);
    }
    // No path within one cell, and nothing added.
    EXPECT_EQ(BuildRoadBetweenPoints(*builder, 11, terrain.Function(), &EdgeCostRoute, -1, -1, 5.0f, 5.0f, 20.0f, 5.0f), -1);
    EXPECT_EQ(store->GetNbItems(), 1);
}

TEST_F(RoadBuildersTest, ARoadDoesNotDependOnWhatTheRoadsBeforeItLeftInTheWorkBuffers)
{
    // A long winding road first fills the builder's buffers far past a short road's points.
    builder->MarkLine(BuilderRoads::MARK_BLOCKED, 20, -10, 20, 30, 0);
    ASSERT_GE(BuildRoadBetweenPoints(*builder, 11, terrain.Function(), &EdgeCostRoute, -1, -1, 0.0f, 0.0f, 1500.0f,
                                     150.0f), 0);
    // Marks outlast a build. They are cleared so that the only difference from the fresh builder
    // below is what the long road left in the buffers.
    builder->ClearMarks();
    const int32_t road = BuildRoadBetweenPoints(*builder, 5, terrain.Function(), &EdgeCostPath, -1, -1, 36.0f, 96.0f,
                                                336.0f, 246.0f);
    ASSERT_GE(road, 0);

    auto freshStore = std::make_unique<StockRoads>();
    auto fresh = QuietBuilder();
    fresh->Bind(freshStore.get(), nullptr);
    // The same request on a new builder and store gives the reference; the two roads must then
    // match point for point, with no tolerance.
    ASSERT_EQ(BuildRoadBetweenPoints(*fresh, 5, terrain.Function(), &EdgeCostPath, -1, -1, 36.0f, 96.0f, 336.0f, 246.0f), 0);
    const std::vector<Vec2f> reused = TestRoadPoints(*store, road);
    const std::vector<Vec2f> alone = TestRoadPoints(*freshStore, 0);
    ASSERT_EQ(reused.size(), alone.size());
    for (size_t k = 0; k < alone.size(); ++k) {
        EXPECT_EQ(reused[k].x, alone[k].x);
        EXPECT_EQ(reused[k].y, alone[k].y);
    }
}

TEST_F(RoadBuildersTest, BuildsAHighwayWithFixedEndDirections)
{
    const int32_t road = BuildRoadBetweenPoints(*builder, 18, terrain.Function(), &EdgeCostHighway, 2, 2, 0.0f, 0.0f,
                                                900.0f, 0.0f);
    ASSERT_GE(road, 0);
    const std::vector<Vec2f> points = TestRoadPoints(*store, road);
    EXPECT_EQ(points.front().x, 0.0f);
    EXPECT_EQ(points.back().x, 900.0f);
}

TEST_F(RoadBuildersTest, BuildsThroughPointsAndFailsWithAFailedLeg)
{
    const Vec2f through[] = {{0.0f, 0.0f}, {300.0f, 0.0f}, {300.0f, 300.0f}};
    const int32_t road = BuildRoadThroughPoints(*builder, through, 3, 5, terrain.Function(), &EdgeCostPath);
    ASSERT_GE(road, 0);
    const std::vector<Vec2f> points = TestRoadPoints(*store, road);
    EXPECT_EQ(points.back().x, 300.0f);
    EXPECT_EQ(points.back().y, 300.0f);

    // The last point walled in, and the search closed in a box so that it ends.
    builder->MarkSquare(BuilderRoads::MARK_BLOCKED, 10, 10, 1);
    builder->BlockCorridor(300.0f, 300.0f, 300.0f, 0.0f, 0.0f, 300.0f, 300.0f);
    EXPECT_EQ(BuildRoadThroughPoints(*builder, through, 3, 5, terrain.Function(), &EdgeCostPath), -1);
    // One failed leg fails the whole road, and the count stays at 1, so no part of it was stored.
    EXPECT_EQ(store->GetNbItems(), 1);
}

TEST_F(RoadBuildersTest, ConnectingTwoPointsOfOneStraightRoadAddsNothing)
{
    std::vector<Vec2f> line;
    for (int k = 0; k <= 20; ++k)
        line.push_back({30.0f * float(k), 0.0f});
    AddTestRoad(*store, line, 11);
    FinishTestStore(*store);
    int32_t pointA = 2;
    int32_t pointB = 15;
    // The points lie at x = 60 and x = 450 on the same straight road, so a connection would only
    // run along it; that gives -1, and both point indices keep their values.
    EXPECT_EQ(ConnectRoads(*builder, 0, pointA, 0, pointB, 11, terrain.Function(), &EdgeCostRoute), -1);
    EXPECT_EQ(store->GetNbItems(), 1);

    EXPECT_EQ(pointA, 2);
    EXPECT_EQ(pointB, 15);
}

TEST_F(RoadBuildersTest, ConnectsRoadsAndPointsWhereTheyMeet)
{
    AddTestRoad(*store, {{0.0f, 0.0f}, {0.0f, 300.0f}, {0.0f, 600.0f}}, 11);
    AddTestRoad(*store, {{600.0f, 0.0f}, {600.0f, 300.0f}, {600.0f, 600.0f}}, 11);
    FinishTestStore(*store);
    int32_t pointA = 1;
    int32_t pointB = 1;
    // The point indices are passed as variables because the call may change them. Here both meet
    // the roads at z = 300, their middle points, so they stay 1.
    const int32_t road = ConnectRoads(*builder, 0, pointA, 1, pointB, 12, terrain.Function(), &EdgeCostRoute);
    ASSERT_EQ(road, 2);
    EXPECT_EQ(pointA, 1);
    EXPECT_EQ(pointB, 1);
    const std::vector<Vec2f> points = TestRoadPoints(*store, road);
    EXPECT_EQ(points.front().x, 0.0f);
    EXPECT_EQ(points.front().y, 300.0f);
    EXPECT_EQ(points.back().x, 600.0f);
    EXPECT_EQ(points.back().y, 300.0f);

    int32_t point = 2;
    // The spur runs from the free point to the road, so its first point is (300, 900) and its last
    // is road 0's point 2 at (0, 600).
    const int32_t spur = ConnectPointToRoad(*builder, 300.0f, 900.0f, 0, point, 5, terrain.Function(), &EdgeCostPath);
    ASSERT_EQ(spur, 3);
    EXPECT_EQ(point, 2);
    const std::vector<Vec2f> spurPoints = TestRoadPoints(*store, spur);
    EXPECT_EQ(spurPoints.front().x, 300.0f);
    EXPECT_EQ(spurPoints.back().x, 0.0f);
    EXPECT_EQ(spurPoints.back().y, 600.0f);
}

TEST_F(RoadBuildersTest, ARoadOfSeveralRecordsIsMetOnAnyOfThem)
{
    // Two roads 6000 units long, each stored as several records, 600 units apart.
    std::vector<Vec2f> south;
    std::vector<Vec2f> north;
    for (int k = 0; k <= 60; ++k) {
        south.push_back({100.0f * float(k), 0.0f});
        north.push_back({100.0f * float(k), 600.0f});
    }
    // Pieces are cut every 1000 units, so 6000 units give six records: 0 to 5 for the south road
    // and 6 to 11 for the north one.
    const int32_t a = AddRoadInPieces(*store, south.data(), 61, 11);
    const int32_t aLast = store->GetNbItems() - 1;
    const int32_t b = AddRoadInPieces(*store, north.data(), 61, 11);
    const int32_t bLast = store->GetNbItems() - 1;
    ASSERT_GT(aLast, a + 2);
    FinishTestStore(*store);

    // A path crossing the south road at x = 4500, far from its first record: found there, the
    // road point counted over the whole road.
    const Vec2f path[] = {{4500.0f, 300.0f}, {4500.0f, 100.0f}, {4500.0f, -100.0f}};
    int32_t roadPoint = -1;
    Vec2f at;
    // The path crosses z = 0 between its points 1 and 2, and the result is the later of the two.
    EXPECT_EQ(TrimToRoad(0, 2, {a, aLast}, *builder, path, roadPoint, at), 2);
    // Points shared by neighbouring records count once: x = 4500 is point 5 of the fifth record,
    // and 4 x 10 + 5 = 45.
    EXPECT_EQ(roadPoint, 45);
    EXPECT_EQ(at.x, 4500.0f);
    EXPECT_EQ(at.y, 0.0f);
    // The first record alone lies too far from the path.
    EXPECT_EQ(TrimToRoad(0, 2, {a, a}, *builder, path, roadPoint, at), -1);

    int32_t pointA = 45;
    int32_t pointB = 45;
    const int32_t road =
        ConnectRoadSpans(*builder, {a, aLast}, pointA, {b, bLast}, pointB, 12, terrain.Function(), &EdgeCostRoute);
    ASSERT_GE(road, 0);
    EXPECT_EQ(pointA, 45);
    EXPECT_EQ(pointB, 45);
    const std::vector<Vec2f> points = TestRoadPoints(*store, road);
    EXPECT_EQ(points.front().x, 4500.0f);
    EXPECT_EQ(points.front().y, 0.0f);
    EXPECT_EQ(points.back().x, 4500.0f);
    EXPECT_EQ(points.back().y, 600.0f);
    // A point past the road's last one connects nothing.
    pointA = 61;
    EXPECT_EQ(ConnectRoadSpans(*builder, {a, aLast}, pointA, {b, bLast}, pointB, 12, terrain.Function(), &EdgeCostRoute),
              -1);
}

TEST_F(RoadBuildersTest, StoresAShapedRoadLongerThanARecordHoldsAsConsecutiveRecords)
{
    // A tight zigzag whose every corner is rounded: far more than 4095 points once shaped. Neutral
    // marks leave the search alone but keep the relaxation from straightening it.
    std::vector<Vec2f> zigzag;
    for (int k = 0; k <= 1400; ++k)
        zigzag.push_back({-42000.0f + 60.0f * float(k), (k % 2) * 60.0f});
    // The zigzag covers cells -1400 to 1400 (42000 / 30), so the marked line reaches two cells
    // past each end.
    builder->MarkLine(BuilderRoads::MARK_NEUTRAL, -1402, 1, 1402, 1, 2);
    EXPECT_EQ(BuildRoadThroughPoints(*builder, zigzag.data(), int32_t(zigzag.size()), 5, terrain.Function(),
                                     &EdgeCostHidden), 0);
    int32_t points = 0;
    for (int32_t road = 0; road < store->GetNbItems(); ++road) {
        EXPECT_LE(store->Road(road).Count(), 4095);
        if (road > 0) {
            // Consecutive records repeat the point where they join; a gap here would break the
            // road in two.
            EXPECT_EQ(store->GetEndPoint(road - 1, 1).x, store->GetEndPoint(road, 0).x);
        }
        // Leaving out one point per record counts each joint once, so the sum is the road's number
        // of segments. More than 4095 cannot fit in a single record.
        points += store->Road(road).Count() - 1;
    }
    EXPECT_GT(points, 4095);
    EXPECT_EQ(store->GetEndPoint(store->GetNbItems() - 1, 1).x, zigzag.back().x);
}

TEST(RoadPieces, StoresAWideRoadAsPiecesJoinedEndToEnd)
{
    auto store = std::make_unique<StockRoads>();
    std::vector<Vec2f> line;
    for (int k = 0; k <= 50; ++k)
        line.push_back({100.0f * float(k), 0.0f});
    EXPECT_EQ(AddRoadInPieces(*store, line.data(), int32_t(line.size()), 11), 0);
    ASSERT_EQ(store->GetNbItems(), 5);   // 10 segments (1000 units) per piece
    for (int32_t road = 1; road < store->GetNbItems(); ++road) {
        const Vec2f joint = store->GetEndPoint(road - 1, 1);
        EXPECT_EQ(joint.x, store->GetEndPoint(road, 0).x);
        EXPECT_EQ(store->Road(road).Type(), 11);
    }
    EXPECT_EQ(store->GetEndPoint(4, 1).x, 5000.0f);

    // A segment wider than a record packs is cut by points on it, so the road still goes in whole.
    const Vec2f longSegment[] = {{0.0f, 0.0f}, {100.0f, 0.0f}, {1200.0f, 0.0f}};
    // The result is the index of the first new piece, which equals the number of records before
    // the call: 5 here and 7 for the last road.
    EXPECT_EQ(AddRoadInPieces(*store, longSegment, 3, 11), 5);
    // The 1100-unit segment is too wide for one record, so a cut point on it lets the 1200-unit
    // road fit in two.
    ASSERT_EQ(store->GetNbItems(), 7);
    EXPECT_EQ(store->GetEndPoint(5, 0).x, 0.0f);
    EXPECT_EQ(store->GetEndPoint(5, 1).x, store->GetEndPoint(6, 0).x);
    EXPECT_EQ(store->GetEndPoint(6, 1).x, 1200.0f);
    const Vec2f narrow[] = {{0.0f, 0.0f}, {1000.0f, 0.0f}};
    EXPECT_EQ(AddRoadInPieces(*store, narrow, 2, 11), 7);
}

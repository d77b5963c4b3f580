/*
 * Lays out a few roads with coordinates that can be worked out by hand and compares the store's
 * spatial queries with the results. Searches by position need FinishTestStore after the last road
 * is added; queries that name a road by index run without it. Nearest-road and ray queries return
 * a squared distance, or -1 when nothing is in reach, and describe the place through output
 * arguments. Several tests also check that a search leaves no mark on the roads.
 */
#include "worldgen/roads/StockRoads.h"

#include "tests/worldgen/roads/RoadFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(StockRoadsNearest, FindsTheNearestPointOfTheNearestRoad)
{
    StockRoads store;
    AddTestRoad(store, {{0, 0}, {100, 0}});
    const int32_t bent = AddTestRoad(store, {{0, 20}, {50, 20}, {50, 60}});
    FinishTestStore(store);
    RoadPosition at;
    // The distance is squared: the point is 4 away from z = 20, so 16. The reach is passed as a
    // plain length.
    EXPECT_FLOAT_EQ(store.FindNearestRoad({45, 24}, at, 10.0f), 16.0f);
    EXPECT_EQ(at.road, bent);
    EXPECT_EQ(at.segment, 0);
    EXPECT_FLOAT_EQ(at.point.x, 45.0f);
    EXPECT_FLOAT_EQ(at.point.y, 20.0f);
    EXPECT_FLOAT_EQ(store.FindNearestRoad({53, 40}, at, 10.0f), 9.0f);
    EXPECT_EQ(at.segment, 1);
    EXPECT_EQ(store.FindNearestRoad({200, 200}, at, 10.0f), -1.0f);
    // A miss overwrites the earlier answer with -1, so a caller that reuses the position cannot
    // mistake the old road for a new one.
    EXPECT_EQ(at.road, -1);
    EXPECT_EQ(at.segment, -1);
    EXPECT_TRUE(NoRoadMarked(store));
}

TEST(StockRoadsNearest, APointExactlyBetweenTwoRoadsGetsTheFirstMetInTheCellWalk)
{
    StockRoads store;
    const int32_t upper = AddTestRoad(store, {{0, 10}, {100, 10}});
    const int32_t lower = AddTestRoad(store, {{0, 0}, {100, 0}});
    AddTestRoad(store, {{-200, -200}, {-190, -200}});   // spreads the grid so the two lie in different rows
    AddTestRoad(store, {{200, 200}, {210, 200}});
    FinishTestStore(store);
    RoadPosition at;
    // Both roads are 5 away, which gives 25 for either, so the order of the search settles the
    // tie.
    EXPECT_FLOAT_EQ(store.FindNearestRoad({50, 5}, at, 20.0f), 25.0f);
    EXPECT_EQ(at.road, lower);   // its row comes first, though upper has the lower index
    EXPECT_NE(at.road, upper);
}

TEST(StockRoadsNearest, TypeFiltersGulchesAndHiddenRoads)
{
    StockRoads store;
    const uint8_t types[] = {12, 11, 9, 8};
    std::vector<int32_t> roads;
    for (int32_t k = 0; k < 4; ++k)
        roads.push_back(AddTestRoad(store, {{100.0f * k, 0}, {100.0f * k + 50, 0}}, types[k]));
    const int32_t other = AddTestRoad(store, {{0, 5}, {400, 5}}, 7);
    const int32_t gulch = AddTestRoad(store, {{0, 100}, {100, 100}}, kRoadTypeGulch);
    const int32_t hidden = AddTestRoad(store, {{0, 200}, {100, 200}}, 8);
    store.Road(hidden).SetFlags(roadflags::kHidden);
    FinishTestStore(store);
    RoadPosition at;
    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        // The type 7 road is 1 away and the listed type 4 away, so the filter and not the distance
        // decides: 4 * 4 = 16.
        EXPECT_FLOAT_EQ(store.FindNearestRoad({100.0f * k + 20, 4}, at, 20.0f, 4, types), 16.0f);
        EXPECT_EQ(at.road, roads[static_cast<size_t>(k)]);
        store.FindNearestRoad({100.0f * k + 20, 4}, at, 20.0f);
        EXPECT_EQ(at.road, other);
    }
    // Standing on the gulch, a road 20 units off is still the answer, and the gulch alone is none.
    EXPECT_FLOAT_EQ(store.FindNearestRoad({50, 100}, at, 30.0f), -1.0f);
    AddTestRoad(store, {{0, 120}, {100, 120}}, 4);
    // The store is finished again because a road was added after the first time.
    FinishTestStore(store);
    EXPECT_FLOAT_EQ(store.FindNearestRoad({50, 100}, at, 30.0f), 400.0f);
    EXPECT_NE(at.road, gulch);
    // The point lies on the hidden road itself, and still nothing is found.
    EXPECT_EQ(store.FindNearestRoad({50, 200}, at, 10.0f), -1.0f);
    EXPECT_TRUE(NoRoadMarked(store));
}

TEST(StockRoadsNearest, ARoadOverManyCellsIsTestedOnceAndLeavesNoMark)
{
    StockRoads store;
    const int32_t longRoad = AddTestRoad(store, {{-500, 0}, {500, 0}, {500, 500}});
    AddTestRoad(store, {{-500, 500}, {-400, 500}});
    FinishTestStore(store);
    RoadPosition at;
    // The rounds repeat the same queries because a mark left by one of them would make the next
    // skip the road.
    for (int32_t round = 0; round < 3; ++round) {
        EXPECT_FLOAT_EQ(store.FindNearestRoad({0, 30}, at, 100.0f), 900.0f);
        EXPECT_EQ(at.road, longRoad);
        int32_t inside[4];
        // Both roads fit in the box. The long one covers many cells but must be listed once, or
        // the count would exceed 2.
        EXPECT_EQ(store.RoadsInsideBox({-600, -600}, {600, 600}, inside, 4), 2);
    }
    EXPECT_TRUE(NoRoadMarked(store));
}

TEST(StockRoadsNearest, DistanceToRoadAndNearestPointIndex)
{
    StockRoads store;
    const int32_t road = AddTestRoad(store, {{0, 0}, {10, 0}, {20, 0}});
    const int32_t dot = AddTestRoad(store, {{50, 50}});
    int32_t segment = 77;
    Vec2f nearest(-1, -1);
    EXPECT_EQ(store.DistanceToRoad(road, {5, 30}, segment, nearest, 10.0f), -1.0f);   // outside the box
    // The road's end (20, 0) is nearest, at 25 + 25 = 50 squared, which is beyond 6 * 6 = 36. The
    // point passes the box test, so the result is the squared reach and not -1, and a caller must
    // tell this apart from a hit.
    EXPECT_FLOAT_EQ(store.DistanceToRoad(road, {25, 5}, segment, nearest, 6.0f), 36.0f);  // none nearer
    // Neither miss has touched the output segment.
    EXPECT_EQ(segment, 77);
    EXPECT_FLOAT_EQ(store.DistanceToRoad(road, {15, 3}, segment, nearest, 10.0f), 9.0f);
    EXPECT_EQ(segment, 1);
    // A road of one point has no segment, so the distance goes to the point, 9 + 16 = 25, and the
    // segment comes back as -1.
    EXPECT_FLOAT_EQ(store.DistanceToRoad(dot, {53, 54}, segment, nearest, 10.0f), 25.0f);
    EXPECT_EQ(segment, -1);
    int32_t index = -5;
    // This measures to stored points and not to the line between them: (11, 2) is 1 + 4 = 5 from
    // (10, 0), while the line is 4 away.
    EXPECT_FLOAT_EQ(store.NearestPointIndex(road, {11, 2}, index, 10.0f), 5.0f);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store.NearestPointIndex(road, {5, 9}, index, 5.0f), -1.0f);
}

TEST(StockRoadsNearest, ProjectNearSegmentReportsTheWindowEnds)
{
    StockRoads store;
    std::vector<Vec2f> line;
    for (int32_t k = 0; k <= 10; ++k)
        line.push_back({10.0f * k, 0});
    const int32_t road = AddTestRoad(store, line);
    Vec2f nearest;
    // The segment is both the place to start looking and the output, so it is set anew before each
    // call.
    int32_t segment = 5;
    EXPECT_FLOAT_EQ(store.ProjectNearSegment(road, segment, {55, 2}, nearest), 4.0f);
    EXPECT_EQ(segment, 5);
    segment = 5;
    // The search reaches ahead of the given segment: x = 72 lies on segment 7, two further on.
    EXPECT_FLOAT_EQ(store.ProjectNearSegment(road, segment, {72, 2}, nearest), 4.0f);
    EXPECT_EQ(segment, 7);
    segment = 5;
    // x = 10 is four segments behind the start. The road does exist there, so the result is -3 and
    // differs from running off an end.
    EXPECT_EQ(store.ProjectNearSegment(road, segment, {10, 1}, nearest), -3.0f);   // left the window backward
    segment = 1;
    // -1 means before the start of the road.
    EXPECT_EQ(store.ProjectNearSegment(road, segment, {-5, 1}, nearest), -1.0f);
    segment = 9;
    // -2 means past its last point.
    EXPECT_EQ(store.ProjectNearSegment(road, segment, {105, 1}, nearest), -2.0f);
    segment = -1;
    // A segment index outside the road gives the code of the side it is off, even though the point
    // itself lies beside the road.
    EXPECT_EQ(store.ProjectNearSegment(road, segment, {5, 1}, nearest), -1.0f);
    segment = 11;
    EXPECT_EQ(store.ProjectNearSegment(road, segment, {5, 1}, nearest), -2.0f);
}

TEST(StockRoadsNearest, DistanceToTheNextJunctionAlongTheRoad)
{
    StockRoads store;
    const int32_t a = AddTestRoad(store, {{0, 0}, {60, 0}, {100, 0}});
    AddTestRoad(store, {{100, 0}, {100, 100}});
    AddTestRoad(store, {{100, 0}, {200, 0}});
    AddTestRoad(store, {{0, 300}, {100, 300}});
    FinishTestStore(store);
    // A plain length this time, not a square: from x = 30 to the end at x = 100, where two other
    // roads begin.
    EXPECT_FLOAT_EQ(store.DistanceToJunction({30, 2}, 10.0f), 70.0f);
    // A road was found but it meets no other, so a very large distance is returned; -1 is kept for
    // having no road in reach.
    EXPECT_FLOAT_EQ(store.DistanceToJunction({50, 302}, 10.0f), 1e6f);
    EXPECT_EQ(store.DistanceToJunction({50, 150}, 10.0f), -1.0f);
    (void)a;
}

TEST(StockRoadsNearest, BoxQueriesListEachRoadOnceWithinTheirCapacity)
{
    StockRoads store;
    const int32_t small = AddTestRoad(store, {{10, 10}, {20, 20}});
    const int32_t wide = AddTestRoad(store, {{-300, 15}, {300, 15}});
    const int32_t hidden = AddTestRoad(store, {{12, 12}, {14, 14}});
    const int32_t routed = AddTestRoad(store, {{15, 5}, {15, 25}});
    store.Road(hidden).SetFlags(roadflags::kHidden);
    store.Road(routed).SetFlags(roadflags::kOnMapRoute);
    FinishTestStore(store);
    int32_t out[8];
    int32_t n = store.RoadsInsideBox({0, 0}, {30, 30}, out, 8);
    // The order of the list depends on the cell walk, so it is sorted before comparing.
    std::sort(out, out + n);
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{small, routed}));
    n = store.RoadsTouchingBox({0, 0}, {30, 30}, 0, out, 8);
    std::sort(out, out + n);
    // Touching is enough here, so the wide road that runs out of the box joins the list. The
    // hidden one is still left out.
    EXPECT_EQ(std::vector<int32_t>(out, out + n), (std::vector<int32_t>{small, wide, routed}));
    // The mask is the flag byte: bit 2 is the map's route bit.
    n = store.RoadsTouchingBox({0, 0}, {30, 30}, roadflags::kOnMapRoute >> roadflags::kFlagByteShift, out, 8);
    // Flags in the mask exclude roads: the routed one drops out and the small and wide ones
    // remain.
    EXPECT_EQ(n, 2);
    // The result is the number written, not the number found, so a full array may mean that there
    // are more.
    EXPECT_EQ(store.RoadsTouchingBox({0, 0}, {30, 30}, 0, out, 1), 1);
    EXPECT_EQ(store.RoadsInsideBox({1000, 1000}, {1100, 1100}, out, 8), 0);
}

TEST(StockRoadsNearest, RayCastFindsTheNearestCrossing)
{
    StockRoads store;
    const int32_t nearRoad = AddTestRoad(store, {{10, -10}, {10, 10}});
    AddTestRoad(store, {{30, -10}, {30, 10}});
    AddTestRoad(store, {{-10, -10}, {-10, 10}});   // behind the start
    FinishTestStore(store);
    RoadPosition at;
    // The direction has length 2, but the answer is still 10 * 10 = 100, so its length does not
    // scale the distance.
    EXPECT_FLOAT_EQ(store.RayCastRoads({0, 0}, {2, 0}, 50.0f, at), 100.0f);
    EXPECT_EQ(at.road, nearRoad);
    EXPECT_EQ(at.segment, 0);
    EXPECT_FLOAT_EQ(at.point.x, 10.0f);
    EXPECT_EQ(store.RayCastRoads({0, 0}, {1, 0}, 5.0f, at), -1.0f);
    // At z = 20 the ray passes beyond the ends of the roads, which stop at z = 10.
    EXPECT_EQ(store.RayCastRoads({0, 20}, {1, 0}, 50.0f, at), -1.0f);
    EXPECT_TRUE(NoRoadMarked(store));
}

TEST(StockRoadsNearest, FollowRoadSlidesAlongOrGoesStraight)
{
    StockRoads store;
    AddTestRoad(store, {{0, 0}, {100, 0}});
    FinishTestStore(store);
    Vec2f direction(0, 1);
    Vec2f position(50, 5);   // the road lies behind
    EXPECT_FALSE(store.FollowRoad(direction, position));
    EXPECT_FLOAT_EQ(position.x, 50.0f);
    // With no road to follow, the step of ten units goes straight along the direction: 5 + 10 =
    // 15.
    EXPECT_FLOAT_EQ(position.y, 15.0f);

    direction = {3, 0};
    position = {10, 1};
    EXPECT_TRUE(store.FollowRoad(direction, position));
    EXPECT_NEAR(position.x, 20.0f, 1e-4f);
    // Following also draws the position from one unit beside the road onto it.
    EXPECT_NEAR(position.y, 0.0f, 1e-4f);
    // The direction is handed back with length 1 in place of 3.
    EXPECT_FLOAT_EQ(direction.x, 1.0f);

    direction = {1, 0};
    position = {96, 0};   // the road ends after 4 units: the rest is straight on
    EXPECT_FALSE(store.FollowRoad(direction, position));
    // 4 units along the road and 6 beyond it make the full step of ten, but the result is false
    // because the road ran out.
    EXPECT_NEAR(position.x, 106.0f, 1e-3f);
}

TEST(StockRoadsNearest, OneWayMarksAndTheHighwayNetworkQuery)
{
    StockRoads store;
    const int32_t road = AddTestRoad(store, {{0, 0}, {100, 0}}, kRoadTypeHighway);
    AddTestRoad(store, {{100, 0}, {200, 0}});
    AddTestRoad(store, {{0, 50}, {100, 50}});
    FinishTestStore(store);
    store.SetOneWay({50, 3}, {1, 0});
    EXPECT_TRUE(store.Road(road).HasFlags(roadflags::kNoBackward));
    // The direction need not be parallel to the road; what counts is which way along it points,
    // here backward.
    store.SetOneWay({50, 3}, {-1, 0.1f});
    EXPECT_TRUE(store.Road(road).HasFlags(roadflags::kNoForward));
    store.ClearOneWay({50, 3});
    EXPECT_FALSE(store.Road(road).HasFlags(roadflags::kNoForward | roadflags::kNoBackward));
    Vec2f point(50, 45);   // nearer the unconnected road
    // The road at z = 50 is 5 away but belongs to no highway network. The one at z = 0 does, at 45
    // * 45 = 2025, and the point is moved onto it.
    EXPECT_FLOAT_EQ(store.FindNearestConnectedRoad(point, 100.0f), 2025.0f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    point = {50, 45};
    EXPECT_EQ(store.FindNearestConnectedRoad(point, 20.0f), -1.0f);
    // A miss leaves the caller's point where it was.
    EXPECT_FLOAT_EQ(point.y, 45.0f);
}

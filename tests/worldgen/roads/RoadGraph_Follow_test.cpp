// Route following over small networks: points, cost, next turn, routes through points and cursors.

#include "worldgen/roads/RoadGraph.h"

#include "tests/worldgen/roads/RoadFixtures.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

/// A store and a bound graph built from world-unit roads of one type.
struct FollowNetwork {
    std::unique_ptr<StockRoads> store = std::make_unique<StockRoads>();
    // Both objects live on the heap, so the store address given to Bind stays good when the
    // network itself is moved. The graph is declared last and is therefore destroyed before the
    // store it points to.
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();

    explicit FollowNetwork(const std::vector<std::vector<Vec2f>>& roads, uint8_t type = 5)
    {
        for (const auto& points : roads)
            AddTestRoad(*store, points, type);
        // The roads are all added before the grid and the junction rings are built, and the graph
        // is bound only to the finished store.
        FinishTestStore(*store);
        graph->Bind(store.get());
    }

    RoadRoute Route(Vec2f from, Vec2f to) const
    {
        RoadRoute route;
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // After a failed search the test goes on with whatever the route holds.
        EXPECT_TRUE(graph->FindRoute(route, graph->DefaultCostFunction(), from, to));
        return route;
    }
};

/// One straight road of four segments along z = 0, from x = 0 to x = 400.
FollowNetwork StraightFollowRoad()
{
    return FollowNetwork({{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}});
}

/// Along z = 0 to (200, 0), north to (200, 200) on a road stored from its far end, then east.
FollowNetwork FollowCorner()
{
    return FollowNetwork({{{0, 0}, {100, 0}, {200, 0}},
                          {{200, 200}, {200, 100}, {200, 0}},
                          {{200, 200}, {300, 200}, {400, 200}}});
}

std::vector<Vec2f> FollowPointsOf(const RoadGraph& graph, const RoadRoute& route, int32_t max = 64)
{
    std::vector<RoutePoint> out(static_cast<size_t>(max));
    // Only the first n entries were written; the rest of the buffer is still default points and
    // must not be copied.
    const int32_t n = graph.GetRoutePoints(route, out.data(), max);
    std::vector<Vec2f> points;
    for (int32_t i = 0; i < n; ++i)
        points.push_back({out[size_t(i)].x, out[size_t(i)].z});
    return points;
}

void FollowExpectNear(const Vec2f& actual, const Vec2f& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    // The y of a Vec2f holds the world z.
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

float TwiceTheLength(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t, int32_t, uint32_t)
{
    // The callback receives first before count, while GetPolylineLength takes the count before the
    // first point. The doubled length lets a test tell this cost from the default one, which gives
    // the plain length.
    return 2.0f * roads.GetPolylineLength(road, count, first);
}

} // namespace

TEST(RouteFollowing, OneRoadListsOnlyThePointsBetweenItsSegmentsAndNoTurn)
{
    FollowNetwork net = StraightFollowRoad();
    const RoadRoute ahead = net.Route({50, 5}, {350, 5});
    ASSERT_EQ(ahead.startSegment, 0);
    ASSERT_EQ(ahead.destinationSegment, 3);
    const std::vector<Vec2f> forward = FollowPointsOf(*net.graph, ahead);
    // The list starts at the point behind the start and ends at the last one before the
    // destination: 0, 100, 200, 300 going east, and 400, 300, 200, 100 going west. The point
    // beyond the destination is not listed.
    ASSERT_EQ(forward.size(), 4u);
    FollowExpectNear(forward.front(), {0, 0});
    FollowExpectNear(forward.back(), {300, 0});

    const RoadRoute back = net.Route({350, 5}, {50, 5});
    const std::vector<Vec2f> backward = FollowPointsOf(*net.graph, back);
    ASSERT_EQ(backward.size(), 4u);
    FollowExpectNear(backward.front(), {400, 0});
    FollowExpectNear(backward.back(), {100, 0});

    // A value no turn would have: when there is no turn, GetNextTurn answers -1 and leaves the
    // output as it was.
    float turn = 7.0f;
    EXPECT_EQ(net.graph->GetNextTurn(ahead, turn), -1.0f);
    EXPECT_EQ(turn, 7.0f);
}

TEST(RouteFollowing, RoutePointsFollowEveryRoadInTravelOrder)
{
    FollowNetwork net = FollowCorner();
    const RoadRoute route = net.Route({50, 0}, {350, 200});
    // The list holds just the roads between the first and the last, which have fields of their
    // own.
    ASSERT_EQ(route.roads, std::vector<int32_t>{1});
    std::vector<RoutePoint> out(16);
    // Three roads of three points make nine, less the two shared junctions, which are listed once
    // each. With several roads the list does run past the destination at x = 350, to the road's
    // point at 400.
    ASSERT_EQ(net.graph->GetRoutePoints(route, out.data(), 16), 7);
    const Vec2f expected[] = {{0, 0}, {100, 0}, {200, 0}, {200, 100}, {200, 200}, {300, 200}, {400, 200}};
    for (size_t i = 0; i < 7; ++i)
        FollowExpectNear({out[i].x, out[i].z}, expected[i]);
    // The middle road is travelled against its point order: its point 1, then its point 0.
    EXPECT_EQ(out[3].Road(), 1);
    EXPECT_EQ(out[3].Point(), 1);
    EXPECT_EQ(out[4].Point(), 0);
    EXPECT_EQ(out[0].type, 5);
    // The output takes its capacity.
    EXPECT_EQ(net.graph->GetRoutePoints(route, out.data(), 3), 3);
    FollowExpectNear({out[2].x, out[2].z}, {200, 0});
}

TEST(RouteFollowing, RouteCostRunsFromTheExactStartToTheExactDestination)
{
    FollowNetwork corner = FollowCorner();
    const RoadRoute across = corner.Route({50, 0}, {350, 200});
    // 150 units to the first corner, 200 north and 150 east.
    EXPECT_NEAR(corner.graph->GetRouteCost(across, corner.graph->DefaultCostFunction()), 500.0f, 0.01f);
    EXPECT_NEAR(corner.graph->GetRouteCost(across, &TwiceTheLength), 1000.0f, 0.01f);
    // A cost function number the graph does not accept makes the route cost -1 instead of falling
    // back to the default.
    EXPECT_EQ(corner.graph->GetRouteCost(across, 17), -1.0f);

    FollowNetwork straight = StraightFollowRoad();
    struct Case { Vec2f from; Vec2f to; float cost; };
    const Case cases[] = {
        {{50, 0}, {350, 0}, 300.0f},   // across three segments
        {{350, 0}, {50, 0}, 300.0f},   // the same backwards
        {{120, 0}, {180, 0}, 60.0f},   // within one segment: its cost times the fractions' difference
        {{180, 0}, {120, 0}, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        const RoadRoute route = straight.Route(c.from, c.to);
        EXPECT_NEAR(straight.graph->GetRouteCost(route, straight.graph->DefaultCostFunction()), c.cost, 0.01f);
    }
    // Both ends lie on the segment from 100 to 200, at fractions 0.2 and 0.8. The callback prices
    // the whole segment at 200, and 200 x 0.6 = 120.
    const RoadRoute within = straight.Route({120, 0}, {180, 0});
    EXPECT_NEAR(straight.graph->GetRouteCost(within, &TwiceTheLength), 120.0f, 0.01f);
    RoadRoute invalid;
    EXPECT_EQ(straight.graph->GetRouteCost(invalid, straight.graph->DefaultCostFunction()), -1.0f);
}

TEST(RouteFollowing, NextTurnIgnoresAPlainContinuationAndAnnouncesATurnOffIt)
{
    // From the west, a road bending slightly left continues; side roads leave to the left (a little
    // forward, so it is the straightest other road) and to the right.
    FollowNetwork net({{{0, 0}, {100, 0}},
                       {{100, 0}, {200, 10}},
                       {{100, 0}, {110, 100}},
                       {{100, 0}, {100, -100}}});
    float turn = 0.0f;
    // The road taken bends by only about 6 degrees, so passing the junction counts as going
    // straight on although two side roads leave there.
    EXPECT_EQ(net.graph->GetNextTurn(net.Route({50, 0}, {150, 5}), turn), -1.0f);

    // The distance runs from the exact start to the junction, 100 - 50 = 50.
    EXPECT_NEAR(net.graph->GetNextTurn(net.Route({50, 0}, {105, 50}), turn), 50.0f, 0.01f);
    // The sign gives the side and the size the sharpness. The side road's unit direction has an x
    // part of 10 / 100.5 = 0.0995, so 1.0995 is expected; the road leaving at a right angle below
    // has none and gives -1.
    EXPECT_NEAR(turn, 1.0f + 10.0f / std::sqrt(10100.0f), 1e-4f);   // a sharp turn to the left (z grows)
    EXPECT_NEAR(net.graph->GetNextTurn(net.Route({30, 0}, {100, -50}), turn), 70.0f, 0.01f);
    EXPECT_NEAR(turn, -1.0f, 1e-4f);  // the same to the right

    // The route's measures: its length, then the next turn's distance and sharpness (none: -1 and 0).
    float measures[RoadGraph::kMeasureCount] = {9.0f, 9.0f, 9.0f};
    // 70 units to the junction and 50 along the side road.
    EXPECT_NEAR(net.graph->MeasureRoute(net.Route({30, 0}, {100, -50}), measures), 120.0f, 0.01f);
    EXPECT_NEAR(measures[0], 120.0f, 0.01f);
    EXPECT_NEAR(measures[1], 70.0f, 0.01f);
    EXPECT_NEAR(measures[2], -1.0f, 1e-4f);
    // The bent road is about 100.5 long and half of it is used, so the true length is near 100.25;
    // hence the wider tolerance.
    EXPECT_NEAR(net.graph->MeasureRoute(net.Route({50, 0}, {150, 5}), measures), 100.0f, 0.5f);
    EXPECT_EQ(measures[1], -1.0f);
    EXPECT_EQ(measures[2], 0.0f);
    const float untouched[] = {measures[0], measures[1], measures[2]};
    // An invalid route is reported by the return value, and the measures from the call before must
    // stay in place.
    EXPECT_EQ(net.graph->MeasureRoute(RoadRoute(), measures), RoadGraph::kNoMeasure);
    EXPECT_EQ(measures[0], untouched[0]);
}

TEST(RouteFollowing, NextTurnLooksNoFurtherThan400Units)
{
    // The third road gives the junction a straight continuation, so taking the second one is a
    // turn off it. The inner point at x = 250 makes the look-ahead cross a segment boundary on its
    // way.
    FollowNetwork net({{{0, 0}, {250, 0}, {500, 0}}, {{500, 0}, {500, 100}}, {{500, 0}, {600, 0}}});
    float turn = 0.0f;
    // The junction is 500 - 50 = 450 units away, past the 400 limit. Starting at 150 in the next
    // check brings it to 350, and the turn is announced.
    EXPECT_EQ(net.graph->GetNextTurn(net.Route({50, 0}, {500, 50}), turn), -1.0f);
    EXPECT_NEAR(net.graph->GetNextTurn(net.Route({150, 0}, {500, 50}), turn), 350.0f, 0.01f);
}

TEST(RouteFollowing, RouteThroughPointsAppendsLegsWithoutRepeatingARoad)
{
    FollowNetwork net({{{0, 0}, {100, 0}},
                       {{100, 0}, {200, 0}},
                       {{200, 0}, {300, 0}},
                       {{300, 0}, {400, 0}}});
    const Vec2f points[] = {{10, 0}, {150, 0}, {350, 0}};
    RoadRoute route;
    ASSERT_TRUE(net.graph->FindRouteThroughPoints(points, 3, net.graph->DefaultCostFunction(), route));
    EXPECT_EQ(route.startRoad, 0);
    // The first leg ends on road 1 and the second starts there, yet it is listed once. The
    // waypoint leaves no trace in the cost either: 350 - 10 = 340.
    EXPECT_EQ(route.roads, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(route.destinationRoad, 3);
    EXPECT_NEAR(net.graph->GetRouteCost(route, net.graph->DefaultCostFunction()), 340.0f, 0.01f);

    // A waypoint on a junction adds no road twice in a row.
    const Vec2f viaJunction[] = {{10, 0}, {200, 0}, {350, 0}};
    ASSERT_TRUE(net.graph->FindRouteThroughPoints(viaJunction, 3, net.graph->DefaultCostFunction(), route));
    // The waypoint at x = 200 belongs to roads 1 and 2 alike, so the test does not fix which one a
    // leg uses. It walks the route from start to destination road and only asks that neighbours
    // differ.
    int32_t previous = route.startRoad;
    for (int32_t road : route.roads) {
        EXPECT_NE(road, previous);
        previous = road;
    }
    EXPECT_NE(previous, route.destinationRoad);
}

TEST(RouteFollowing, AFailingLegKeepsTheRouteBuiltSoFar)
{
    FollowNetwork net({{{0, 0}, {100, 0}}, {{100, 0}, {200, 0}}});
    const Vec2f points[] = {{10, 0}, {150, 0}, {5000, 5000}};
    RoadRoute route;
    EXPECT_FALSE(net.graph->FindRouteThroughPoints(points, 3, net.graph->DefaultCostFunction(), route));
    // The leg to road 1 succeeded before the one to the far point failed, so the caller gets false
    // together with a usable route that ends on road 1.
    EXPECT_EQ(route.valid, 1);
    EXPECT_EQ(route.destinationRoad, 1);

    const Vec2f firstFails[] = {{5000, 5000}, {150, 0}};
    // The route still holds the valid result of the call above. When the first leg fails it has to
    // be invalidated, or the caller would go on with the old one.
    EXPECT_FALSE(net.graph->FindRouteThroughPoints(firstFails, 2, net.graph->DefaultCostFunction(), route));
    EXPECT_EQ(route.valid, 0);
    // A single point makes no leg, so this is a failure too.
    EXPECT_FALSE(net.graph->FindRouteThroughPoints(points, 1, net.graph->DefaultCostFunction(), route));
}

TEST(RouteFollowing, RouteFromGivenRoadsTakesTheChainsDirections)
{
    FollowNetwork net = FollowCorner();
    const int32_t chain[] = {0, 1, 2};
    RoadRoute route;
    ASSERT_TRUE(net.graph->MakeRouteFromRoads(route, chain, 3, {50, 0}, {350, 200}));
    EXPECT_EQ(route.roads, std::vector<int32_t>{1});
    // The two directions are read differently. The start's is 1 when the road is travelled in its
    // point order, but the destination's is 0 in that case, as for road 2 here. The westward route
    // below turns both around.
    EXPECT_EQ(route.startDirection, 1);
    EXPECT_EQ(route.destinationDirection, 0);
    EXPECT_NEAR(net.graph->GetRouteCost(route, net.graph->DefaultCostFunction()), 500.0f, 0.01f);

    // Only the first road of the chain counts here, so start and destination share road 0 and no
    // road lies between.
    ASSERT_TRUE(net.graph->MakeRouteFromRoads(route, chain, 1, {150, 0}, {50, 0}));
    EXPECT_TRUE(route.roads.empty());
    EXPECT_EQ(route.startDirection, 0);
    EXPECT_EQ(route.destinationDirection, 1);
    // The chain is given, but the destination must still lie near its last road; 5000 is far from
    // the road at z = 200.
    EXPECT_FALSE(net.graph->MakeRouteFromRoads(route, chain, 3, {50, 0}, {350, 5000}));
}

TEST(RouteCursors, StepsLandOnEachRoadsEntryWithItsTravelDirection)
{
    FollowNetwork net = FollowCorner();
    const RoadRoute route = net.Route({50, 0}, {350, 200});
    RouteCursor cursor = net.graph->BeginRouteCursor(route);
    FollowExpectNear(cursor.position, {50, 0});
    EXPECT_EQ(cursor.direction, 1);
    // There is no road before the start road, so a step back is refused.
    EXPECT_FALSE(net.graph->StepCursorRoad(cursor, false));

    // routeIndex is 1 both on the middle road and on the destination road, so it does not tell
    // them apart without the road number. A cursor's direction is 1 for travel in point order on
    // every road, the destination included.
    struct Step { bool forward; int32_t routeIndex; int32_t road; int32_t point; int32_t direction; Vec2f at; };
    const Step steps[] = {
        {true, 1, 1, 2, 0, {200, 0}},     // the middle road, entered at its last point
        {true, 1, 2, 0, 1, {200, 200}},   // the destination road
        {false, 1, 1, 0, 0, {200, 200}},  // back onto the middle road from its far end
        {false, 0, 0, 2, 1, {200, 0}},    // back onto the start road
    };
    // The steps share one cursor and each starts where the last one ended, so their order matters.
    // Stepping back lands on the far end of the earlier road but keeps its forward travel
    // direction.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.road);
        ASSERT_TRUE(net.graph->StepCursorRoad(cursor, s.forward));
        EXPECT_EQ(cursor.routeIndex, s.routeIndex);
        EXPECT_EQ(cursor.road, s.road);
        EXPECT_EQ(cursor.pointIndex, s.point);
        EXPECT_EQ(cursor.direction, s.direction);
        FollowExpectNear(cursor.position, s.at);
    }
    EXPECT_FALSE(net.graph->StepCursorRoad(cursor, false));
    // A refused step leaves the cursor on its road.
    EXPECT_EQ(cursor.road, 0);
    ASSERT_TRUE(net.graph->StepCursorRoad(cursor, true));
    ASSERT_TRUE(net.graph->StepCursorRoad(cursor, true));
    EXPECT_FALSE(net.graph->StepCursorRoad(cursor, true));
    EXPECT_EQ(cursor.road, 2);
}

TEST(RouteCursors, ClampAnswersForTheStartTheDestinationAndBetween)
{
    FollowNetwork net = StraightFollowRoad();
    const RoadRoute route = net.Route({150, 0}, {350, 0});
    // The start lies on segment 1 and the destination on segment 3. The result is -1 behind the
    // start, 1 beyond the destination and 0 between; outside the route the cursor is moved to the
    // end it passed.
    struct Case { int32_t point; Vec2f at; int32_t result; Vec2f after; };
    const Case cases[] = {
        {1, {120, 0}, -1, {150, 0}},   // behind the start on the start segment
        {0, {50, 0}, -1, {150, 0}},    // behind it by point index
        {3, {380, 0}, 1, {350, 0}},    // beyond the destination
        {2, {250, 0}, 0, {250, 0}},
        {1, {170, 0}, 0, {170, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        // Each case takes a fresh cursor, because the clamp may move it. Point index and position
        // are set by hand and have to name the same segment.
        RouteCursor cursor = net.graph->BeginRouteCursor(route);
        cursor.pointIndex = c.point;
        cursor.position = c.at;
        EXPECT_EQ(net.graph->ClampCursorToRoute(cursor), c.result);
        FollowExpectNear(cursor.position, c.after);
    }
}

TEST(RouteCursors, ResnapTakesTheNearestPackedPointOfTheRoutesRoads)
{
    FollowNetwork net = FollowCorner();
    const RoadRoute route = net.Route({50, 0}, {350, 200});
    RouteCursor cursor = net.graph->BeginRouteCursor(route);
    // The nearest place on the road is (200, 95), but the cursor goes to the stored point (200,
    // 100), about 7 units from the given position.
    ASSERT_TRUE(net.graph->ResnapCursor(cursor, {205, 95}, 50.0f));
    EXPECT_EQ(cursor.road, 1);
    EXPECT_EQ(cursor.pointIndex, 1);
    EXPECT_EQ(cursor.routeIndex, 1);
    EXPECT_EQ(cursor.direction, 0);
    FollowExpectNear(cursor.position, {200, 100});
    // The nearest stored points are about 71 units away, outside the radius of 20, so the cursor
    // must stay on road 1.
    EXPECT_FALSE(net.graph->ResnapCursor(cursor, {250, 50}, 20.0f));
    EXPECT_EQ(cursor.road, 1);
}

TEST(RouteCursors, ProjectionSearchesOnlyItsWindowOfPoints)
{
    FollowNetwork net = FollowCorner();
    const RoadRoute route = net.Route({50, 0}, {350, 200});
    RouteCursor near = net.graph->BeginRouteCursor(route);
    // The window reaches past the start road, so the projection finds the middle road, 10 units
    // from the position.
    net.graph->ProjectOnRouteNear(near, {190, 60}, 2, 4);
    EXPECT_EQ(near.road, 1);
    EXPECT_EQ(near.routeIndex, 1);
    EXPECT_EQ(near.direction, 0);
    FollowExpectNear(near.position, {200, 60});

    RouteCursor shortSighted = net.graph->BeginRouteCursor(route);
    // With a window of 0 and 1 the search gets no further than the start road's next segment. It
    // settles for (190, 0), 60 units away, although the middle road is closer.
    net.graph->ProjectOnRouteNear(shortSighted, {190, 60}, 0, 1);
    EXPECT_EQ(shortSighted.road, 0);
    FollowExpectNear(shortSighted.position, {190, 0});
}

TEST(RouteCursors, SamplesAheadAre10UnitsApartAndStopAtTheDestination)
{
    FollowNetwork corner = FollowCorner();
    const RoadRoute long_ = corner.Route({50, 0}, {350, 200});
    Vec2f ahead[RoadGraph::kAheadSamples];
    // The array fills up before the route ends: 30 samples cover 300 of its 500 units. Sample 14
    // lies 150 units along, exactly on the corner, and sample 29 another 150 north of it.
    ASSERT_EQ(corner.graph->SampleRouteAhead(long_, ahead), 30);
    FollowExpectNear(ahead[0], {60, 0});
    FollowExpectNear(ahead[14], {200, 0});
    FollowExpectNear(ahead[15], {200, 10});
    FollowExpectNear(ahead[29], {200, 150});

    FollowNetwork straight = StraightFollowRoad();
    const RoadRoute short_ = straight.Route({150, 0}, {350, 0});
    // 200 units give exactly 20 samples, with the destination as the last and not repeated.
    ASSERT_EQ(straight.graph->SampleRouteAhead(short_, ahead), 20);
    FollowExpectNear(ahead[0], {160, 0});
    FollowExpectNear(ahead[19], {350, 0});

    const RoadRoute shorter = straight.Route({150, 0}, {345, 0});
    // 195 units hold 19 full steps, up to x = 340. The last sample is then the destination itself,
    // only 5 units further.
    ASSERT_EQ(straight.graph->SampleRouteAhead(shorter, ahead), 20);
    FollowExpectNear(ahead[19], {345, 0});
}

TEST(RouteCursors, SampleStartsAtTheCursorForAZeroFirstStep)
{
    FollowNetwork net = StraightFollowRoad();
    const RoadRoute route = net.Route({150, 0}, {350, 0});
    RouteCursor cursor = net.graph->BeginRouteCursor(route);
    // Each step is measured from the sample before it, so the distances add up to 0, 5 and 10
    // units from the cursor.
    const float steps[] = {0.0f, 5.0f, 5.0f};
    Vec2f out[3];
    ASSERT_EQ(net.graph->SampleRoute(cursor, steps, out, 3), 3);
    FollowExpectNear(out[0], {150, 0});
    FollowExpectNear(out[2], {160, 0});
    // A route on a single road has no road at index 1, so such a cursor gives no samples.
    cursor.routeIndex = 1;
    EXPECT_EQ(net.graph->SampleRoute(cursor, steps, out, 3), 0);
}

TEST(RouteCursors, ARouteCutAtACursorRunsOnFromItToTheDestination)
{
    FollowNetwork net = FollowCorner();
    const RoadRoute route = net.Route({50, 0}, {350, 200});
    struct Case { Vec2f at; float rest; size_t listed; };
    // The whole route is 500 units long. After 50 the middle road is still listed; after 250 it
    // has become the start road, so the list is empty; after 450 only the destination road is
    // left.
    const Case cases[] = {{{100, 0}, 450.0f, 1}, {{200, 100}, 250.0f, 0}, {{300, 200}, 50.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        RouteCursor cursor = net.graph->BeginRouteCursor(route);
        // Ten points each way cover the whole route, so the projection reaches each case from the
        // start.
        net.graph->ProjectOnRouteNear(cursor, c.at, 10, 10);
        RoadRoute rest;
        ASSERT_TRUE(net.graph->CutRouteAt(rest, cursor));
        FollowExpectNear(rest.startPoint, c.at);
        EXPECT_EQ(rest.roads.size(), c.listed);
        EXPECT_NEAR(net.graph->GetRouteCost(rest, net.graph->DefaultCostFunction()), c.rest, 0.01f);
    }
    RoadRoute untouched;
    // A default cursor belongs to no route, so the cut fails and the output stays invalid.
    EXPECT_FALSE(net.graph->CutRouteAt(untouched, RouteCursor()));
    EXPECT_EQ(untouched.valid, 0);
}

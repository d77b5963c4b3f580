/*
 * Runs route requests through GPSMgr_G over a small road graph and checks the state bits, counters
 * and slots they leave behind. The fixture lays the roads, builds the grid, links the junctions
 * and binds the graph before the cost functions are registered. A request is a numbered slot:
 * setters record its points and raise bits in its state, and AdvanceRequest then does the pending
 * work, either a full search or a cheaper re-anchoring to the existing route.
 */
#include "game/gps/GPSMgr_G.h"

#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Two roads meeting at (100, 0) and a third far away, alone.
class GpsRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddRoad({{0.0f, 0.0f}, {100.0f, 0.0f}});
        // It begins at the point where the first road ends, which is what lets LinkJunctions join
        // the two.
        AddRoad({{100.0f, 0.0f}, {200.0f, 0.0f}});
        AddRoad({{5000.0f, 5000.0f}, {5100.0f, 5000.0f}});
        store.BuildGrid(true);
        store.LinkJunctions();
        graph->Bind(&store);
        ASSERT_TRUE(gps.RegisterCosts(*graph, nullptr));
    }
    void AddRoad(std::initializer_list<Vec2f> points)
    {
        std::vector<Vec2f> p(points);
        int32_t n = static_cast<int32_t>(p.size());
        store.AddRoad(p.data(), n, 11);
    }
    // Fills in and activates a request but does not search yet; the test has to call
    // AdvanceRequest for that.
    int32_t Request(Vec2f from, Vec2f to)
    {
        const int32_t r = gps.NewRequest();
        gps.SetRequestProfile(r, 6);
        gps.SetRequestVariant(r, 1);
        gps.SetRequestStart(r, from.x, from.y);
        gps.SetRequestDestination(r, to.x, to.y);
        gps.ActivateRequest(r);
        return r;
    }
    uint16_t State(int32_t r) const { return gps.Request(r).state; }

    StockRoads store;
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();
    GPSMgr_G gps;
};

} // namespace

TEST_F(GpsRequests, ASearchLeavesStateSevenWhenFoundAndSixWhenNot)
{
    const int32_t found = Request({10.0f, 0.0f}, {150.0f, 0.0f});
    // The destination lies on the road that shares no junction with the others, so the search must
    // fail.
    const int32_t lost = Request({10.0f, 0.0f}, {5050.0f, 5000.0f});
    gps.AdvanceRequest(*graph, found);
    gps.AdvanceRequest(*graph, lost);
    // The two states differ in bit 0 alone, the one that goes with having a route.
    EXPECT_EQ(State(found), 7);
    EXPECT_EQ(State(lost), 6);
    EXPECT_TRUE(gps.HasRoute(found));
    EXPECT_FALSE(gps.HasRoute(lost));
    EXPECT_TRUE(gps.TakeRequestUpdate(found, true));
    // Asking with true consumes the update, so the second call finds none.
    EXPECT_FALSE(gps.TakeRequestUpdate(found, true));
    Vec2f destination;
    EXPECT_TRUE(gps.GetRequestDestination(found, destination));
    EXPECT_FLOAT_EQ(destination.x, 150.0f);
    EXPECT_EQ(gps.SearchCount(), 2);
}

TEST_F(GpsRequests, StartMovesRaiseTheirBitsOnlyBeyondTheTolerance)
{
    const int32_t r = Request({10.0f, 0.0f}, {150.0f, 0.0f});
    gps.AdvanceRequest(*graph, r);
    ASSERT_EQ(State(r), 7);
    // New points on a found request lead to a second full search, which the final search count of
    // 2 includes.
    gps.SetRequestPoints(r, 3, std::array<Vec2f, 3>{Vec2f{10.0f, 0.0f}, {150.0f, 0.0f}, {190.0f, 0.0f}}.data());
    gps.AdvanceRequest(*graph, r);
    ASSERT_EQ(State(r), 7);
    ASSERT_EQ(gps.Request(r).pointCount, 3);
    // The same start (squared distance below 0.001) changes nothing but the point count.
    gps.SetRequestStart(r, 10.0f + 0.03f, 0.0f);
    // 0.03 squared is 0.0009, just under the tolerance.
    EXPECT_EQ(State(r), 7);
    EXPECT_EQ(gps.Request(r).pointCount, 2);
    // A moved start with a route re-anchors: bit 3 alone, the fresh bit cleared.
    gps.SetRequestStart(r, 20.0f, 0.0f);
    EXPECT_EQ(State(r), RouteRequest::kFound | RouteRequest::kActive | RouteRequest::kMoved);
    gps.AdvanceRequest(*graph, r);
    EXPECT_EQ(State(r), 7);
    // The third advance adapted the existing route, so the anchor count rose and the search count
    // did not.
    EXPECT_EQ(gps.AnchorCount(), 1);
    EXPECT_EQ(gps.SearchCount(), 2);
}

TEST_F(GpsRequests, AStartWithoutARouteAsksForANewSearch)
{
    const int32_t r = gps.NewRequest();
    gps.SetRequestStart(r, 1.0f, 2.0f);
    EXPECT_EQ(State(r), RouteRequest::kMoved | RouteRequest::kChanged);
    // Profile or variant unset, or inactive: skipped without a change.
    gps.AdvanceRequest(*graph, r);
    EXPECT_EQ(State(r), RouteRequest::kMoved | RouteRequest::kChanged);
}

TEST_F(GpsRequests, MoreThan128PointsAreRefusedAndLeaveTheRequest)
{
    const int32_t r = Request({10.0f, 0.0f}, {150.0f, 0.0f});
    // One point above the limit; the refused call must leave the two points from Request in place.
    std::vector<Vec2f> points(129, Vec2f{1.0f, 1.0f});
    EXPECT_FALSE(gps.SetRequestPoints(r, 129, points.data()));
    EXPECT_EQ(gps.Request(r).pointCount, 2);
    EXPECT_TRUE(gps.SetRequestPoints(r, 128, points.data()));
    EXPECT_EQ(gps.Request(r).pointCount, 128);
}

TEST_F(GpsRequests, ProfileZeroSharesOneCostFunctionInBothVariants)
{
    EXPECT_EQ(gps.CostFunction(0, 0), gps.CostFunction(0, 1));
    EXPECT_EQ(gps.CostFunction(0, 0), graph->DefaultCostFunction());
    EXPECT_NE(gps.CostFunction(6, 0), gps.CostFunction(6, 1));
    EXPECT_EQ(graph->CostFunctionSlot(gps.CostFunction(0, 0)).references, 3);
}

TEST_F(GpsRequests, DeletingTheLastRequestTrimsTrailingFreeSlots)
{
    for (int32_t i = 0; i < 4; ++i)
        gps.NewRequest();
    gps.DeleteRequest(1);
    // A free slot in the middle keeps its place, since the numbers of the requests behind it must
    // not change.
    EXPECT_EQ(gps.RequestCount(), 4);
    EXPECT_EQ(gps.NewRequest(), 1) << "a middle slot is reused";
    gps.DeleteRequest(2);
    gps.DeleteRequest(3);
    // Slot 2 was freed while 3 was still in use, so the count stayed at 4; freeing 3 then drops
    // both.
    EXPECT_EQ(gps.RequestCount(), 2);
    // A number beyond the last slot is ignored.
    gps.DeleteRequest(7);
    EXPECT_EQ(gps.RequestCount(), 2);
    // Slot 1 was freed and handed out again, so it must come back with its points and profile
    // unset.
    EXPECT_EQ(gps.Request(1).points[1].x, RouteRequest::kUnset);
    EXPECT_EQ(gps.Request(1).profile, -1);
}

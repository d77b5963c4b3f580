/*
 * Checks route searches over small road networks, and the cache of whole-road costs behind them.
 * Roads go into a StockRoads store, the store is finished and a RoadGraph is bound to it, in that
 * order; a search then fills a RoadRoute with its end roads, the roads between them, two
 * directions and a cost. Cost functions are registered first and named afterwards by the index
 * they were given. The cache tests tell a kept cost from a computed one by whether a global call
 * counter moved. The last test pins digests of routes over a larger grid.
 */
#include "worldgen/roads/RoadGraph.h"

#include "tests/support/BitsDigest.h"
#include "tests/support/JunctionGrid.h"
#include "tests/worldgen/roads/RoadFixtures.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

/// A store and a graph bound to it, built from world-unit roads.
struct GraphFixture {
    // Declared before the graph, so it is destroyed after it: the graph is bound to this store's
    // address. Holding both by pointer keeps that address the same if the fixture is moved.
    std::unique_ptr<StockRoads> store = std::make_unique<StockRoads>();
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();

    explicit GraphFixture(const std::vector<std::vector<Vec2f>>& roads, uint8_t type = 5)
    {
        for (const auto& points : roads)
            AddTestRoad(*store, points, type);
        // The store is finished once, after the last road is in, and only then bound.
        FinishTestStore(*store);
        graph->Bind(store.get());
    }
};

/// The three roads of the worked example: along z = 0, up x = 100, back along z = 100.
GraphFixture UShape()
{
    return GraphFixture({{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}}, {{100, 100}, {0, 100}}});
}

// Shared by the tests of this file and set to zero by just one of them, so the others must compare
// it before and after.
int gRoadGraphCalls = 0;

float CountingRoadCost(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t, int32_t, uint32_t)
{
    ++gRoadGraphCalls;
    // The count comes before the first point here, the reverse of this function's own parameters.
    // All are int32_t, so swapping them would still compile.
    return roads.GetPolylineLength(road, count, first);
}

constexpr uint8_t kDearRoadType = 9;

/// The length, a hundred times over on roads of kDearRoadType.
float DearDetourCost(const StockRoads& roads, int32_t road, int32_t first, int32_t count, uint8_t type, int32_t,
                     uint32_t)
{
    return roads.GetPolylineLength(road, count, first) * (type == kDearRoadType ? 100.0f : 1.0f);
}

// A second function pointer for the registration test, which compares indexes and never asks for a
// cost.
float OtherRoadCost(const StockRoads&, int32_t, int32_t, int32_t, uint8_t, int32_t, uint32_t)
{
    return 1.0f;
}

} // namespace

TEST(RoadGraphSearch, WorkedExampleGoesUpTheMiddleRoad)
{
    GraphFixture f = UShape();
    RoadRoute route;
    ASSERT_TRUE(f.graph->FindRoute(route, f.graph->DefaultCostFunction(), {10, 0}, {10, 100}));
    EXPECT_EQ(route.roads, std::vector<int32_t>{1});
    // Costs are counted from the first point of the segment a position lies on, not from the
    // position itself. The start counts all of road 0 (100), then road 1 adds 100, and the
    // destination segment begins at (100, 100) where road 1 ends, adding 0: 200, not the 280 units
    // between the two points.
    EXPECT_FLOAT_EQ(route.cost, 200.0f);
    EXPECT_EQ(route.startRoad, 0);
    EXPECT_EQ(route.destinationRoad, 2);
    // Direction 1 leaves road 0 through its last point; the 0 below means road 2 is entered
    // through its first.
    EXPECT_EQ(route.startDirection, 1);
    EXPECT_EQ(route.destinationDirection, 0);
    EXPECT_EQ(route.valid, 1);
}

TEST(RoadGraphSearch, StartAndDestinationOnOneRoadListNothing)
{
    GraphFixture f({{{0, 0}, {50, 0}, {100, 0}}});
    RoadRoute route;
    // Start on segment 0, destination on segment 1: toward the end Se = 100, De = 50.
    route.costFunction = f.graph->DefaultCostFunction();
    route.startRoad = route.destinationRoad = 0;
    route.startSegment = 0;
    route.destinationSegment = 1;
    // The ends are set by hand, so this runs the search alone, without looking up the nearest
    // roads. Both lie on one road, so the cost is the difference of the two lengths toward the
    // end: 100 - 50 = 50.
    ASSERT_TRUE(f.graph->SearchRoute(route));
    EXPECT_TRUE(route.roads.empty());
    EXPECT_FLOAT_EQ(route.cost, 50.0f);
    EXPECT_EQ(route.startDirection, 1);
    EXPECT_EQ(route.destinationDirection, 0);

    // The same road travelled backwards: (80, 1) falls on segment 1 and (20, -1) on segment 0, so
    // both directions turn round.
    ASSERT_TRUE(f.graph->FindRoute(route, f.graph->DefaultCostFunction(), {80, 1}, {20, -1}));
    EXPECT_TRUE(route.roads.empty());
    EXPECT_EQ(route.startDirection, 0);
    EXPECT_EQ(route.destinationDirection, 1);
}

TEST(RoadGraphSearch, TwoRoadsSharingBothEndsGoThroughTheCheaperEnd)
{
    // Road 0 straight, road 1 a detour between the same two points. Through (100, 0): 50 on road 0
    // and 63.2 on road 1's last segment; through (0, 0): 50 and 123.2.
    GraphFixture f({{{0, 0}, {50, 0}, {100, 0}}, {{0, 0}, {20, 60}, {80, 60}, {100, 0}}});
    RoadRoute route;
    ASSERT_TRUE(f.graph->FindRoute(route, f.graph->DefaultCostFunction(), {90, 0}, {90, 30}));
    EXPECT_EQ(route.startRoad, 0);
    EXPECT_EQ(route.destinationRoad, 1);
    // The two roads touch directly, so there is no road between them to list; only the directions
    // tell which shared end was used. Here both are 1, the last point of each road, (100, 0).
    EXPECT_TRUE(route.roads.empty());
    EXPECT_EQ(route.startDirection, 1);
    EXPECT_EQ(route.destinationDirection, 1);
    EXPECT_NEAR(route.cost, 50.0f + 63.2456f, 1e-3f);
}

TEST(RoadGraphSearch, RoadsOnAndOffTheHighwayNetworkFailWithoutSearching)
{
    auto store = std::make_unique<StockRoads>();
    AddTestRoad(*store, {{0, 0}, {100, 0}}, kRoadTypeHighway);
    AddTestRoad(*store, {{100, 0}, {200, 0}}, 5);
    AddTestRoad(*store, {{0, 50}, {100, 50}}, 5);
    FinishTestStore(*store);
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    RoadRoute route;
    // The start road joins the highway at (100, 0), while the destination road touches no other
    // road. A node count of 0 shows the search was turned down before it made its first node.
    EXPECT_FALSE(graph->FindRoute(route, graph->DefaultCostFunction(), {150, 0}, {50, 50}));
    EXPECT_EQ(graph->NodeCount(), 0);
    EXPECT_EQ(route.valid, 0);
    // The same start reaches the highway itself, so the refusal above came from the pair of roads
    // and not from the start.
    EXPECT_TRUE(graph->FindRoute(route, graph->DefaultCostFunction(), {150, 0}, {50, 0}));
}

TEST(RoadGraphSearch, ADestinationFarFromEveryRoadFails)
{
    GraphFixture f = UShape();
    RoadRoute route;
    // The nearest road runs along z = 100, so this point is 1,100 units away and is refused; the
    // one at 1,050 below is 950 away and is still accepted.
    EXPECT_FALSE(f.graph->FindRoute(route, f.graph->DefaultCostFunction(), {10, 0}, {10, 1200}));
    EXPECT_EQ(route.valid, 0);
    EXPECT_TRUE(f.graph->FindRoute(route, f.graph->DefaultCostFunction(), {10, 0}, {10, 1050}));
}

TEST(RoadGraphSearch, AMovingStartKeepsItsRouteWithinFiveUnits)
{
    GraphFixture f = UShape();
    RoadRoute route;
    ASSERT_TRUE(f.graph->FindRoute(route, f.graph->DefaultCostFunction(), {10, 0}, {10, 100}));
    // The point is 4 units off road 0 but 20 along it from the old start. The route is kept all
    // the same, so the five units are not measured from the old start point, which stays at x =
    // 10.
    ASSERT_TRUE(f.graph->UpdateRoute(route, {30, 4}, false));
    EXPECT_FLOAT_EQ(route.startPoint.x, 10.0f);
    EXPECT_EQ(route.roads, std::vector<int32_t>{1});
    // At 6 units off, the start is placed again at the nearest point of road 0, (30, 0). The y of
    // a Vec2f holds the world's z.
    ASSERT_TRUE(f.graph->UpdateRoute(route, {30, 6}, false));
    EXPECT_FLOAT_EQ(route.startPoint.x, 30.0f);
    EXPECT_FLOAT_EQ(route.startPoint.y, 0.0f);
    EXPECT_EQ(route.startRoad, 0);
    EXPECT_EQ(route.roads, std::vector<int32_t>{1});
    // Moving onto the listed road moves the route on without a search.
    ASSERT_TRUE(f.graph->UpdateRoute(route, {101, 50}, false));
    EXPECT_EQ(route.startRoad, 1);
    EXPECT_TRUE(route.roads.empty());
    EXPECT_EQ(route.startDirection, 1);
}

TEST(RoadGraphSearch, AGridBeyondTheNodeLimitEndsWithTheBestRouteFound)
{
    // The start road ends at the corner of a 110 x 110 grid of junctions 5 units apart (12,100
    // nodes) and at a dear detour road straight to the destination road. The detour is found at
    // once; every grid node stays cheaper than it, so the search runs into the node limit.
    constexpr int32_t kSide = 110;
    auto store = std::make_unique<StockRoads>();
    AddTestRoad(*store, {{-20, 0}, {0, 0}});
    AddTestRoad(*store, {{-20, 600}, {-40, 600}});
    const int32_t detour = AddTestRoad(*store, {{0, 0}, {-5, 5}, {-30, 590}, {-20, 600}}, kDearRoadType);
    // Each turn adds one piece of a row and one of a column, 2 x 110 x 109 = 23,980 roads in all.
    // Neighbours share exact end points, which makes the junctions.
    for (int32_t i = 0; i < kSide; ++i) {
        for (int32_t j = 0; j + 1 < kSide; ++j) {
            const float a = 5.0f * static_cast<float>(j);
            const float c = 5.0f * static_cast<float>(i);
            AddTestRoad(*store, {{a, c}, {a + 5.0f, c}});
            AddTestRoad(*store, {{c, a}, {c, a + 5.0f}});
        }
    }
    FinishTestStore(*store);
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    const int32_t dear = graph->RegisterCostFunction(0, &DearDetourCost, 0);
    RoadRoute route;
    ASSERT_TRUE(graph->FindRoute(route, dear, {-10, 0}, {-35, 600}));
    EXPECT_EQ(graph->NodeCount(), RoadGraph::kNodeLimit);
    EXPECT_EQ(route.roads, std::vector<int32_t>{detour});
    // The detour is 7.1 + 585.5 + 14.1 = 606.7 units long, so the route costs about 60,700, while
    // the far corner of the grid is only 1,090 units of road from the near one. The tolerance is
    // wide because the sum is large for a float.
    EXPECT_NEAR(route.cost, 20.0f + 100.0f * store->GetPolylineLength(detour, 4, 0), 1.0f);
}

TEST(RoadGraphCosts, RegistrationsShareAnIndexAndFreedSlotsAreReused)
{
    GraphFixture f = UShape();
    const int32_t a = f.graph->RegisterCostFunction(7, &OtherRoadCost, 3);
    // The same key, function and option give the same index and add a reference, which is why two
    // calls to unregister are needed before the slot is free.
    EXPECT_EQ(f.graph->RegisterCostFunction(7, &OtherRoadCost, 3), a);
    const int32_t b = f.graph->RegisterCostFunction(8, &OtherRoadCost, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(f.graph->CostFunctionSlot(a).option, 3);
    f.graph->UnregisterCostFunction(a);
    EXPECT_EQ(f.graph->CostFunctionSlot(a).references, 1);
    f.graph->UnregisterCostFunction(a);
    EXPECT_EQ(f.graph->CostFunctionSlot(a).references, 0);
    // Slot a has no references left, so a different key and function can take it over while b
    // keeps its own.
    EXPECT_EQ(f.graph->RegisterCostFunction(9, &CountingRoadCost, 0), a);

    RoadGraph unbound;
    EXPECT_EQ(unbound.RegisterCostFunction(7, &OtherRoadCost, 0), -1);
}

TEST(RoadGraphCosts, WholeRoadCostsAreCachedPerFunctionAndDirection)
{
    GraphFixture f = UShape();
    const int32_t k = f.graph->RegisterCostFunction(1, &CountingRoadCost, 0);
    gRoadGraphCalls = 0;
    EXPECT_FLOAT_EQ(f.graph->GetEdgeCost(1, k, 1), 100.0f);
    EXPECT_FLOAT_EQ(f.graph->GetEdgeCost(1, k, 1), 100.0f);
    EXPECT_EQ(gRoadGraphCalls, 1);
    // The other direction is a separate entry, even though this function gives both the same
    // length.
    f.graph->GetEdgeCost(1, k, 0);
    EXPECT_EQ(gRoadGraphCalls, 2);
    f.graph->ResetCostCache();
    f.graph->GetEdgeCost(1, k, 1);
    EXPECT_EQ(gRoadGraphCalls, 3);
}

// The cache holds 32,767 costs: a new one past that replaces the one asked least recently, the
// same after a reset as on a new graph.
TEST(RoadGraphCosts, AFullCacheReplacesTheLeastRecentlyAskedCost)
{
    auto store = junction_grid::MakeJunctionGrid();
    RoadGraph graph;
    graph.Bind(store.get());
    struct Key {
        int32_t road;
        int32_t function;
        int32_t direction;
    };
    std::vector<Key> keys;
    // Two user keys with one function pointer give two indexes, so each road yields four keys: two
    // functions by two directions.
    for (const uint32_t userKey : {1u, 2u}) {
        const int32_t function = graph.RegisterCostFunction(userKey, &CountingRoadCost, 0);
        for (const int32_t direction : {1, 0}) {
            for (int32_t road = 0; road < store->GetNbItems(); ++road)
                keys.push_back({road, function, direction});
        }
    }
    // One entry fewer than the array's size can be held, so keys[kHeld] is the first that has to
    // push another out.
    constexpr size_t kHeld = RoadGraph::kCacheEntries - 1;
    ASSERT_GT(keys.size(), kHeld);
    // How many of the keys cost a call to the function when asked in turn.
    const auto calls = [&](std::initializer_list<size_t> asked) {
        const int before = gRoadGraphCalls;
        for (const size_t k : asked) {
            const Key& key = keys[k];
            // Asking also makes the key the most recent one, so the order of the calls below
            // decides what is replaced next.
            const float cost = graph.GetEdgeCost(key.road, key.function, key.direction);
            EXPECT_FLOAT_EQ(cost, store->GetPolylineLength(key.road, store->Road(key.road).Count(), 0));
        }
        return gRoadGraphCalls - before;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new graph" : "after a reset");
        const int before = gRoadGraphCalls;
        for (size_t k = 0; k < kHeld; ++k) {
            const Key& key = keys[k];
            graph.GetEdgeCost(key.road, key.function, key.direction);
        }
        EXPECT_EQ(gRoadGraphCalls - before, static_cast<int>(kHeld));
        EXPECT_EQ(calls({0}), 0);
        EXPECT_EQ(calls({kHeld}), 1) << "replaces key 1, the oldest once key 0 was asked again";
        EXPECT_EQ(calls({0, 2, kHeld}), 0);
        EXPECT_EQ(calls({1}), 1) << "replaces key 3";
        // This in turn replaces key 4, the oldest by now, so the five keys asked next are all
        // still held.
        EXPECT_EQ(calls({3}), 1);
        EXPECT_EQ(calls({2, 0, 1, 3, kHeld}), 0);
        // Empties the cache, so the second round must again pay for each of its first 32,767 keys.
        graph.ResetCostCache();
    }
}

TEST(RoadGraphCosts, OneWayRoadsCostAMillionAgainstTheirWay)
{
    GraphFixture f = UShape();
    // Set before the first cost is asked, since whole-road costs are cached.
    f.store->Road(1).SetFlags(roadflags::kNoForward);
    const int32_t k = f.graph->DefaultCostFunction();
    EXPECT_FLOAT_EQ(f.graph->GetEdgeCost(1, k, 1), RoadGraph::kForbidden);
    EXPECT_FLOAT_EQ(f.graph->GetEdgeCost(1, k, 0), 100.0f);
    RoadRoute route;
    ASSERT_TRUE(f.graph->FindRoute(route, k, {10, 0}, {10, 100}));
    EXPECT_EQ(route.roads, std::vector<int32_t>{1});
    // Road 1 is the only link between the other two, so the route still takes it against its way:
    // a forbidden direction is very dear but does not close the road.
    EXPECT_GE(route.cost, RoadGraph::kForbidden);
}

namespace {

// FNV-1a 64 over what a search decides: the road list, both directions, the cost's bits and the
// nodes it made.
uint64_t RouteDigest(const RoadRoute& route, int32_t nodes)
{
    // The pinned digests depend on the order of these additions as well as on their values.
    BitsDigest digest;
    for (int32_t road : route.roads)
        digest.Add(static_cast<uint32_t>(road));
    digest.Add(static_cast<uint32_t>(route.startDirection));
    digest.Add(static_cast<uint32_t>(route.destinationDirection));
    digest.Add(route.cost);
    digest.Add(static_cast<uint32_t>(nodes));
    return digest.Value();
}

} // namespace

// The routes of the benchmark's junction grid, pinned: a faster search must choose every road,
// direction and cost as this one does, with a cold cost cache and a warm one.
TEST(RoadGraphSearch, JunctionGridRoutesAsStored)
{
    struct Case {
        Vec2f from;
        Vec2f to;
        uint64_t digest;
    };
    const Case cases[] = {
        {junction_grid::kFrom, junction_grid::kTo, 0x38414A01FD40D21Eull},
        {{990.0f, 3.0f}, {7.0f, 1975.0f}, 0xC0767B8C2032E81Dull},
        {{500.0f, 1000.0f}, {260.0f, 40.0f}, 0x3D3DEFF29A46447Full},
        {{13.0f, 620.0f}, {973.0f, 611.0f}, 0x4EF674EF0ABBDECBull},
    };
    auto store = junction_grid::MakeJunctionGrid();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    for (const Case& c : cases) {
        RoadRoute route;
        ASSERT_TRUE(graph->FindRoute(route, graph->DefaultCostFunction(), c.from, c.to));
        const uint64_t cold = RouteDigest(route, graph->NodeCount());
        // The route still holds its start and destination from FindRoute, so the search can be
        // repeated on it. The costs it needs were cached by the search just before.
        ASSERT_TRUE(graph->SearchRoute(route));
        EXPECT_EQ(RouteDigest(route, graph->NodeCount()), cold) << "warm cache";
        graph->ResetCostCache();
        ASSERT_TRUE(graph->SearchRoute(route));
        EXPECT_EQ(RouteDigest(route, graph->NodeCount()), cold) << "cold cache";
        // Eighteen characters and the terminating zero fit; the text gives the new digest in the
        // form of the table when a comparison fails.
        char text[24];
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(cold));
        EXPECT_EQ(cold, c.digest) << text;
    }
}

// Loops of roads inside a rectangle, loop cursors and the VAV roads of an area.

#include "worldgen/roads/RoadGraph.h"

#include "tests/worldgen/roads/RoadFixtures.h"
#include "worldgen/roads/StockRoads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kLoopTestType = 6;   // CHEMIN_DOUBLE, a type loops may use

struct LoopNetwork {
    std::unique_ptr<StockRoads> store = std::make_unique<StockRoads>();
    std::unique_ptr<RoadGraph> graph = std::make_unique<RoadGraph>();

    void Add(std::vector<Vec2f> points, uint8_t type = kLoopTestType) { AddTestRoad(*store, std::move(points), type); }
    void Finish()
    {
        // Roads and their flags have to be complete before this call, since the grid and the
        // junction rings are built from them here.
        FinishTestStore(*store);
        graph->Bind(store.get());
    }
};

/// A square ring of four roads with a spur leaving its south-east corner.
void AddSquareRing(LoopNetwork& net)
{
    net.Add({{0, 0}, {50, 0}, {100, 0}});
    net.Add({{100, 0}, {100, 100}});
    net.Add({{0, 100}, {100, 100}});   // stored against the ring's direction
    // Roads 2 and 3 both begin at (0, 100), so the ring has a junction where two first points
    // meet.
    net.Add({{0, 100}, {0, 0}});
    // The spur makes the corner at (100, 0) a junction of three roads, where the search has to
    // choose. It leads nowhere and leaves the rectangle.
    net.Add({{100, 0}, {200, -50}});
}

const Vec2f kLoopMin{-10, -10};
const Vec2f kLoopMax{110, 110};

} // namespace

TEST(RoadLoops, ARingIsFoundInTravelOrderWithItsLength)
{
    LoopNetwork net;
    AddSquareRing(net);
    net.Finish();
    RoadLoop loop;
    ASSERT_EQ(net.graph->FindLoop(kLoopMin, kLoopMax, loop), 4);
    EXPECT_EQ(loop.count, 4);
    EXPECT_NEAR(loop.length, 400.0f, 0.01f);
    std::vector<int32_t> roads(loop.roads.begin(), loop.roads.begin() + 4);
    std::vector<int32_t> sorted = roads;
    std::sort(sorted.begin(), sorted.end());
    // Sorted, because the test does not fix on which road or in which direction the loop starts.
    EXPECT_EQ(sorted, (std::vector<int32_t>{0, 1, 2, 3}));
    // Each road meets the next one, around the ring.
    for (size_t i = 0; i < 4; ++i) {
        const int32_t a = roads[i];
        const int32_t b = roads[(i + 1) % 4];
        // The last comparison covers two roads that both begin at their junction, as roads 2 and 3
        // do; the modulo also checks that the last road meets the first.
        EXPECT_TRUE(net.store->IsJoinedAtEnd(b, a) || net.store->IsJoinedAtEnd(a, b) ||
                    net.store->GetQuarterPoint(a, 0) == net.store->GetQuarterPoint(b, 0))
            << a << " " << b;
    }
}

TEST(RoadLoops, NoLoopInATreeOrThroughRefusedRoads)
{
    LoopNetwork tree;
    tree.Add({{0, 0}, {100, 0}});
    tree.Add({{100, 0}, {200, 0}});
    tree.Add({{100, 0}, {100, 100}});
    tree.Add({{100, 100}, {0, 100}});
    tree.Finish();
    RoadLoop loop;
    // Only the side from (0, 100) down to (0, 0) is missing, so the roads almost close. The search
    // must also reset the count in its output.
    EXPECT_EQ(tree.graph->FindLoop({-10, -10}, {210, 110}, loop), 0);
    EXPECT_EQ(loop.count, 0);

    LoopNetwork marked;
    AddSquareRing(marked);
    // One refused side is enough to open the ring. The next network does the same with a road of
    // type 5.
    marked.store->Road(2).SetFlags(roadflags::kNoLoop);
    marked.Finish();
    EXPECT_EQ(marked.graph->FindLoop(kLoopMin, kLoopMax, loop), 0);

    LoopNetwork wrongType;
    wrongType.Add({{0, 0}, {100, 0}});
    wrongType.Add({{100, 0}, {100, 100}});
    wrongType.Add({{100, 100}, {0, 100}}, 5);
    wrongType.Add({{0, 100}, {0, 0}});
    wrongType.Finish();
    EXPECT_EQ(wrongType.graph->FindLoop(kLoopMin, kLoopMax, loop), 0);

    // A road closed on itself, with a road leaving its junction: no loop.
    LoopNetwork closed;
    closed.Add({{0, 0}, {100, 0}, {100, 100}, {0, 0}});
    closed.Add({{0, 0}, {0, 100}});
    closed.Finish();
    EXPECT_EQ(closed.graph->FindLoop(kLoopMin, kLoopMax, loop), 0);
}

TEST(RoadLoops, TheRectangleBoundsTheSearch)
{
    LoopNetwork net;
    AddSquareRing(net);
    net.Finish();
    RoadLoop loop;
    // The rectangle now ends at z = 60, while the ring's far side lies at z = 100.
    EXPECT_EQ(net.graph->FindLoop({-10, -10}, {110, 60}, loop), 0);
    RoadGraph unbound;
    // A graph without a store finds nothing and returns 0.
    EXPECT_EQ(unbound.FindLoop(kLoopMin, kLoopMax, loop), 0);
}

TEST(RoadLoops, CursorWrapsAroundTheLoopBothWays)
{
    LoopNetwork net;
    AddSquareRing(net);
    net.Finish();
    RoadLoop loop;
    ASSERT_EQ(net.graph->FindLoop(kLoopMin, kLoopMax, loop), 4);
    LoopCursor at;
    net.graph->SetLoopCursor(at, loop, 0.0f);
    const Vec2f start = at.Position();
    net.graph->SetLoopCursor(at, loop, 5.0f);
    const Vec2f five = at.Position();
    EXPECT_NEAR((five - start).Length(), 5.0f, 1e-3f);

    // Distances wrap at the loop's length: 405 on a loop of 400 is the same place as 5.
    net.graph->SetLoopCursor(at, loop, loop.length + 5.0f);
    EXPECT_NEAR(at.distance, 5.0f, 1e-3f);
    EXPECT_NEAR((at.Position() - five).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(at.roadIndex, 0);

    // A negative distance counts back from the start, so -5 becomes 395, on the last of the four
    // roads.
    net.graph->SetLoopCursor(at, loop, -5.0f);
    EXPECT_NEAR(at.distance, loop.length - 5.0f, 1e-3f);
    EXPECT_EQ(at.roadIndex, 3);
    EXPECT_NEAR((at.Position() - start).Length(), 5.0f, 1e-3f);
    EXPECT_NEAR((at.Position() - five).Length(), 5.0f * std::sqrt(2.0f), 1e-3f);   // across the corner
    // Ten units ahead wraps past the start; running backwards looks the other way.
    EXPECT_NEAR((net.graph->LoopPointAhead(at) - five).Length(), 0.0f, 1e-3f);
    at.direction = -1;
    // SetLoopCursor has to keep the direction set above. Ten units backwards from 5 is 395, which
    // is 5 from the start; looking forwards would give 15.
    net.graph->SetLoopCursor(at, loop, 5.0f);
    EXPECT_NEAR((net.graph->LoopPointAhead(at) - start).Length(), 5.0f, 1e-3f);
}

TEST(RoadLoops, AtvRoadsAreCollectedByTypeInIndexOrder)
{
    LoopNetwork net;
    net.Add({{0, 0}, {100, 0}}, 15);
    net.Add({{0, 10}, {100, 10}}, 14);
    net.Add({{0, 20}, {50, 20}}, 13);
    net.Add({{0, 30}, {100, 30}}, 6);
    net.Add({{0, 40}, {30, 40}}, 13);
    net.Add({{500, 40}, {530, 40}}, 13);   // outside the rectangle
    net.Finish();
    RoadLoop loop;
    // Types 13 and 15 are taken, 14 and 6 are not. Roads 0, 2 and 4 remain, and their lengths add
    // up to 100 + 50 + 30 = 180.
    ASSERT_EQ(net.graph->CollectAtvRoads({-10, -10}, {110, 110}, loop), 3);
    EXPECT_EQ(loop.roads[0], 0);
    EXPECT_EQ(loop.roads[1], 2);
    EXPECT_EQ(loop.roads[2], 4);
    EXPECT_NEAR(loop.length, 180.0f, 0.01f);
}

TEST(RoadLoops, AtvRoadsBeyondWhatALoopHoldsAreLeftOut)
{
    LoopNetwork net;
    for (int32_t i = 0; i < 300; ++i)
        net.Add({{0, float(i) * 3.0f}, {10, float(i) * 3.0f}}, 13);
    net.Finish();
    RoadLoop loop;
    // All 300 roads match and lie inside the rectangle. The first ones by index fill the loop and
    // the rest are dropped without an error.
    EXPECT_EQ(net.graph->CollectAtvRoads({-10, -10}, {20, 1000}, loop), RoadLoop::kMaxRoads);
    EXPECT_EQ(loop.roads[RoadLoop::kMaxRoads - 1], RoadLoop::kMaxRoads - 1);
}

TEST(RoadLoops, ALatticeLargerThanTheNodeStorageGivesALoopThatFits)
{
    // 101 x 101 junctions 10 units apart: more than the graph's nodes, all inside the rectangle.
    LoopNetwork net;
    constexpr int32_t kSide = 101;
    for (int32_t z = 0; z < kSide; ++z) {
        for (int32_t x = 0; x < kSide; ++x) {
            // No road leaves the last column or row, which gives 2 x 101 x 100 = 20200 roads.
            if (x + 1 < kSide)
                net.Add({{float(x) * 10, float(z) * 10}, {float(x + 1) * 10, float(z) * 10}});
            if (z + 1 < kSide)
                net.Add({{float(x) * 10, float(z) * 10}, {float(x) * 10, float(z + 1) * 10}});
        }
    }
    net.Finish();
    RoadLoop loop;
    const int32_t count = net.graph->FindLoop({-5, -5}, {1005, 1005}, loop);
    // A single square of the lattice has 4 roads, so a loop of more than 9 has to go around
    // several squares. It must still fit both the loop's road limit and the graph's node limit.
    EXPECT_GT(count, 9);
    EXPECT_LE(count, RoadLoop::kMaxRoads);
    EXPECT_LE(net.graph->NodeCount(), RoadGraph::kMaxNodes);
    // Each road is 10 units long, so the length also confirms the count.
    EXPECT_NEAR(loop.length, float(count) * 10.0f, 0.01f);
}

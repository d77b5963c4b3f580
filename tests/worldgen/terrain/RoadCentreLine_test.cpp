/*
 * Checks the centre line of a road within its chain, the line offset to one side, the shoulder
 * width at a junction and the clean-up of a road network. Tests that work on stored roads add them
 * to the RoadFormWorld's store first and then call Bind, which lets the form reach the store. The
 * offset test needs no roads, since it fills the chain's points by hand.
 */
#include "tests/worldgen/terrain/RoadFormFixture.h"
#include "worldgen/terrain/RoadCentreLine.h"
#include "worldgen/terrain/RoadChain.h"
#include "worldgen/terrain/RoadNetworkCleanUp.h"

#include <algorithm>

namespace {

// Points every step units from x0 to x1 along z.
std::vector<Vec2f> StraightPoints(float x0, float x1, float step, float z = 0.0f)
{
    std::vector<Vec2f> out;
    // The small margin keeps the end point when the repeated additions land slightly above x1.
    for (float x = x0; x <= x1 + 1e-3f; x += step)
        out.push_back({x, z});
    return out;
}

} // namespace

TEST(RoadCentreLine, ARoadThroughAJunctionKeepsOnlyItsOwnPointsButItsPlaceInTheChain)
{
    RoadFormWorld w;
    AddTestRoad(w.store, StraightPoints(0.0f, 100.0f, 50.0f), roadtype::kRouteSimple);
    const int32_t second = AddTestRoad(w.store, StraightPoints(100.0f, 200.0f, 50.0f), roadtype::kRouteSimple);
    w.Bind();
    RoadChain chain(w.Form(), w.store);
    // The chain counts both roads, yet its points are those of the second one. Its arcs still
    // start at 100, the length of the road before it.
    BuildRoadCentreLine(chain, second, 500.0f);
    EXPECT_EQ(chain.count, 2);
    ASSERT_GE(chain.points.Size(), 2);
    EXPECT_EQ(chain.first, 0);
    EXPECT_EQ(chain.last, chain.points.Size() - 1);
    EXPECT_NEAR(chain.points[0].x, 100.0f, 1e-3f);
    EXPECT_NEAR(chain.points[chain.last].x, 200.0f, 1e-3f);
    EXPECT_NEAR(chain.startArc, 100.0f, 1e-2f);
    EXPECT_NEAR(chain.endArc, 200.0f, 1e-2f);
}

TEST(RoadCentreLine, AnOffsetLineRunsParallelAndSplitsCornersBetweenBothPieces)
{
    RoadFormWorld w;
    RoadChain chain(w.Form(), w.store);
    for (const Vec2f& p : {Vec2f(0.0f, 0.0f), Vec2f(10.0f, 0.0f), Vec2f(10.0f, 10.0f)})
        chain.points.Push(p);
    chain.first = 0;
    chain.last = 2;
    OffsetLine out;
    OffsetChainLine(out, chain, 2.0f);
    ASSERT_EQ(out.count, 3);
    // Left of a piece running along +x is +z.
    EXPECT_NEAR(out.points[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(out.points[0].y, 2.0f, 1e-5f);
    // The last piece runs along +z, where left is -x, so x = 10 - 2 = 8.
    EXPECT_NEAR(out.points[2].x, 8.0f, 1e-5f);
    EXPECT_NEAR(out.points[2].y, 10.0f, 1e-5f);
    // The corner moves along the normal of the chord from (0, 0) to (10, 10).
    EXPECT_NEAR(out.points[1].x, 10.0f - 2.0f * 0.70710678f, 1e-4f);
    EXPECT_NEAR(out.points[1].y, 2.0f * 0.70710678f, 1e-4f);
    EXPECT_EQ(out.first, 0);
    EXPECT_EQ(out.last, 2);
    EXPECT_FLOAT_EQ(out.firstArc, 0.0f);
    EXPECT_FLOAT_EQ(out.lastArc, out.endArc);
    // Each offset piece is about 8.6 long, 17.2 in all, so the arc is measured along the offset
    // line and not along the 20 units of the chain.
    EXPECT_GT(out.endArc, 15.0f);
}

TEST(RoadCentreLine, TheJunctionShoulderIsTheWidestOfTheRing)
{
    RoadFormWorld w;
    AddTestRoad(w.store, {{0.0f, 0.0f}, {100.0f, 0.0f}}, roadtype::kRouteSimple);
    AddTestRoad(w.store, {{0.0f, 0.0f}, {0.0f, 100.0f}}, roadtype::kSentierLarge);
    w.Bind();
    const float widest = std::max(GetRoadType(roadtype::kRouteSimple)->shoulderInnerEdge,
                                  GetRoadType(roadtype::kSentierLarge)->shoulderInnerEdge);
    // The roads meet at (0, 0), where the wider shoulder counts. The second call looks at the free
    // end of road 0, where its own shoulder is all there is.
    EXPECT_FLOAT_EQ(JunctionShoulder(w.store, 1, 0), widest);
    EXPECT_FLOAT_EQ(JunctionShoulder(w.store, 0, 1), GetRoadType(roadtype::kRouteSimple)->shoulderInnerEdge);
}

TEST(RoadNetworkCleanUp, RoadsDoublingEachOtherGoAndStraightRoadsLoseTheirSparePoints)
{
    RoadFormWorld w;
    // Two roads between the same two junctions: each one's ends both join the other.
    AddTestRoad(w.store, {{0.0f, 500.0f}, {100.0f, 500.0f}}, roadtype::kRouteSimple);
    AddTestRoad(w.store, {{0.0f, 500.0f}, {50.0f, 550.0f}, {100.0f, 500.0f}}, roadtype::kRouteSimple);
    // A straight road alone, with a point every 5 units.
    AddTestRoad(w.store, StraightPoints(0.0f, 200.0f, 5.0f), roadtype::kRouteSimple);
    w.Bind();
    const int32_t removed = CleanUpRoadNetwork(w.Form());
    // Both doubling roads go, not just one of them, so the straight road moves up to index 0.
    ASSERT_EQ(w.store.GetNbItems(), 1);
    EXPECT_EQ(w.store.Road(0).Count(), 2);
    // The straight road had 41 points and keeps its two ends, so 39 were removed. The points of
    // the two dropped roads are not in the count.
    EXPECT_EQ(removed, 39);
    const std::vector<Vec2f> points = TestRoadPoints(w.store, 0);
    EXPECT_NEAR(points.front().x, 0.0f, 0.25f);
    EXPECT_NEAR(points.back().x, 200.0f, 0.25f);
}

TEST(RoadNetworkCleanUp, WithoutAStoreNothingHappens)
{
    // Bind is not called, so the form has no store to work on.
    RoadFormWorld w;
    EXPECT_EQ(CleanUpRoadNetwork(w.Form()), 0);
}

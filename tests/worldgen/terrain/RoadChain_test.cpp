/*
 * Checks how roads join into chains at junctions and how a chain's points and heights are then
 * worked out. Each test adds roads to the store of a RoadFormWorld and calls Bind once the last
 * road is in, which builds the rings and the grid. Two roads count as continuing when their end
 * directions at a shared ring are most opposite, and the chain tests walk such joins outward from
 * one current road. Expected values come from simple layouts, such as stars round the origin and
 * straight lines along x.
 */
#include "tests/worldgen/terrain/RoadFormFixture.h"
#include "worldgen/terrain/RoadChain.h"

#include <cmath>

namespace {

Vec2f AtAngle(float degrees, float distance)
{
    // The pi constant is a float, so right angles come out only nearly exact: 90 degrees at
    // distance 50 gives an x close to zero, not zero.
    const float radians = degrees * 3.14159265f / 180.0f;
    return {distance * std::cos(radians), distance * std::sin(radians)};
}

// Roads of one type radiating from the origin at the given angles, each 100 units long.
void AddStar(StockRoads& store, const std::vector<float>& angles, uint8_t type = roadtype::kRouteSimple)
{
    // Each road is stored outward, so its end 0 is the one at the origin. In an empty store, a
    // road's index equals the position of its angle in the list.
    for (float angle : angles)
        AddTestRoad(store, {{0.0f, 0.0f}, AtAngle(angle, 50.0f), AtAngle(angle, 100.0f)}, type);
}

// The pair of ring entries (first count of them) whose directions are most opposite.
std::pair<int32_t, int32_t> MostOpposite(const StockRoads& store, const int32_t* ring, const int32_t* ends, int32_t count)
{
    // Stays {-1, -1} when count is below 2, as there is then no pair to compare.
    std::pair<int32_t, int32_t> best{-1, -1};
    float least = 100000.0f;
    for (int32_t a = 0; a < count; ++a)
        for (int32_t b = a + 1; b < count; ++b) {
            // Directions that point apart give the smallest dot product: for unit vectors 0 and
            // 170 degrees give about -0.98, 0 and 90 give 0.
            const float dot = Vec2f::Dot(store.GetEndDirection(ring[a], ends[a]), store.GetEndDirection(ring[b], ends[b]));
            // The strict comparison keeps the earliest pair on a tie, so the result depends on
            // ring order.
            if (dot < least) {
                least = dot;
                // Holds road indices taken from the ring, not positions in it.
                best = {ring[a], ring[b]};
            }
        }
    return best;
}

} // namespace

TEST(RoadChain, ThreeRoadsOfEqualPriorityContinueIntoTheMostOpposite)
{
    RoadFormWorld w;
    AddStar(w.store, {0.0f, 90.0f, 170.0f});
    w.Bind();
    const JunctionPair pair = JunctionContinuation(w.store, 0, 0);
    ASSERT_TRUE(pair.Found());
    // Min and max make the check independent of which road comes back as roadA. The expected pair
    // is 0 and 170 degrees, roads 0 and 2.
    EXPECT_EQ(std::min(pair.roadA, pair.roadB), 0);
    EXPECT_EQ(std::max(pair.roadA, pair.roadB), 2);
    EXPECT_EQ(pair.endA, 0);
    EXPECT_EQ(pair.endB, 0);
}

TEST(RoadChain, TheHighestPriorityWinsAndRoadsWithoutOneDoNotContinue)
{
    RoadFormWorld w;
    // A paved road meets two trails: only one road has the top priority, so nothing continues.
    AddStar(w.store, {0.0f}, roadtype::kRouteSimple);
    AddStar(w.store, {90.0f, 180.0f}, roadtype::kSentierLarge);
    // Two bridges have no priority at all.
    AddTestRoad(w.store, {{500.0f, 0.0f}, {600.0f, 0.0f}}, roadtype::kBridge);
    AddTestRoad(w.store, {{600.0f, 0.0f}, {700.0f, 0.0f}}, roadtype::kBridge);
    w.Bind();
    // Road 1 is the first trail, asked at the origin. The other trail has the same type, but the
    // paved road outranks both.
    EXPECT_FALSE(JunctionContinuation(w.store, 1, 0).Found());
    // End 1 of road 3 lies at x = 600, where road 4 starts.
    EXPECT_FALSE(JunctionContinuation(w.store, 3, 1).Found());
}

TEST(RoadChain, ARingOfMoreThanSixteenRoadsIsSeenThroughItsFirstSixteen)
{
    RoadFormWorld w;
    // Sixteen roads fan out over 150 degrees; the seventeenth, last in ring order, runs straight
    // on from the first.
    std::vector<float> angles;
    for (int32_t i = 0; i < 16; ++i)
        angles.push_back(static_cast<float>(i) * 10.0f);
    angles.push_back(180.0f);
    // Brings the ring to 18 entries and repeats the direction of the road at index 10.
    angles.push_back(100.0f);
    AddStar(w.store, angles);
    w.Bind();
    int32_t ring[StockRoads::kMaxRingEnds];
    int32_t ends[StockRoads::kMaxRingEnds];
    ASSERT_EQ(w.store.ListRingEnds(0, 0, ring, ends), 18);
    const auto seen = MostOpposite(w.store, ring, ends, 16);
    // Without this difference the test would pass even if the whole ring were searched. The road
    // at 180 degrees is exactly opposite the first, while 150 is the widest angle among the first
    // sixteen added.
    ASSERT_NE(seen, MostOpposite(w.store, ring, ends, 18)) << "the last two roads would change the answer";
    const JunctionPair pair = JunctionContinuation(w.store, 0, 0);
    EXPECT_EQ(pair.roadA, seen.first);
    EXPECT_EQ(pair.roadB, seen.second);
}

TEST(RoadChain, AChainFollowsItsRoadsBothWaysAndStopsAtTwentyEachWay)
{
    RoadFormWorld w;
    // 45 roads of 10 units end to end along x; every other one stored backwards.
    for (int32_t i = 0; i < 45; ++i) {
        const Vec2f a(10.0f * static_cast<float>(i), 0.0f);
        const Vec2f b(a.x + 10.0f, 0.0f);
        // Odd roads run from b to a, so a chain walking towards larger x has to read them
        // reversed.
        AddTestRoad(w.store, i % 2 == 0 ? std::vector<Vec2f>{a, b} : std::vector<Vec2f>{b, a}, roadtype::kRouteSimple);
    }
    w.Bind();
    RoadChain chain(w.Form(), w.store);
    chain.AppendCurrent(22);
    // The reach far exceeds the 450 units of road, and 22 roads lie on either side of road 22, so
    // only the limit of twenty can end the chain: roads 2 to 42, 41 entries.
    ExtendChain(chain, 1.0e6f);
    ASSERT_EQ(chain.count, 41);
    EXPECT_EQ(chain.current, 20);
    EXPECT_EQ(chain.RoadAt(0), 2);
    EXPECT_EQ(chain.RoadAt(40), 42);
    for (int32_t i = 0; i < chain.count; ++i)
        EXPECT_EQ(chain.ReversedAt(i), chain.RoadAt(i) % 2 == 1) << "entry " << i;
    DecodeChainPoints(chain);
    // Neighbouring roads share their junction point, which is kept once: 41 roads of two points
    // give 42 points, not 82.
    EXPECT_EQ(chain.points.Size(), 42);
    // first and last are the point indices of the current road, which has 20 roads before it.
    EXPECT_EQ(chain.first, 20);
    EXPECT_EQ(chain.last, 21);
    for (int32_t i = 0; i < chain.points.Size(); ++i)
        EXPECT_FLOAT_EQ(chain.points[i].x, 20.0f + 10.0f * static_cast<float>(i));

    // A short reach takes roads until their length reaches it.
    RoadChain near(w.Form(), w.store);
    near.AppendCurrent(22);
    ExtendChain(near, 25.0f);
    // Each side takes roads of 10 units until it has at least 25, so three of them, and 3 + 1 + 3
    // makes 7.
    EXPECT_EQ(near.count, 7);
}

TEST(RoadChain, ChainsOfMoreThan512PointsMoveToTheHeap)
{
    RoadFormWorld w;
    std::vector<Vec2f> points;
    for (int32_t i = 0; i < 600; ++i)
        points.push_back({static_cast<float>(i) * 1.5f, static_cast<float>(i % 2)});
    AddTestRoad(w.store, points, roadtype::kRouteSimple);
    AddTestRoad(w.store, {{0.0f, 100.0f}, {10.0f, 100.0f}}, roadtype::kRouteSimple);
    w.Bind();
    RoadChain chain(w.Form(), w.store);
    chain.AppendCurrent(0);
    DecodeChainPoints(chain);
    EXPECT_EQ(chain.points.Size(), 600);
    EXPECT_TRUE(chain.points.OnHeap());
    EXPECT_FLOAT_EQ(chain.points[599].x, 898.5f);
    RoadChain small(w.Form(), w.store);
    small.AppendCurrent(1);
    DecodeChainPoints(small);
    EXPECT_FALSE(small.points.OnHeap());
}

TEST(RoadChain, AStraightProfileFollowsTheLineBetweenTheEndHeights)
{
    // Rolling terrain; the road's ends sit at heights 10 and 50.
    auto terrain = [](float x, float) { return 10.0f + 0.04f * x + 6.0f * std::sin(x * 0.05f) * std::sin(x * 0.00314159f); };
    RoadFormWorld w(terrain);
    AddTestRoad(w.store, {{0.0f, 0.0f}, {500.0f, 0.0f}, {1000.0f, 0.0f}}, roadtype::kRouteSimple);
    w.Bind();
    // A copy, so that setting straightProfile leaves the shared road type table unchanged for
    // other tests.
    RoadTypeParams straight = *GetRoadType(roadtype::kRouteSimple);
    straight.straightProfile = 1.0f;
    RoadChain chain(w.Form(), w.store);
    chain.AppendCurrent(0);
    DecodeChainPoints(chain);
    ChainArcLengths(chain);
    // Capped at a quarter of the length, so at most 250 of the road's 1000 units.
    chain.smoothing = std::min(std::max(straight.coreWidth * straight.smoothingFactor, straight.smoothingMin),
                               chain.totalLength * 0.25f);
    const int32_t count = static_cast<int32_t>(chain.totalLength * straight.profileDensity) + 3;
    chain.heights.Resize(count);
    for (int32_t i = 0; i < count; ++i) {
        // Sample 0 lies one smoothing length before the road's start, so the heights begin on the
        // terrain outside the road.
        const float w_ = -chain.smoothing + static_cast<float>(i) * straight.profileStep;
        chain.heights[i] = terrain(w_, 0.0f);
    }
    BlendJunctionHeights(chain, straight);
    const float h0 = terrain(0.0f, 0.0f);
    const float h1 = terrain(1000.0f, 0.0f);
    for (int32_t i : {150, 250, 350}) {
        const float arc = -chain.smoothing + static_cast<float>(i) * straight.profileStep;
        const float g = (arc - chain.smoothing) / chain.totalLength;
        EXPECT_NEAR(chain.heights[i], (1.0f - g) * h0 + g * h1, 1e-3f) << "arc " << arc;
    }
}

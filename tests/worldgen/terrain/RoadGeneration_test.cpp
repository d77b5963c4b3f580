#include "worldgen/terrain/RoadGeneration.h"

#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadEdgeCosts.h"
#include "worldgen/roads/RoadJobQueue.h"
#include "worldgen/roads/RoadPieces.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/RoadRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// A flat world whose density field and altitude the test sets, with a cliff east of cliffX and,
/// for the road search, a wall no road climbs along z = 0 east of wallX and heights that change by
/// bumps or more between any two neighbouring cells.
struct GenerationTestFields {
    float density = 1.0f;
    float altitude = 0.0f;
    float cliffX = 1e9f;
    float wallX = 1e9f;
    float bumps = 0.0f;
};

float GenerationTestAltitude(void* data, float x, float)
{
    const auto& f = *static_cast<GenerationTestFields*>(data);
    return x > f.cliffX ? f.altitude + 1000.0f : f.altitude;
}

float GenerationTestDensity(void* data, float, float)
{
    // The job maps v to clamp(1.2 v - 0.1): density 1 needs v = 11/12, 0 needs v = 1/12.
    return (static_cast<GenerationTestFields*>(data)->density + 0.1f) / 1.2f;
}

float GenerationTestCalm(void*, float, float)
{
    return 1.0f;
}

void GenerationTestSample(void* data, float x, float z, RoadSample& out)
{
    const auto& f = *static_cast<GenerationTestFields*>(data);
    const auto cell = [](float v) { return static_cast<int32_t>(std::floor(v / 30.0f)) % 3; };
    const float bump = f.bumps * static_cast<float>(cell(x) + 3 * cell(z));
    out = {x, (x > f.wallX && std::fabs(z) < 300.0f ? 1000.0f : 0.0f) + bump, z, 1.0f};
}

class RoadGenerationTest : public ::testing::Test {
protected:
    StockRoads roads;
    GenerationTestFields fields;
    RoadGenerationWorld world;

    void SetUp() override
    {
        const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        SetUpRoadTypes(colour, colour, colour);
        world.roads = &roads;
        world.sample = {&GenerationTestSample, &fields};
        world.altitude = &GenerationTestAltitude;
        world.fieldA = &GenerationTestDensity;
        world.fieldB = &GenerationTestCalm;
        world.fieldData = &fields;
    }

    int32_t lastRecord = -1;

    /// Adds the road as consecutive records when it is too wide for one; lastRecord is its last.
    int32_t Add(std::vector<Vec2f> points, uint8_t type)
    {
        const int32_t road = AddRoadInPieces(roads, points.data(), static_cast<int32_t>(points.size()), type);
        EXPECT_GE(road, 0);
        lastRecord = roads.GetNbItems() - 1;
        return road;
    }

    /// A straight road from a to b in pieces of at most step units.
    int32_t AddLine(const Vec2f& a, const Vec2f& b, uint8_t type, float step = 100.0f)
    {
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int32_t n = std::max(1, static_cast<int32_t>(std::ceil(length / step)));
        std::vector<Vec2f> points;
        for (int32_t i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        return Add(points, type);
    }

    /// Sets road (the last added) as the region's new road, cut from point pointA of piece pieceA to
    /// point pointB of piece pieceB.
    void SetCut(RoadRegion& region, int32_t road, int32_t pieceA, int32_t pointA, int32_t pieceB, int32_t pointB)
    {
        region.newRoad = road;
        region.newRoadLastRecord = lastRecord;
        region.newRoadLastPoint = region.ChainCount(road, lastRecord) - 1;
        region.pieceA = pieceA;
        region.pointA = pointA;
        region.pieceB = pieceB;
        region.pointB = pointB;
    }

    /// A ring of 14 roads round a square of half-side h, set as the command roads of the first region.
    void SetFirstRing(RoadGeneration& generation, float h)
    {
        const Vec2f corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        std::vector<int32_t> list(RoadGeneration::kCommandRoadCount, -1);
        std::vector<int32_t> lasts(RoadGeneration::kCommandRoadCount, -1);
        int32_t k = 0;
        for (int32_t side = 0; side < 4; ++side) {
            const int32_t parts = side < 2 ? 4 : 3;
            for (int32_t p = 0; p < parts; ++p) {
                const Vec2f a = corners[side];
                const Vec2f b = corners[(side + 1) % 4];
                const float t0 = static_cast<float>(p) / static_cast<float>(parts);
                const float t1 = static_cast<float>(p + 1) / static_cast<float>(parts);
                const auto position = static_cast<size_t>(RoadGeneration::kFirstRingCommands[k++]);
                list[position] = AddLine({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0},
                                         {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}, 12, h / 30.0f);
                lasts[position] = lastRecord;
            }
        }
        generation.SetCommandList(list, lasts);
    }

    /// A square region of side s centred on the origin, one road per side, in ring order.
    RoadRegion Square(float s, uint8_t type = 12) { return Box(s, s, type, s / 10.0f); }

    /// A w x h rectangle centred on the origin, one road per side (points step apart), in ring order.
    RoadRegion Box(float w, float h, uint8_t type, float step)
    {
        const Vec2f c[4] = {{-w / 2.0f, -h / 2.0f}, {w / 2.0f, -h / 2.0f}, {w / 2.0f, h / 2.0f}, {-w / 2.0f, h / 2.0f}};
        RoadRegion region;
        region.world = &world;
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t road = AddLine(c[i], c[(i + 1) % 4], type, step);
            region.AddWholeRoad(road, lastRecord);
        }
        roads.ComputeBounds();
        roads.BuildGrid(true);
        return region;
    }
};

} // namespace

TEST(RegionClass, TheRoadClassFallsWithAreaAltitudeAndDensity)
{
    EXPECT_EQ(ChooseRegionClass(10000000.0f, 2000.0f, 1.0f), 11);
    EXPECT_EQ(ChooseRegionClass(10000000.0f, 2500.0f, 1.0f), 9);
    EXPECT_EQ(ChooseRegionClass(10000000.0f, 2000.0f, 0.0f), 6);
    EXPECT_EQ(ChooseRegionClass(30000000.0f, 0.0f, 1.0f), 12);
    EXPECT_EQ(ChooseRegionClass(600.0f, 0.0f, 1.0f), 0);
    // Class values without a road type of their own build double roads by the route cost.
    EXPECT_EQ(RegionSearchFor(8).type, 8);
    EXPECT_EQ(RegionSearchFor(8).cost, &EdgeCostForest);
    EXPECT_EQ(RegionSearchFor(7).type, 12);
    EXPECT_EQ(RegionSearchFor(7).cost, &EdgeCostRoute);
    EXPECT_EQ(RegionSearchFor(6).type, 6);
    EXPECT_EQ(RegionSearchFor(0).cost, &EdgeCostHidden);
    EXPECT_EQ(ShortenedRoadType(9, 350.0f), 6);
    EXPECT_EQ(ShortenedRoadType(9, 150.0f), 4);
    EXPECT_EQ(ShortenedRoadType(9, 500.0f), 9);
    EXPECT_EQ(ShortenedRoadType(4, 10.0f), 4);
}

TEST_F(RoadGenerationTest, ASquareRegionHasItsAreaContainsItsCentreAndSplitsInTwoFourPieceChildren)
{
    RoadRegion region = Square(3162.2776f);
    EXPECT_NEAR(region.Area(), 10000000.0f, 5000.0f);
    EXPECT_NEAR(region.Perimeter(), 4.0f * 3162.2776f, 1.0f);
    Vec2f centre;
    ASSERT_TRUE(region.FindCentre(centre));
    EXPECT_NEAR(centre.x, 0.0f, 50.0f);
    EXPECT_NEAR(centre.y, 0.0f, 50.0f);
    EXPECT_TRUE(region.Contains(centre.x, centre.y));
    EXPECT_FALSE(region.Contains(5000.0f, 0.0f));

    SetCut(region, AddLine({0.0f, -1581.1388f}, {0.0f, 1581.1388f}, 6, 316.22776f), 0, 5, 2, 5);
    RoadRegion a;
    RoadRegion b;
    ASSERT_TRUE(SplitRegion(region, a, true));
    ASSERT_TRUE(SplitRegion(region, b, false));
    ASSERT_EQ(a.pieceCount, 4);
    ASSERT_EQ(b.pieceCount, 4);
    EXPECT_EQ(a.pieces[0].road, region.newRoad);
    EXPECT_EQ(a.pieces[2].road, region.pieces[1].road);
    EXPECT_EQ(b.pieces[2].road, region.pieces[3].road);
    EXPECT_NEAR(a.Area() + b.Area(), region.Area(), 5000.0f);
}

TEST_F(RoadGenerationTest, AChildPast64PiecesIsLeftEmpty)
{
    // A ring of 64 three-point roads round a circle, cut between the middles of pieces 0 and 1:
    // the short side keeps 3 pieces, the long side would need 65.
    RoadRegion region;
    region.world = &world;
    const auto corner = [](int32_t i) {
        const double angle = 6.283185307179586 * i / RoadRegion::kMaxPieces;
        return Vec2f(static_cast<float>(5000.0 * std::cos(angle)), static_cast<float>(5000.0 * std::sin(angle)));
    };
    for (int32_t i = 0; i < RoadRegion::kMaxPieces; ++i) {
        const Vec2f a = corner(i);
        const Vec2f b = corner(i + 1);
        ASSERT_TRUE(region.AddWholeRoad(Add({a, (a + b) * 0.5f, b}, 12)));
    }
    EXPECT_FALSE(region.AddWholeRoad(0));
    SetCut(region, AddLine(region.PointOf(0, 1), region.PointOf(1, 1), 6), 0, 1, 1, 1);
    RoadRegion shortSide;
    RoadRegion longSide;
    EXPECT_TRUE(SplitRegion(region, shortSide, true));
    EXPECT_EQ(shortSide.pieceCount, 3);
    EXPECT_FALSE(SplitRegion(region, longSide, false));
    EXPECT_EQ(longSide.pieceCount, 0);
}

TEST_F(RoadGenerationTest, BridgesGiveNoSamplesAndARegionOfBridgesGetsNoRoad)
{
    RoadRegion region = Square(3000.0f, RoadRegion::kBridgeType);
    Vec2f centre;
    EXPECT_FALSE(region.FindCentre(centre));
    RoadRegion::Ring ring;
    region.ArcRing(ring);
    for (const RegionRingEntry& entry : ring)
        EXPECT_LT(entry.piece, 0);
    BuilderRoads builder;
    builder.Bind(&roads, nullptr);
    const int32_t before = roads.GetNbItems();
    RegionRoadJob(&builder, &region);
    EXPECT_EQ(region.newRoad, -1);
    EXPECT_EQ(roads.GetNbItems(), before);
}

TEST_F(RoadGenerationTest, ARegionJobCutsASquareWithARoadOfItsClass)
{
    RoadRegion region = Square(3162.2776f);
    BuilderRoads builder;
    builder.Bind(&roads, nullptr);
    RegionRoadJob(&builder, &region);
    ASSERT_GE(region.newRoad, 0);
    EXPECT_EQ(roads.Road(region.newRoad).Type(), 11);
    EXPECT_NE(region.pieceA, region.pieceB);
    fields.altitude = 3000.0f;
    RoadRegion high = region;
    high.newRoad = -1;
    RegionRoadJob(&builder, &high);
    ASSERT_GE(high.newRoad, 0);
    EXPECT_EQ(roads.Road(high.newRoad).Type(), 9);
}

TEST_F(RoadGenerationTest, ARegionJobWhoseClassesFindNoRoadFallsToAHiddenTrail)
{
    // Every step climbs at least 20 over 42 units, too steep for every road but the hidden trail:
    // the classes from 11 down all fail, every pair of the ring tried for each, before the last.
    fields.bumps = 20.0f;
    RoadRegion region = Square(3162.2776f);
    BuilderRoads builder;
    builder.Bind(&roads, nullptr);
    RegionRoadJob(&builder, &region);
    ASSERT_GE(region.newRoad, 0);
    EXPECT_EQ(roads.Road(region.newRoad).Type(), 0);
    EXPECT_NE(region.pieceA, region.pieceB);
}

TEST_F(RoadGenerationTest, ARegionRoadMayLeaveAndMeetLongSidesOnAnyOfTheirRecords)
{
    // A 16,000 x 4000 rectangle whose sides are stored as many records. The chord across its
    // middle is walled off east of x = -3500: the road goes round the wall's end, leaving the
    // south side and meeting the north side thousands of units from the records that hold the
    // chord's own points.
    fields.wallX = -3500.0f;
    RoadRegion region = Box(16000.0f, 4000.0f, 12, 200.0f);
    ASSERT_GT(region.pieces[0].lastRoad, region.pieces[0].road + 4);
    BuilderRoads builder;
    builder.Bind(&roads, nullptr);
    RegionRoadJob(&builder, &region);
    ASSERT_GE(region.newRoad, 0);
    ASSERT_EQ(std::min(region.pieceA, region.pieceB), 0);
    ASSERT_EQ(std::max(region.pieceA, region.pieceB), 2);
    // The junctions are points of the whole sides, where the new road's ends lie.
    const int32_t last = region.ChainCount(region.newRoad, region.newRoadLastRecord) - 1;
    ASSERT_EQ(region.newRoadLastPoint, last);
    const Vec2f start = roads.GetPoint(region.newRoad, 0);
    const Vec2f end = roads.GetPoint(region.newRoadLastRecord, roads.Road(region.newRoadLastRecord).Count() - 1);
    const Vec2f onA = region.PointOf(region.pieceA, region.pointA);
    const Vec2f onB = region.PointOf(region.pieceB, region.pointB);
    EXPECT_LT(std::hypot(start.x - onA.x, start.y - onA.y), 200.0f);
    EXPECT_LT(std::hypot(end.x - onB.x, end.y - onB.y), 200.0f);
    EXPECT_LT(start.x, -3500.0f);
    EXPECT_LT(end.x, 0.0f);
}

TEST_F(RoadGenerationTest, ARegionInAStoreOfItsOwnGetsTheRoadItGetsInTheWorldsStore)
{
    // Long sides of many records, and roads beside the region that its own store leaves out.
    fields.wallX = -3500.0f;
    AddLine({-9000.0f, 5000.0f}, {9000.0f, 5000.0f}, 6);
    RoadRegion region = Box(16000.0f, 4000.0f, 12, 200.0f);
    AddLine({-9000.0f, -5000.0f}, {9000.0f, -5000.0f}, 6);
    RoadRegion own = region;
    StockRoads ownRoads;
    ASSERT_TRUE(own.MovePiecesInto(ownRoads));
    ASSERT_EQ(own.pieces[0].road, 0);
    ASSERT_EQ(own.pieces[1].road, region.pieces[1].road - region.pieces[0].road);
    BuilderRoads builder;
    builder.Bind(&roads, nullptr);
    BuildRegionRoad(builder, world, own);
    EXPECT_EQ(builder.roads, &roads);
    RegionRoadJob(&builder, &region);
    ASSERT_GE(region.newRoad, 0);
    ASSERT_GE(own.newRoad, 0);
    EXPECT_EQ(own.newRoad, ownRoads.GetNbItems() - (region.newRoadLastRecord - region.newRoad) - 1);
    EXPECT_EQ(own.newRoadLastRecord - own.newRoad, region.newRoadLastRecord - region.newRoad);
    EXPECT_EQ(own.newRoadLastPoint, region.newRoadLastPoint);
    EXPECT_EQ(own.pieceA, region.pieceA);
    EXPECT_EQ(own.pointA, region.pointA);
    EXPECT_EQ(own.pieceB, region.pieceB);
    EXPECT_EQ(own.pointB, region.pointB);
    for (int32_t k = 0; k <= region.newRoadLastRecord - region.newRoad; ++k) {
        const int32_t r = region.newRoad + k;
        const int32_t o = own.newRoad + k;
        EXPECT_EQ(ownRoads.Road(o).Type(), roads.Road(r).Type());
        ASSERT_EQ(ownRoads.Road(o).Count(), roads.Road(r).Count());
        for (int32_t i = 0; i < roads.Road(r).Count(); ++i)
            EXPECT_TRUE(ownRoads.GetQuarterPoint(o, i) == roads.GetQuarterPoint(r, i)) << k << " " << i;
    }
}

TEST_F(RoadGenerationTest, WithoutACommandPassTheFirstRingComesFromTheDefaultList)
{
    for (int32_t i = 0; i < RoadGeneration::kCommandRoadCount; ++i)
        AddLine({static_cast<float>(i) * 10.0f, 0.0f}, {static_cast<float>(i) * 10.0f, 5.0f}, 12);
    RoadGeneration generation(world);
    RoadRegion region;
    ASSERT_TRUE(generation.BuildFirstRegion(region));
    EXPECT_EQ(region.pieceCount, 14);
    EXPECT_EQ(region.pieces[0].road, 56);
    // A failed command road in the ring: the region is refused.
    std::vector<int32_t> list(RoadGeneration::kDefaultCommandList, RoadGeneration::kDefaultCommandList + 58);
    list[23] = -1;
    generation.SetCommandList(list);
    EXPECT_FALSE(generation.BuildFirstRegion(region));
    EXPECT_EQ(generation.RefusedRegions(), 1);
}

TEST_F(RoadGenerationTest, TheRegionPassFillsARingWithinItsDepthBudget)
{
    RoadGeneration generation(world);
    SetFirstRing(generation, 3000.0f);
    const int32_t ringRoads = roads.GetNbItems();
    RoadJobQueue queue;
    generation.Begin(queue);
    generation.GenerateRegionRoads(queue);
    generation.End(queue);
    EXPECT_GT(roads.GetNbItems(), ringRoads + 3);
    EXPECT_GT(generation.RegionRoads(), 3);
    EXPECT_GE(generation.DeepestSplit(), 1);
    EXPECT_LE(generation.DeepestSplit(), RoadGeneration::kDepthBudget);
}

TEST_F(RoadGenerationTest, AFirstRegionTooSmallForARoadIsCounted)
{
    RoadGeneration generation(world);
    SetFirstRing(generation, 10.0f);
    const int32_t ringRoads = roads.GetNbItems();
    RoadJobQueue queue;
    generation.Begin(queue);
    generation.GenerateRegionRoads(queue);
    generation.End(queue);
    EXPECT_EQ(roads.GetNbItems(), ringRoads);
    EXPECT_EQ(generation.RegionRoads(), 0);
    EXPECT_EQ(generation.RegionsWithoutRoad(), 1);
}

TEST_F(RoadGenerationTest, HiddenTrailsBecomePathsAndDanglingPathsGo)
{
    fields.cliffX = 550.0f;
    const int32_t joined = AddLine({0.0f, 0.0f}, {1000.0f, 0.0f}, 0);   // cut at the cliff
    AddLine({0.0f, 0.0f}, {0.0f, -1000.0f}, 12);                        // meets the trail's start
    AddLine({0.0f, 5000.0f}, {1000.0f, 5000.0f}, 0);                    // whole but leads nowhere
    AddLine({2000.0f, 0.0f}, {2000.0f, 1000.0f}, 5);
    (void)joined;
    RoadGeneration generation(world);
    generation.ConvertHiddenTrails();
    for (int32_t road = 0; road < roads.GetNbItems(); ++road) {
        EXPECT_NE(roads.Road(road).Type(), 0);
        if (roads.Road(road).Type() != 6)
            continue;
        bool near = false;
        for (int32_t other = 0; other < roads.GetNbItems(); ++other) {
            for (int32_t e = 0; e < 2; ++e) {
                for (int32_t f = 0; f < 2 && other != road; ++f) {
                    const Vec2f p = roads.GetEndPoint(road, e);
                    const Vec2f q = roads.GetEndPoint(other, f);
                    near = near || std::hypot(p.x - q.x, p.y - q.y) <= 1.0f;
                }
            }
        }
        EXPECT_TRUE(near) << road;
    }
    // The walkable start of the cut trail stays as a path ending before the cliff.
    bool keptStart = false;
    for (int32_t road = 0; road < roads.GetNbItems(); ++road) {
        if (roads.Road(road).Type() == 6) {
            keptStart = true;
            EXPECT_LE(roads.GetEndPoint(road, 1).x, 550.0f);
        }
    }
    EXPECT_TRUE(keptStart);
    EXPECT_EQ(roads.GetNbItems(), 3);
}

TEST_F(RoadGenerationTest, APathStaysWhileAnEndLiesWithinOneUnitOfAnotherRoadsEnd)
{
    struct Case {
        Vec2f pathEnd;
        Vec2f roadEnd;
        bool kept;
    };
    // Ends either side of multiples of 4 units, negative ones included, at one unit and farther.
    const Case cases[] = {
        {{3.75f, 0.0f}, {4.75f, 0.0f}, true},
        {{-0.5f, 0.0f}, {0.5f, 0.0f}, true},
        {{7.75f, 8.0f}, {8.5f, 8.5f}, true},
        {{-4.25f, -4.0f}, {-4.25f, -3.0f}, true},
        {{3.75f, 0.0f}, {5.0f, 0.0f}, false},
    };
    std::vector<Vec2f> pathEnds;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Vec2f offset(0.0f, -20000.0f + 10000.0f * static_cast<float>(k));
        const Vec2f p = cases[k].pathEnd + offset;
        const Vec2f q = cases[k].roadEnd + offset;
        AddLine(p, p + Vec2f(-300.0f, 0.0f), 6);
        AddLine(q, q + Vec2f(300.0f, 300.0f), 12);
        pathEnds.push_back(p);
    }
    RoadGeneration generation(world);
    generation.ConvertHiddenTrails();
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        bool found = false;
        for (int32_t road = 0; road < roads.GetNbItems(); ++road) {
            const Vec2f e = roads.GetEndPoint(road, 0);
            found = found || (roads.Road(road).Type() == 6 && e.x == pathEnds[k].x && e.y == pathEnds[k].y);
        }
        EXPECT_EQ(found, cases[k].kept);
    }
}

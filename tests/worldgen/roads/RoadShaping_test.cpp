#include "worldgen/roads/RoadShaping.h"

#include "tests/support/BitsDigest.h"
#include "tests/worldgen/roads/RoadSearchFixtures.h"
#include "worldgen/roads/RoadEdgeCosts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

std::vector<Vec2f> StraightLine(int32_t n, float spacing)
{
    std::vector<Vec2f> points;
    for (int32_t k = 0; k < n; ++k)
        points.push_back({spacing * float(k), 0.0f});
    return points;
}

void ExpectShapedPoints(const std::vector<Vec2f>& got, const std::vector<Vec2f>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, expected[k].x, 1e-3f) << k;
        EXPECT_NEAR(got[k].y, expected[k].y, 1e-3f) << k;
    }
}

std::vector<Vec2f> Decimated(std::vector<Vec2f> points, float m, float g, float a)
{
    int32_t n = static_cast<int32_t>(points.size());
    DecimatePath(points.data(), n, m, g, a);
    points.resize(static_cast<size_t>(n));
    return points;
}

} // namespace

TEST(RoadShaping, DecimationKeepsTheEndsAndEverySeventeenthPointOfAStraightLine)
{
    ExpectShapedPoints(Decimated(StraightLine(50, 30.0f), 5.0f, 500.0f, 5.0f),
                 {{0.0f, 0.0f}, {510.0f, 0.0f}, {1020.0f, 0.0f}, {1470.0f, 0.0f}});
    ExpectShapedPoints(Decimated(StraightLine(10, 30.0f), 5.0f, 500.0f, 5.0f), {{0.0f, 0.0f}, {270.0f, 0.0f}});
}

TEST(RoadShaping, DecimationDropsAPointTooCloseEvenAtASharpCorner)
{
    ExpectShapedPoints(Decimated({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 3.0f}, {200.0f, 3.0f}}, 5.0f, 500.0f, 5.0f),
                 {{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 3.0f}});
    // A last point too close to the last kept one takes its place.
    ExpectShapedPoints(Decimated({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {102.0f, 100.0f}}, 5.0f, 500.0f, 5.0f),
                 {{0.0f, 0.0f}, {100.0f, 0.0f}, {102.0f, 100.0f}});
}

TEST(RoadShaping, RoundsCornersAndLeavesStraightPathsAlone)
{
    const std::vector<Vec2f> straight = StraightLine(3, 100.0f);
    std::vector<Vec2f> out(64);
    ASSERT_EQ(RoundCorners(straight.data(), 3, out.data(), 64), 3);
    out.resize(3);
    ExpectShapedPoints(out, straight);

    const std::vector<Vec2f> corner{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}};
    out.assign(64, {});
    ASSERT_EQ(RoundCorners(corner.data(), 3, out.data(), 64), 11);
    EXPECT_EQ(out[0].x, 0.0f);
    EXPECT_EQ(out[5].x, 100.0f);
    EXPECT_EQ(out[5].y, 0.0f);
    EXPECT_EQ(out[10].y, 100.0f);
    for (int k = 1; k < 5; ++k) {
        EXPECT_GT(out[size_t(k)].x, out[size_t(k - 1)].x);
        EXPECT_GT(out[size_t(k + 5)].y, out[size_t(k + 4)].y);
    }
    // An output that cannot hold the curves is refused rather than overrun.
    EXPECT_EQ(RoundCorners(corner.data(), 3, out.data(), 10), -1);
}

TEST(RoadShaping, SnapsToEvenCoordinates)
{
    struct Case { float v; float snapped; };
    const Case cases[] = {{3.0f, 4.0f}, {-3.0f, -2.0f}, {-3.2f, -4.0f}, {2.9f, 2.0f}, {70000.0f, 65534.0f},
                          {-70000.0f, -65536.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        Vec2f p(c.v, c.v);
        SnapToEvenCoordinates(&p, 1);
        EXPECT_EQ(p.x, c.snapped);
        EXPECT_EQ(p.y, c.snapped);
    }
}

TEST(RoadShaping, CutsTheLoopOfAPathCrossingItself)
{
    std::vector<Vec2f> path{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}, {50.0f, 50.0f}, {50.0f, -50.0f}, {50.0f, -100.0f}};
    int32_t n = static_cast<int32_t>(path.size());
    RemoveLoops(path.data(), n);
    path.resize(static_cast<size_t>(n));
    ExpectShapedPoints(path, {{0.0f, 0.0f}, {50.0f, 0.0f}, {50.0f, -50.0f}, {50.0f, -100.0f}});

    std::vector<Vec2f> plain = StraightLine(6, 30.0f);
    n = 6;
    RemoveLoops(plain.data(), n);
    EXPECT_EQ(n, 6);
}

TEST(RoadShaping, CutsLoopsClosedFarAlongALongPathOneAfterTheOther)
{
    // The first loop closes 22 segments after the one it crosses; the second crosses points
    // that the first cut moved down the path.
    std::vector<Vec2f> path = StraightLine(41, 30.0f);
    const std::vector<Vec2f> tail{{1200.0f, 300.0f}, {615.0f, 300.0f},   {615.0f, -300.0f}, {1500.0f, -300.0f},
                                  {1500.0f, -500.0f}, {1000.0f, -500.0f}, {1000.0f, -200.0f}};
    path.insert(path.end(), tail.begin(), tail.end());
    int32_t n = static_cast<int32_t>(path.size());
    RemoveLoops(path.data(), n);
    path.resize(static_cast<size_t>(n));

    std::vector<Vec2f> expected = StraightLine(21, 30.0f);
    const std::vector<Vec2f> cutTail{{615.0f, 0.0f}, {615.0f, -300.0f}, {1000.0f, -300.0f}, {1000.0f, -200.0f}};
    expected.insert(expected.end(), cutTail.begin(), cutTail.end());
    ExpectShapedPoints(path, expected);
}

TEST(RoadShaping, MeasuresPathsAndTheirCrossings)
{
    const std::vector<Vec2f> path{{0.0f, 0.0f}, {30.0f, 40.0f}, {30.0f, 100.0f}};
    EXPECT_FLOAT_EQ(PathLength(path.data(), 3), 110.0f);
    EXPECT_EQ(PathLength(path.data(), 1), 0.0f);
    EXPECT_FLOAT_EQ(DistanceToPathRange(-5, 10, path.data(), 3, {0.0f, 70.0f}, {100.0f, 70.0f}), 900.0f);
    EXPECT_EQ(DistanceToPathRange(2, 10, path.data(), 3, {0.0f, 70.0f}, {100.0f, 70.0f}), -1.0f);
    EXPECT_EQ(DistanceToPathRange(0, 2, path.data(), 3, {0.0f, 200.0f}, {100.0f, 200.0f}), -1.0f);
}

TEST(RoadShaping, RelaxationKeepsTheEndsAndAStraightPathOnFlatGround)
{
    auto builder = QuietBuilder();
    TestRoadTerrain terrain;
    std::vector<Vec2f> path = StraightLine(12, 30.0f);
    RelaxPath(*builder, path.data(), 12, terrain.Function(), &EdgeCostRoute);
    EXPECT_EQ(path.front().x, 0.0f);
    EXPECT_EQ(path.back().x, 330.0f);
    for (const Vec2f& p : path)
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
}

TEST(RoadShaping, RelaxationMovesPointsOffAHillButNotOntoMarkedCells)
{
    // A path straight over a round hill climbs less once its inner points step aside, to the
    // side away from the hill's top; with the cells on that side marked they cannot.
    struct Hill {
        static void Sample(void*, float x, float z, RoadSample& out)
        {
            const float dSq = (x - 60.0f) * (x - 60.0f) + (z - 3.0f) * (z - 3.0f);
            out = {x, 8.0f * std::exp(-dSq / 800.0f), z, 1.0f};
        }
    };
    for (const bool marked : {false, true}) {
        auto builder = QuietBuilder();
        if (marked) {
            for (int32_t x = -1; x <= 5; ++x)
                builder->MarkCell(BuilderRoads::MARK_NEUTRAL, x, -1);
        }
        std::vector<Vec2f> path = StraightLine(5, 30.0f);
        RelaxPath(*builder, path.data(), 5, {&Hill::Sample, nullptr}, &EdgeCostRoute);
        EXPECT_EQ(path.front().x, 0.0f);
        EXPECT_EQ(path.back().x, 120.0f);
        if (!marked) {
            EXPECT_LT(path[2].y, -1.0f);
            continue;
        }
        for (const Vec2f& p : path)
            EXPECT_GE(p.y, 0.0f);
    }
}

TEST(RoadShaping, ProbesStraightLinesForKeepOutAndSlopeReversals)
{
    auto builder = QuietBuilder();
    TestRoadTerrain terrain;
    terrain.slopeX = 0.3f;
    EXPECT_TRUE(ProbeStraightLine({0.0f, 0.0f}, *builder, {300.0f, 0.0f}, terrain.Function()));
    EXPECT_TRUE(ProbeStraightLine({0.0f, 0.0f}, *builder, {20.0f, 0.0f}, terrain.Function()));
    // A V-shaped valley: steep down, then steep up.
    struct Valley {
        static void Sample(void*, float x, float z, RoadSample& out) { out = {x, 0.5f * std::fabs(x - 150.0f), z, 1.0f}; }
    };
    EXPECT_FALSE(ProbeStraightLine({0.0f, 0.0f}, *builder, {300.0f, 0.0f}, {&Valley::Sample, nullptr}));
}

TEST(RoadShaping, RelaxationPushesPointsAwayFromThePathPassingWithinFiftyUnits)
{
    // Three straight legs 40 units apart on flat ground, joined end to end: the outer legs have
    // the path within 50 units on their inner side only and step away from it; the middle leg
    // has it on both sides and stays, as a straight path on flat ground does.
    std::vector<Vec2f> path;
    for (const float y : {0.0f, 40.0f, 80.0f}) {
        for (int32_t k = 0; k < 12; ++k) {
            const float x = 30.0f * static_cast<float>(k);
            path.push_back({y == 40.0f ? 330.0f - x : x, y});
        }
    }
    auto builder = QuietBuilder();
    TestRoadTerrain terrain;
    const auto n = static_cast<int32_t>(path.size());
    RelaxPath(*builder, path.data(), n, terrain.Function(), &EdgeCostRoute);
    // The middles of the legs, away from the corners that the cost rounds: the outer legs end
    // about 50 units from the middle one.
    for (int32_t k = 3; k <= 7; ++k) {
        EXPECT_LT(path[static_cast<size_t>(k)].y, -8.0f) << k;
        EXPECT_NEAR(path[static_cast<size_t>(k + 14)].y, 40.0f, 1.5f) << k + 14;
        EXPECT_GT(path[static_cast<size_t>(k + 25)].y, 88.0f) << k + 25;
    }
}

namespace {

// The hills of the relaxation benchmark: slopes that every cost family feels, smooth enough
// that the points keep moving for many passes.
void SampleRelaxHills(void*, float x, float z, RoadSample& out)
{
    const float height = 400.0f * std::sin(x * 0.00021f) * std::cos(z * 0.00017f) + 150.0f * std::sin((x + z) * 0.0011f);
    out = {x, height, z, 1.0f};
}

// The digest of the bits of every coordinate.
uint64_t PointsDigest(const std::vector<Vec2f>& points)
{
    BitsDigest digest;
    for (const Vec2f& p : points) {
        digest.Add(p.x);
        digest.Add(p.y);
    }
    return digest.Value();
}

// A winding path over the hills, corners 30 units apart.
std::vector<Vec2f> WindingPath()
{
    std::vector<Vec2f> points;
    for (int32_t k = 0; k < 120; ++k)
        points.push_back({30.0f * static_cast<float>(k) - 1800.0f, 200.0f * std::sin(0.15f * static_cast<float>(k))});
    return points;
}

// Three straight legs 40 units apart, joined end to end: the outer legs are crowded on one side,
// the middle one on both.
std::vector<Vec2f> FoldedPath()
{
    std::vector<Vec2f> points;
    for (const float z : {0.0f, 40.0f, 80.0f}) {
        for (int32_t k = 0; k < 12; ++k) {
            const float x = 30.0f * static_cast<float>(k);
            points.push_back({z == 40.0f ? 330.0f - x : x, z});
        }
    }
    return points;
}

} // namespace

// The relaxed points of fixed paths, pinned to the bit: a faster relaxation must move every
// point as this one does, through every cost kind (a family, the highway's, one behind its
// pointer), with the cost noise on, crowded and on marked cells.
TEST(RoadShaping, RelaxationMovesEveryPointAsStored)
{
    struct Case {
        const char* name;
        std::vector<Vec2f> path;
        RoadCostFunction cost;
        bool marked;
        uint64_t digest;
    };
    const Case cases[] = {
        {"path family", WindingPath(), &EdgeCostPath, false, 0x6311BEAB705C97CDull},
        {"route family, marked", WindingPath(), &EdgeCostRoute, true, 0xB4807BF9997D6438ull},
        {"highway", WindingPath(), &EdgeCostHighway, false, 0x1C978C2D7D0E7093ull},
        {"pointer cost", WindingPath(), &TestDistanceCost, false, 0xD1FF1BD9199C1AD4ull},
        {"folded, crowded", FoldedPath(), &EdgeCostTrail, false, 0x5B07706A4FA6A737ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto builder = std::make_unique<BuilderRoads>();
        if (c.marked) {
            // A strip of cells along the crests of the winding path's first bends.
            for (int32_t x = -60; x <= -20; ++x)
                builder->MarkCell(BuilderRoads::MARK_NEUTRAL, x, 6);
        }
        std::vector<Vec2f> path = c.path;
        RelaxPath(*builder, path.data(), static_cast<int32_t>(path.size()), {&SampleRelaxHills, nullptr}, c.cost);
        const uint64_t digest = PointsDigest(path);
        char text[24];
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(digest));
        EXPECT_EQ(digest, c.digest) << text;
    }
}

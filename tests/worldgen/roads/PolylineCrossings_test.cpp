#include "worldgen/roads/PolylineCrossings.h"

#include "engine/maths/Geometry2D.h"
#include "engine/maths/ShuffleRandom.h"
#include "worldgen/roads/RoadShaping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// A winding road of points 2 to 60 units apart, doubling back over itself, with a straight
// stretch on one grid line so that segments along it overlap it.
std::vector<Vec2f> WindingPolyline()
{
    ShuffleRandom random;
    random.Seed(-12345);
    std::vector<Vec2f> points{{0.0f, 0.0f}};
    for (int32_t k = 1; k < 200; ++k) {
        const Vec2f& p = points.back();
        if (k >= 60 && k < 80)
            points.push_back({p.x + 10.0f, 500.0f});
        else
            points.push_back({p.x + (random.Next() - 0.4f) * 60.0f, p.y + (random.Next() - 0.5f) * 60.0f});
    }
    return points;
}

} // namespace

TEST(PolylineCrossings, FindsTheCrossingThatTestingEverySegmentFinds)
{
    const std::vector<Vec2f> road = WindingPolyline();
    const auto n = static_cast<int32_t>(road.size());
    PolylineCrossings crossings;
    crossings.Bind(road.data(), n);
    ShuffleRandom random;
    random.Seed(-777);
    int32_t crossed = 0;
    Vec2f previousA;
    Vec2f previousB;
    for (int32_t k = 0; k < 3000; ++k) {
        const Vec2f& centre = road[static_cast<size_t>(k % n)];
        Vec2f a(centre.x + (random.Next() - 0.5f) * 200.0f, centre.y + (random.Next() - 0.5f) * 200.0f);
        // Long segments, short ones, ones of no length, and ones along the straight stretch.
        const float reach = k % 4 == 0 ? 2000.0f : k % 4 == 1 ? 40.0f : k % 4 == 2 ? 0.0f : 150.0f;
        Vec2f b(a.x + (random.Next() - 0.5f) * reach, a.y + (random.Next() - 0.5f) * reach);
        if (k % 4 == 3)
            a.y = b.y = 500.0f;
        Vec2f expected;
        Vec2f found;
        int32_t expectedSegment = -1;
        int32_t foundSegment = -1;
        const float want = NearestPolylineCrossing(a, b, road.data(), n, expected, expectedSegment);
        const float got = crossings.Nearest(a, b, found, foundSegment);
        ASSERT_EQ(got, want) << k;
        for (const float limitSq : {2500.0f, 100.0f}) {
            ASSERT_EQ(crossings.AnyNearerInRange(0, n - 1, a, b, limitSq), want >= 0.0f && want < limitSq) << k;
            // Two segments at once, of each kind of length against every other.
            bool nearA = false;
            bool nearB = false;
            crossings.AnyNearerInRangeEach(0, n - 1, a, b, previousA, previousB, limitSq, nearA, nearB);
            ASSERT_EQ(nearA, want >= 0.0f && want < limitSq) << k;
            ASSERT_EQ(nearB, crossings.AnyNearerInRange(0, n - 1, previousA, previousB, limitSq)) << k;
        }
        previousA = a;
        previousB = b;
        if (want < 0.0f)
            continue;
        ++crossed;
        ASSERT_EQ(foundSegment, expectedSegment) << k;
        ASSERT_EQ(found.x, expected.x) << k;
        ASSERT_EQ(found.y, expected.y) << k;
    }
    EXPECT_GT(crossed, 500);
}

TEST(PolylineCrossings, FollowsMovedPointsWithinARange)
{
    std::vector<Vec2f> road = WindingPolyline();
    const auto n = static_cast<int32_t>(road.size());
    PolylineCrossings crossings;
    crossings.Bind(road.data(), n);
    ShuffleRandom random;
    random.Seed(-4242);
    int32_t nearCount = 0;
    for (int32_t k = 0; k < 3000; ++k) {
        // Points move far, the ends of runs among them, as the relaxation moves them a little.
        const int32_t moved = (k * 37) % n;
        road[static_cast<size_t>(moved)].x += (random.Next() - 0.5f) * 300.0f;
        crossings.PointMoved(moved);
        const int32_t first = (k * 13) % (n - 1);
        const int32_t last = std::min(n - 1, first + 1 + (k * 7) % 130);
        const Vec2f& centre = road[static_cast<size_t>((first + last) / 2)];
        const Vec2f a(centre.x + (random.Next() - 0.5f) * 100.0f, centre.y + (random.Next() - 0.5f) * 100.0f);
        const Vec2f b(a.x + (random.Next() - 0.5f) * 400.0f, a.y + (random.Next() - 0.5f) * 400.0f);
        Vec2f expected;
        Vec2f found;
        int32_t expectedSegment = -1;
        int32_t foundSegment = -1;
        const float want = NearestPolylineCrossing(a, b, road.data() + first, last - first + 1, expected, expectedSegment);
        const float got = crossings.NearestInRange(first, last, a, b, found, foundSegment);
        ASSERT_EQ(got, want) << k;
        const bool near = crossings.AnyNearerInRange(first, last, a, b, 2500.0f);
        ASSERT_EQ(near, want >= 0.0f && want < 2500.0f) << k;
        bool nearA = false;
        bool nearB = false;
        crossings.AnyNearerInRangeEach(first, last, a, b, b, a, 2500.0f, nearA, nearB);
        ASSERT_EQ(nearA, near) << k;
        ASSERT_EQ(nearB, crossings.AnyNearerInRange(first, last, b, a, 2500.0f)) << k;
        nearCount += near ? 1 : 0;
        if (want >= 0.0f) {
            ASSERT_EQ(foundSegment, expectedSegment) << k;
            ASSERT_EQ(found.x, expected.x) << k;
            ASSERT_EQ(found.y, expected.y) << k;
        }
    }
    // Both answers come up often.
    EXPECT_GT(nearCount, 300);
    EXPECT_LT(nearCount, 2700);
}

namespace {

// Whether some segment of the points first .. last crosses start .. end nearer than the limit to
// its start, every segment met by IntersectSegments2D unless both its points lie strictly on one
// side of the line, as NearestPolylineCrossing meets them.
bool AnyNearerByEverySegment(const std::vector<Vec2f>& road, int32_t first, int32_t last, const Vec2f& start,
                             const Vec2f& end, float limitSq)
{
    const Vec2f s = end - start;
    for (int32_t k = first; k < last; ++k) {
        const float c0 = Vec2f::Cross(s, road[static_cast<size_t>(k)] - start);
        const float c1 = Vec2f::Cross(s, road[static_cast<size_t>(k + 1)] - start);
        if ((c0 > 0.0f && c1 > 0.0f) || (c0 < 0.0f && c1 < 0.0f))
            continue;
        Vec2f x;
        if (IntersectSegments2D(x, start, end, road[static_cast<size_t>(k)], road[static_cast<size_t>(k + 1)])
            && (x - start).LengthSq() < limitSq)
            return true;
    }
    return false;
}

} // namespace

// Probes as the relaxation's crowding probes go, from beside each point across the road, over
// roads whose boxes and crossings are out of the ordinary.
TEST(PolylineCrossings, AnswersAsEverySegmentOnUnusualRoads)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Vec2f> far = WindingPolyline();
    for (Vec2f& p : far)
        p = {p.x + 3.0e6f, p.y - 5.0e6f};
    std::vector<Vec2f> straight;
    for (int32_t k = 0; k < 40; ++k)
        straight.push_back({static_cast<float>(k) * 5.0f, 0.0f});
    // A road that folds back onto its last point, repeats points and turns back along itself.
    std::vector<Vec2f> folded{{0, 0}, {10, 0}, {10, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 0}, {20, 0}, {20, 0},
                              {0, 0}, {-10, 0}, {0, 0}, {0, -30}, {0, 30}, {0, -0.0f}, {-0.0f, 0}, {5, 5}};
    std::vector<Vec2f> holed = WindingPolyline();
    holed[37] = {nan, holed[37].y};
    holed[90] = {holed[90].x, inf};
    struct Case {
        const char* name;
        const std::vector<Vec2f>* road;
    };
    const Case cases[] = {{"far from the origin", &far}, {"straight", &straight}, {"folded", &folded},
                          {"not a number and infinite points", &holed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2f>& road = *c.road;
        const auto n = static_cast<int32_t>(road.size());
        PolylineCrossings crossings;
        crossings.Bind(road.data(), n);
        int32_t nearCount = 0;
        for (int32_t i = 1; i + 1 < n; ++i) {
            const Vec2f& p = road[static_cast<size_t>(i)];
            const Vec2f along = road[static_cast<size_t>(i + 1)] - road[static_cast<size_t>(i - 1)];
            // Across the road, along it (through its own segments) and slanting.
            for (const Vec2f side : {Vec2f(-along.y, along.x), along, Vec2f(along.x - along.y, along.y + along.x)}) {
                const float length = side.Length();
                const Vec2f unit = length > 1e-3f ? side * (1.0f / length) : side;
                const Vec2f plus0 = p + unit * 0.2f;
                const Vec2f plus1 = p + unit * 100.0f;
                const Vec2f minus0 = p - unit * 0.2f;
                const Vec2f minus1 = p - unit * 100.0f;
                for (const float limitSq : {2500.0f, inf}) {
                    const int32_t first = std::max(i - 60, 0);
                    const int32_t last = std::min(i + 60, n - 1);
                    const bool wantPlus = AnyNearerByEverySegment(road, first, last, plus0, plus1, limitSq);
                    const bool wantMinus = AnyNearerByEverySegment(road, first, last, minus0, minus1, limitSq);
                    ASSERT_EQ(crossings.AnyNearerInRange(first, last, plus0, plus1, limitSq), wantPlus) << i;
                    bool nearPlus = false;
                    bool nearMinus = false;
                    crossings.AnyNearerInRangeEach(first, last, plus0, plus1, minus0, minus1, limitSq, nearPlus, nearMinus);
                    ASSERT_EQ(nearPlus, wantPlus) << i;
                    ASSERT_EQ(nearMinus, wantMinus) << i;
                    nearCount += wantPlus ? 1 : 0;
                }
            }
        }
        EXPECT_GT(nearCount, 0);
    }
}

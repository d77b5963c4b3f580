/*
 * Checks when a sphere counts as touching a point, a capsule, a bare segment or an endless ray,
 * mostly by placing it exactly at the limit distance and then just off it. One helper supplies the
 * shape along +x, with radius 1 for the capsule and segment cases and 0 for the ray cases. The XZ
 * variants get the same shape with spheres at other heights, which must not change the answer.
 */
#include "engine/collision/CapsuleTests.h"

#include <gtest/gtest.h>

namespace {

// Along +x from the origin, 4 long, radius 1.
Segment Capsule(float radius = 1.0f)
{
    Segment s;
    Segment_Init(s, {0, 0, 0}, {4, 0, 0});
    s.radius = radius;
    return s;
}

} // namespace

TEST(PointInSphere, CountsTheSurface)
{
    EXPECT_TRUE(PointInSphere({{1, 1, 1}, 2}, {1, 3, 1}));
    EXPECT_FALSE(PointInSphere({{1, 1, 1}, 2}, {1, 3.001f, 1}));
}

TEST(SphereTouchesCapsule, TouchesAlongsideButNotExactlyAtTheRoundedEnds)
{
    struct Case { const char* what; Sphere sphere; bool touches; };
    // r + R is 3 in the first five rows. Alongside, a distance of exactly 3 touches; at the
    // rounded ends it does not, so (7, 0, 0), 3 past the end at x = 4, misses. The sphere at (6,
    // 2, 0) is 2 from the endless line but sqrt(8) = 2.83 from the end point, over its limit of
    // 2.5.
    const Case cases[] = {
        {"exactly r + R from the middle", {{2, 3, 0}, 2}, true},
        {"just beyond r + R from the middle", {{2, 3.001f, 0}, 2}, false},
        {"exactly r + R beyond the far end", {{7, 0, 0}, 2}, false},
        {"exactly r + R behind the origin", {{-3, 0, 0}, 2}, false},
        {"just inside r + R beyond the far end", {{6.999f, 0, 0}, 2}, true},
        {"beside the line past the end, out of reach", {{6, 2, 0}, 1.5f}, false},
        {"over the end point", {{4, 0, 1.2f}, 0.5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SphereTouchesCapsule(c.sphere, Capsule()), c.touches);
    }
}

TEST(SphereTouchesCapsule, GroundPlaneFormsIgnoreHeight)
{
    // Seen from above, the centre is 2 from the line: equal to 1 + 1 with the capsule radius,
    // beyond 1 without it.
    const Sphere high{{2, 50, 2}, 1};
    EXPECT_FALSE(SphereTouchesCapsule(high, Capsule()));
    EXPECT_TRUE(SphereTouchesCapsuleXZ(high, Capsule()));
    EXPECT_FALSE(SphereTouchesSegmentXZ(high, Capsule()));          // the capsule radius is not added
    EXPECT_TRUE(SphereTouchesSegmentXZ({{2, 50, 1}, 1}, Capsule()));
    EXPECT_FALSE(SphereTouchesCapsuleXZ({{7, -9, 0}, 2}, Capsule()));
}

TEST(SphereTouchesRay, HasNoFarEndAndNeedsTheOriginInsideBehindIt)
{
    const Segment ray = Capsule(0.0f);
    EXPECT_TRUE(SphereTouchesRay({{100, 1, 0}, 1}, ray));                 // far past the length
    EXPECT_FALSE(SphereTouchesRay({{100, 1.01f, 0}, 1}, ray));
    EXPECT_TRUE(SphereTouchesRay({{-0.5f, 0, 0}, 1}, ray));               // origin inside
    EXPECT_FALSE(SphereTouchesRay({{-1, 0, 0}, 1}, ray));                 // origin on the surface
    EXPECT_TRUE(SphereTouchesRayXZ({{100, 30, 1}, 1}, ray));
    EXPECT_FALSE(SphereTouchesRayXZ({{-1, 0, 0}, 1}, ray));
}

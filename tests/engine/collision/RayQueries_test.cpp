/*
 * Checks ray queries against a sphere, an oriented box, a one-sided triangle and a standing wall.
 * A segment supplies the ray and its length, and the RayHit passed in receives distance, point and
 * normal. Its stored distance also matters on the way in, as the box case shows, so the tests use
 * a fresh RayHit for each query.
 */
#include "engine/collision/RayQueries.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

Segment RaySegment(const Vec3f& a, const Vec3f& b)
{
    Segment s;
    Segment_Init(s, a, b);
    return s;
}

OrientedBox RayTurnedBox()
{
    // Half extents (1, 2, 3), turned a quarter about y: its X axis runs along world -z.
    OrientedBox box;
    MakeOrientedBox(box, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {10, 0, 0}, {1, 2, 3});
    return box;
}

} // namespace

TEST(RayQueries, SphereIsEnteredTouchedAtItsTangentAndMissedFromInside)
{
    const Sphere ball{{0, 0, 0}, 1.0f};
    RayHit entry;
    ASSERT_TRUE(IntersectRaySphere(RaySegment({-5, 0, 0}, {5, 0, 0}), ball, entry));
    EXPECT_FLOAT_EQ(entry.distance, 4.0f);
    ExpectNear(entry.point, {-1, 0, 0});
    ExpectNear(entry.normal, {-1, 0, 0});

    RayHit tangent;
    // The ray grazes the ball at (0, 1, 0); a single touching point is a hit.
    ASSERT_TRUE(IntersectRaySphere(RaySegment({-5, 1, 0}, {5, 1, 0}), ball, tangent));
    EXPECT_FLOAT_EQ(tangent.distance, 5.0f);
    ExpectNear(tangent.point, {0, 1, 0});
    ExpectNear(tangent.normal, {0, 1, 0});

    RayHit inside;
    // Starting within the ball is a miss, unlike the box below, which then reports its exit face.
    EXPECT_FALSE(IntersectRaySphere(RaySegment({0.2f, 0, 0}, {5, 0, 0}), ball, inside));
    RayHit tooShort;
    // The surface is 4 away but this segment is 3 long.
    EXPECT_FALSE(IntersectRaySphere(RaySegment({-5, 0, 0}, {-2, 0, 0}), ball, tooShort));
}

TEST(RayQueries, OrientedBoxReportsTheEntryFaceOrFromInsideTheExitFace)
{
    const OrientedBox box = RayTurnedBox();
    RayHit entry;
    ASSERT_TRUE(IntersectRayOrientedBox(box, RaySegment({0, 0.5f, 0}, {20, 0.5f, 0}), entry));
    EXPECT_FLOAT_EQ(entry.distance, 7.0f);                 // the box reaches 3 along world x
    ExpectNear(entry.point, {7, 0.5f, 0});
    ExpectNear(entry.normal, {-1, 0, 0});

    RayHit exit;
    // The box's X half extent of 1 lies along world z, so the ray from the centre leaves after 1.
    ASSERT_TRUE(IntersectRayOrientedBox(box, RaySegment({10, 0, 0}, {10, 0, 5}), exit));
    EXPECT_FLOAT_EQ(exit.distance, 1.0f);
    ExpectNear(exit.point, {10, 0, 1});
    // The face's axis, signed against the ray.
    ExpectNear(exit.normal, {0, 0, -1});

    RayHit past;
    EXPECT_FALSE(IntersectRayOrientedBox(box, RaySegment({0, 2.5f, 0}, {20, 2.5f, 0}), past));
    RayHit away;
    EXPECT_FALSE(IntersectRayOrientedBox(box, RaySegment({0, 0, 0}, {-20, 0, 0}), away));

    RayHit equal;
    // The same ray would hit at exactly 7, so this pins the comparison as strictly nearer.
    equal.distance = 7.0f;
    EXPECT_FALSE(IntersectRayOrientedBox(box, RaySegment({0, 0.5f, 0}, {20, 0.5f, 0}), equal))
        << "a contact only as near as the stored one is not taken";
}

TEST(RayQueries, TriangleIsHitFromItsFrontOnly)
{
    // Front normal +y.
    const Vec3f v0(0, 0, 0), v1(0, 0, 1), v2(1, 0, 0);
    RayHit down;
    ASSERT_TRUE(IntersectRayTriangle(RaySegment({0.2f, 3, 0.2f}, {0.2f, -3, 0.2f}), v0, v1, v2, down));
    EXPECT_FLOAT_EQ(down.distance, 3.0f);
    ExpectNear(down.normal, {0, 1, 0});
    ExpectNear(down.point, {0.2f, 0, 0.2f});

    RayHit up;
    EXPECT_FALSE(IntersectRayTriangle(RaySegment({0.2f, -3, 0.2f}, {0.2f, 3, 0.2f}), v0, v1, v2, up));
    RayHit outside;
    // With x + z = 1.6 the crossing lies beyond the slanted edge, where x + z = 1.
    EXPECT_FALSE(IntersectRayTriangle(RaySegment({0.8f, 3, 0.8f}, {0.8f, -3, 0.8f}), v0, v1, v2, outside));
    RayHit parallel;
    EXPECT_FALSE(IntersectRayTriangle(RaySegment({0.2f, 1, -3}, {0.2f, 1, 3}), v0, v1, v2, parallel));
    RayHit degenerate;
    // The third corner is in line with the other two, so the triangle has no area and no normal to
    // hit.
    EXPECT_FALSE(IntersectRayTriangle(RaySegment({0.2f, 3, 0.2f}, {0.2f, -3, 0.2f}), v0, v1, {0, 0, 2}, degenerate));

    // Packed coordinates count 1024 to one world unit, so this is the same triangle as above.
    const ShortTriangle packed{{{0, 0, 0}, {0, 0, 1024}, {1024, 0, 0}}};
    RayHit unpacked;
    ASSERT_TRUE(IntersectRayShortTriangle(RaySegment({0.2f, 3, 0.2f}, {0.2f, -3, 0.2f}), packed, unpacked));
    EXPECT_FLOAT_EQ(unpacked.distance, 3.0f);
}

TEST(RayQueries, WallIsHitAboveItsBaseFacingTheRay)
{
    // A wall on the base (0, 0, 0) -> (2, 1, 0): its foot climbs to y = 1.
    const Vec3f a(0, 0, 0), b(2, 1, 0);
    RayHit front;
    // The wall rises from its sloping base without a top in these cases: at x = 1 the foot is at y
    // = 0.5 and the ray at y = 3 hits.
    ASSERT_TRUE(IntersectRayWall(RaySegment({1, 3, -3}, {1, 3, 3}), a, b, front));
    EXPECT_FLOAT_EQ(front.distance, 3.0f);
    ExpectNear(front.point, {1, 3, 0});
    ExpectNear(front.normal, {0, 0, -1});

    // Both sides of a wall can be hit; the normal turns to face the ray's start.
    RayHit back;
    ASSERT_TRUE(IntersectRayWall(RaySegment({1, 3, 3}, {1, 3, -3}), a, b, back));
    ExpectNear(back.normal, {0, 0, 1});

    RayHit underFoot;
    // At x = 1 the foot is at 0.5, so y = 0.4 passes beneath it.
    EXPECT_FALSE(IntersectRayWall(RaySegment({1, 0.4f, -3}, {1, 0.4f, 3}), a, b, underFoot));
    RayHit pastTheEnd;
    EXPECT_FALSE(IntersectRayWall(RaySegment({2.5f, 3, -3}, {2.5f, 3, 3}), a, b, pastTheEnd));
    RayHit alongTheWall;
    // This ray runs within the wall's own plane and finds no single crossing, so it is a miss.
    EXPECT_FALSE(IntersectRayWall(RaySegment({-1, 3, 0}, {3, 3, 0}), a, b, alongTheWall));
}

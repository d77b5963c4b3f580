/*
 * Checks vector, segment and plane helpers on small whole-number cases such as 3-4-5 triangles.
 * Many of them change their object in place and return whether they did, so the tests look at both
 * the flag and the value, including that refused input stays untouched.
 */
#include "engine/maths/Plane.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Vec3f.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

TEST(Vec3f, CrossFollowsTheRightHandRule)
{
    ExpectNear(Vec3f::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
    ExpectNear(Vec3f::Cross({0, 1, 0}, {0, 0, 1}), {1, 0, 0});
    // Worked out: 3·7 - 4·6 = -3, 4·5 - 2·7 = 6, 2·6 - 3·5 = -3.
    ExpectNear(Vec3f::Cross({2, 3, 4}, {5, 6, 7}), {-3, 6, -3});
}

TEST(Vec3f, LengthChangesRefuseNearZeroVectors)
{
    Vec3f v(3, 0, 4);
    EXPECT_TRUE(v.SetLength(10.0f));
    ExpectNear(v, {6, 0, 8});
    // Too short to give a reliable direction: the call refuses and leaves the vector as it is.
    Vec3f tiny(0.0005f, 0, 0);
    EXPECT_FALSE(tiny.SetLength(1.0f));
    EXPECT_EQ(tiny.x, 0.0005f);

    Vec3f longer(0, 6, 8);
    EXPECT_TRUE(longer.ClampLength(5.0f));
    ExpectNear(longer, {0, 3, 4});
    // Clamping only shortens. The length is now 5, within 6, so nothing changes; extending is the
    // mirror image and only lengthens.
    EXPECT_FALSE(longer.ClampLength(6.0f));

    Vec3f shorter(0, 3, 4);
    EXPECT_TRUE(shorter.ExtendLength(10.0f));
    ExpectNear(shorter, {0, 6, 8});
    EXPECT_FALSE(shorter.ExtendLength(10.0f));
    EXPECT_FALSE(tiny.ExtendLength(1.0f));
}

TEST(Vec3f, NormalizeXZDropsHeight)
{
    // The length is taken from x and z alone, √(9 + 16) = 5, and y becomes 0.
    Vec3f v(3, 7, 4);
    EXPECT_TRUE(v.NormalizeXZ());
    ExpectNear(v, {0.6f, 0, 0.8f});
    Vec3f upright(0, 5, 0);
    EXPECT_FALSE(upright.NormalizeXZ());
    EXPECT_EQ(upright.y, 5.0f);
}

TEST(Vec3f, DampTowardsMovesHalfwayWithFactorTwoAndSnapsWhenClose)
{
    Vec3f p(0, 0, 0);
    p.DampTowards({10, -4, 2}, 2.0f, 0.033f);
    ExpectNear(p, {5, -2, 1}, 1e-4f);

    Vec3f near(1, 1, 1);
    // Factor 1.01 over a millisecond would hardly move the point, so exact equality shows that it
    // snapped to the target.
    near.DampTowards({1.0005f, 1.0005f, 1.0f}, 1.01f, 0.001f);
    EXPECT_EQ(near.x, 1.0005f);
    EXPECT_EQ(near.y, 1.0005f);

    Vec3f still(1, 2, 3);
    still.DampTowards({9, 9, 9}, 1.0f, 0.033f);
    ExpectNear(still, {1, 2, 3});
}

TEST(Segment, InitNormalisesOnlyRealSegments)
{
    Segment s;
    s.radius = 0.5f;
    Segment_Init(s, {1, 2, 3}, {1, 2, 7});
    ExpectNear(s.origin, {1, 2, 3});
    EXPECT_FLOAT_EQ(s.length, 4.0f);
    ExpectNear(s.direction, {0, 0, 1});
    // The radius was set before the call and has to survive it.
    EXPECT_EQ(s.radius, 0.5f);

    // The ends are one float step apart. The direction stays a tiny vector and is not scaled to
    // unit length, so callers have to check the length before using it.
    Segment_Init(s, {1, 1, 1}, {1, 1, 1.0000001f});
    EXPECT_LE(s.length, kNearZero);
    EXPECT_LT(s.direction.Length(), 1e-6f);
}

TEST(Plane, NormalizeDividesAllFourComponents)
{
    Plane p{0, 3, 4, 10};
    NormalizePlaneNoCheck(p);
    EXPECT_FLOAT_EQ(p.b, 0.6f);
    EXPECT_FLOAT_EQ(p.c, 0.8f);
    // The offset is divided by the normal's length too, 10 / 5 = 2, which keeps the plane where it
    // was.
    EXPECT_FLOAT_EQ(p.d, 2.0f);
}

TEST(Vec3f, NormalizeByLargestKeepsSignsAndRefusesZero)
{
    Vec3f zero;
    EXPECT_FALSE(zero.NormalizeByLargest());
    ExpectNear(zero, {0, 0, 0});

    struct Case { Vec3f v, unit; };
    // Dividing by the largest component first keeps the squares small: 4e30 squared would pass the
    // float limit of about 3.4e38.
    const Case cases[] = {
        {{0, 0, -5}, {0, 0, -1}},
        {{1, 2, -5}, Vec3f(1, 2, -5) / std::sqrt(30.0f)},
        {{-4, 3, 0}, {-0.8f, 0.6f, 0}},
        {{2, -2, 1}, Vec3f(2, -2, 1) / 3.0f},        // x and y tie: y is chosen
        {{3e30f, 4e30f, 0}, {0.6f, 0.8f, 0}},        // squares of these would overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
        Vec3f v = c.v;
        EXPECT_TRUE(v.NormalizeByLargest());
        ExpectNear(v, c.unit);
    }
}

TEST(Vec3f, ComponentwiseHelpers)
{
    ExpectNear(Vec3f::Lerp({0, 2, 4}, {10, 4, 0}, 0.25f), {2.5f, 2.5f, 3});
    ExpectNear(Vec3f::MulComponents({1, 2, 3}, {4, -5, 6}), {4, -10, 18});
    ExpectNear(Vec3f::Min({1, 5, -3}, {2, 4, -4}), {1, 4, -4});
    ExpectNear(Vec3f::Max({1, 5, -3}, {2, 4, -4}), {2, 5, -3});
}

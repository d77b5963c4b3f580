/*
 * Checks three ways to build directions around a given one: a perpendicular pair, a forward
 * flattened against an up vector, and a direction tilted away from an axis. They share one
 * convention, in which +y gives the pair (0, 0, -1) and (1, 0, 0). The flat frame falls back on
 * that pair when its input leaves no direction, and the tilted direction swings from the first of
 * the pair towards the second.
 */
#include "engine/collision/DirectionBuilders.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

// The length of c is not checked, so the caller has to pass a unit vector for the dot products to
// mean anything.
void ExpectOrthonormal(const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    EXPECT_NEAR(a.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(b.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vec3f::Dot(a, b), 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3f::Dot(a, c), 0.0f, 1e-5f);
    EXPECT_NEAR(Vec3f::Dot(b, c), 0.0f, 1e-5f);
}

} // namespace

TEST(MakePerpendicularPair, BuildsUnitVectorsAcrossTheDirection)
{
    Vec3f a;
    Vec3f b;
    MakePerpendicularPair(a, {0, 1, 0}, b);
    ExpectNear(a, {0, 0, -1});
    ExpectNear(b, {1, 0, 0});

    // Directions along axes, oblique ones and one close to -y, where a pair built against the y
    // axis has little length left before it is normalized.
    const Vec3f directions[] = {{1, 0, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}, {0, -0.995f, 0.0998749f}, {0.48f, 0.6f, 0.64f}};
    for (const Vec3f& d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << "," << d.y << "," << d.z);
        MakePerpendicularPair(a, d, b);
        ExpectOrthonormal(a, b, d);
        // Fixes the handedness, which the orthonormal check cannot see: b = a × d, and swapping
        // the pair would flip it.
        ExpectNear(Vec3f::Cross(a, d), b);
    }
}

TEST(MakePerpendicularPair, ZeroDirectionGivesTheUpPair)
{
    Vec3f a(9, 9, 9);
    Vec3f b(9, 9, 9);
    MakePerpendicularPair(a, {0, 0, 0}, b);
    ExpectNear(a, {0, 0, -1});
    ExpectNear(b, {1, 0, 0});
}

TEST(MakeFlatFrame, FlattensForwardAgainstUp)
{
    Vec3f flat;
    Vec3f side;
    // Taking the up part out of (3, 5, 0) leaves (3, 0, 0), which becomes (1, 0, 0). The side
    // vector is up × flat.
    MakeFlatFrame({3, 5, 0}, flat, {0, 1, 0}, side);
    ExpectNear(flat, {1, 0, 0});
    ExpectNear(side, {0, 0, -1});

    // Forward along up, and a zero up: the perpendicular pair of up, never a division by zero.
    MakeFlatFrame({0, 2, 0}, flat, {0, 1, 0}, side);
    ExpectNear(side, {0, 0, -1});
    ExpectNear(flat, {1, 0, 0});
    MakeFlatFrame({1, 0, 0}, flat, {0, 0, 0}, side);
    ExpectNear(side, {0, 0, -1});
    ExpectNear(flat, {1, 0, 0});
}

TEST(DirectionAroundAxis, TurnsAwayFromTheAxisByThePolarAngle)
{
    Vec3f out;
    DirectionAroundAxis({0, 1, 0}, out, 0.0f, 0.0f);
    ExpectNear(out, {0, 1, 0});
    // The last argument is the angle from the axis and the one before it the turn around it. At a
    // quarter turn from +y the result is the pair's first vector, and a further quarter around the
    // axis gives the second.
    DirectionAroundAxis({0, 1, 0}, out, 0.0f, 1.5707964f);
    ExpectNear(out, {0, 0, -1});
    DirectionAroundAxis({0, 1, 0}, out, 1.5707964f, 1.5707964f);
    ExpectNear(out, {1, 0, 0});
    const Vec3f axis(0.48f, 0.6f, 0.64f);
    DirectionAroundAxis(axis, out, 2.0f, 0.5f);
    EXPECT_NEAR(out.Length(), 1.0f, 1e-5f);
    // Whatever the turn around the axis, the dot product with it depends on the polar angle alone.
    EXPECT_NEAR(Vec3f::Dot(out, axis), std::cos(0.5f), 1e-5f);
}

/*
 * Checks contacts of a sphere with a box frame and with another sphere, plus the overlap tests
 * that give only yes or no. A contact carries a normal, a depth and a point midway through the
 * overlap. The boxes here are cubes of half extent 1 along the world axes.
 */
#include "engine/collision/ShapeContacts.h"

#include <gtest/gtest.h>

namespace {

OrientedBoxFrame UnitBoxAt(const Vec3f& centre)
{
    OrientedBoxFrame box;
    MakeOrientedBoxFrame(box, Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), centre, Vec3f(1, 1, 1));
    return box;
}

} // namespace

TEST(ShapeContacts, ASphereCentreJustInsideAFaceLeavesThroughThatFace)
{
    const OrientedBoxFrame box = UnitBoxAt(Vec3f());
    PhysContact c;
    // The centre is 0.005 below the face, so getting out takes 0.005 + 0.5 = 0.505. The point lies
    // midway between the face at 1 and the sphere's lowest point at 0.495, at 0.7475.
    ASSERT_TRUE(CollideSphereBox(Sphere{Vec3f(0.2f, 0.995f, 0.1f), 0.5f}, box, c));
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(c.depth, 0.505f, 1e-5f);
    EXPECT_NEAR(c.point.y, 0.995f - (0.5f - 0.505f * 0.5f), 1e-5f);
}

TEST(ShapeContacts, ASphereOnTheMiddlePlaneTakesThePlusFaceAndXWinsTies)
{
    const OrientedBoxFrame box = UnitBoxAt(Vec3f());
    PhysContact c;
    // All six faces are equally near, so the tie rule decides: +x, with depth 1 + 0.1.
    ASSERT_TRUE(CollideSphereBox(Sphere{Vec3f(), 0.1f}, box, c));
    EXPECT_EQ(c.normal.x, 1.0f);
    EXPECT_NEAR(c.depth, 1.1f, 1e-6f);
}

TEST(ShapeContacts, ASphereOutsideTheBoxTouchesFromItsNearestPoint)
{
    const OrientedBoxFrame box = UnitBoxAt(Vec3f());
    PhysContact c;
    ASSERT_TRUE(CollideSphereBox(Sphere{Vec3f(0.0f, 1.4f, 0.0f), 0.5f}, box, c));
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(c.depth, 0.1f, 1e-5f);
    EXPECT_FALSE(CollideSphereBox(Sphere{Vec3f(0.0f, 1.6f, 0.0f), 0.5f}, box, c));
    // The edge is 0.3·√2 ≈ 0.42 away, within 0.5; at 1.4 it is about 0.57.
    EXPECT_TRUE(SphereTouchesBoxFrame(box, Sphere{Vec3f(1.3f, 1.3f, 0.0f), 0.5f}));
    EXPECT_FALSE(SphereTouchesBoxFrame(box, Sphere{Vec3f(1.4f, 1.4f, 0.0f), 0.5f}));
}

TEST(ShapeContacts, SpheresTouchUnlessApartOrCoincident)
{
    PhysContact c;
    ASSERT_TRUE(CollideSphereSphere(Sphere{Vec3f(), 1.0f}, Sphere{Vec3f(1.5f, 0, 0), 1.0f}, c));
    EXPECT_EQ(c.normal.x, 1.0f);
    EXPECT_NEAR(c.depth, 0.5f, 1e-6f);
    EXPECT_NEAR(c.point.x, 1.5f - 0.75f, 1e-6f);
    // Centres exactly one radius sum apart give no contact.
    EXPECT_FALSE(CollideSphereSphere(Sphere{Vec3f(), 1.0f}, Sphere{Vec3f(2.0f, 0, 0), 1.0f}, c));
    // Coincident centres offer no direction for a normal.
    EXPECT_FALSE(CollideSphereSphere(Sphere{Vec3f(), 1.0f}, Sphere{Vec3f(), 1.0f}, c));
}

TEST(ShapeContacts, BoxFramesOverlapRejectsOnlyBoxesThatCannotTouch)
{
    const OrientedBoxFrame a = UnitBoxAt(Vec3f());
    EXPECT_TRUE(BoxFramesOverlap(a, UnitBoxAt(Vec3f(1.9f, 0, 0))));
    EXPECT_FALSE(BoxFramesOverlap(a, UnitBoxAt(Vec3f(3.5f, 3.5f, 0))));
}

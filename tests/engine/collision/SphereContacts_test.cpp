/*
 * Checks contacts of a sphere with a box, another sphere and a standing wall, each reported in a
 * RayHit. The meaning of distance depends on the case: with the centre inside a box it is the
 * depth needed to leave through the nearest face, otherwise it is the gap from the nearest surface
 * point to the sphere's centre. The box test respects a nearer stored contact, while the wall test
 * overwrites it.
 */
#include "engine/collision/SphereContacts.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

OrientedBox ContactBox()
{
    OrientedBox box;
    MakeOrientedBox(box, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1});
    return box;
}

} // namespace

TEST(SphereContacts, SphereInsideABoxFaceGetsThatFaceAndItsDepth)
{
    RayHit hit;
    // The +x face is 0.1 from the centre; adding the radius 0.5 gives 0.6.
    ASSERT_TRUE(SphereBoxContact(Sphere{{0.9f, 0, 0}, 0.5f}, ContactBox(), hit));
    ExpectNear(hit.normal, {1, 0, 0});
    EXPECT_FLOAT_EQ(hit.distance, 0.6f);

    RayHit below;
    ASSERT_TRUE(SphereBoxContact(Sphere{{0.2f, -0.7f, 0.1f}, 0.5f}, ContactBox(), below));
    ExpectNear(below.normal, {0, -1, 0});
    EXPECT_FLOAT_EQ(below.distance, 0.8f);
}

TEST(SphereContacts, SphereCentredInABoxTakesThePlusSideOfTheFirstAxis)
{
    RayHit hit;
    // The three axes tie at 1, so the first one wins and the depth is 1 + 0.5.
    ASSERT_TRUE(SphereBoxContact(Sphere{{0, 0, 0}, 0.5f}, ContactBox(), hit));
    ExpectNear(hit.normal, {1, 0, 0});
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
}

TEST(SphereContacts, SphereOutsideABoxGetsTheDistanceFromItsNearestPoint)
{
    RayHit face;
    ASSERT_TRUE(SphereBoxContact(Sphere{{2, 0.5f, 0}, 1.5f}, ContactBox(), face));
    EXPECT_FLOAT_EQ(face.distance, 1.0f);
    ExpectNear(face.normal, {1, 0, 0});
    ExpectNear(face.point, {1, 0.5f, 0});

    RayHit corner;
    // The nearest point is the corner (1, 1, 1), √2 ≈ 1.414 from the centre and so within 1.5.
    ASSERT_TRUE(SphereBoxContact(Sphere{{2, 2, 1}, 1.5f}, ContactBox(), corner));
    EXPECT_NEAR(corner.distance, 1.4142135f, 1e-5f);
    ExpectNear(corner.point, {1, 1, 1});

    RayHit apart;
    EXPECT_FALSE(SphereBoxContact(Sphere{{3, 0, 0}, 1.5f}, ContactBox(), apart));
    RayHit nearer;
    nearer.distance = 0.5f;
    // This contact would be at 1.0, farther than the stored 0.5, so it is refused and the stored
    // value stays.
    EXPECT_FALSE(SphereBoxContact(Sphere{{2, 0.5f, 0}, 1.5f}, ContactBox(), nearer));
    EXPECT_FLOAT_EQ(nearer.distance, 0.5f);
}

TEST(SphereContacts, SpheresOverlappingGiveTheDistanceFromTheOtherSurface)
{
    RayHit hit;
    // The centre is 3 from the other's centre and so 1 beyond its surface, less than its own
    // radius of 1.5.
    ASSERT_TRUE(SphereSphereContact(Sphere{{3, 0, 0}, 1.5f}, Sphere{{0, 0, 0}, 2}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.0f);
    ExpectNear(hit.normal, {1, 0, 0});
    ExpectNear(hit.point, {2, 0, 0});

    RayHit apart;
    EXPECT_FALSE(SphereSphereContact(Sphere{{4, 0, 0}, 1.5f}, Sphere{{0, 0, 0}, 2}, apart));
    RayHit coincident;
    EXPECT_FALSE(SphereSphereContact(Sphere{{0, 0, 0}, 1}, Sphere{{0, 0, 0}, 2}, coincident));
    // A refused contact leaves the starting distance of a fresh RayHit in place.
    EXPECT_FLOAT_EQ(coincident.distance, 1e10f);
}

TEST(SphereContacts, WallContactIsWrittenWhateverWasStored)
{
    // A wall standing on the base (0, 0, 0) -> (2, 0, 0).
    RayHit hit;
    // Nearer than the coming contact at 0.5, yet it must be replaced.
    hit.distance = 0.1f;
    ASSERT_TRUE(SphereWallContact(Sphere{{1, 1, 0.5f}, 1}, {0, 0, 0}, {2, 0, 0}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);
    ExpectNear(hit.point, {1, 1, 0});
    ExpectNear(hit.normal, {0, 0, 1});

    // Past the wall's end the nearest point is on its end line, the normal still horizontal.
    RayHit end;
    // Offsets of 0.3 past the end and 0.4 sideways give 0.5. The normal stays square to the wall
    // instead of following that slanted offset.
    ASSERT_TRUE(SphereWallContact(Sphere{{2.3f, 1, -0.4f}, 1}, {0, 0, 0}, {2, 0, 0}, end));
    EXPECT_FLOAT_EQ(end.distance, 0.5f);
    ExpectNear(end.point, {2, 1, 0});
    ExpectNear(end.normal, {0, 0, -1});

    RayHit below;
    // The sphere's top is at y = -1, below the wall's foot.
    EXPECT_FALSE(SphereWallContact(Sphere{{1, -2, 0.5f}, 1}, {0, 0, 0}, {2, 0, 0}, below));
    RayHit noWall;
    // A base that only goes up has no horizontal direction, so it defines no wall.
    EXPECT_FALSE(SphereWallContact(Sphere{{0, 1, 0}, 1}, {0, 0, 0}, {0, 3, 0}, noWall));
}

/*
 * Checks the ray against a solid, capped cylinder given by an axis segment and a radius, and the
 * nearest point of that solid. A hit reports distance, point and outward normal.
 */
#include "engine/collision/RayCylinder.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

Segment CylinderSegment(const Vec3f& a, const Vec3f& b)
{
    Segment s;
    Segment_Init(s, a, b);
    return s;
}

} // namespace

TEST(RayCylinder, RayEntersThroughTheSideOrACap)
{
    // An upright cylinder of radius 1 from y = 0 to y = 4.
    const Segment axis = CylinderSegment({0, 0, 0}, {0, 4, 0});
    RayHit side;
    // The side is met at x = -1, 4 units from the start at x = -5.
    ASSERT_TRUE(IntersectRayCylinder(CylinderSegment({-5, 2, 0}, {5, 2, 0}), axis, 1, side));
    EXPECT_FLOAT_EQ(side.distance, 4.0f);
    ExpectNear(side.normal, {-1, 0, 0});

    RayHit top;
    ASSERT_TRUE(IntersectRayCylinder(CylinderSegment({0.5f, 9, 0}, {0.5f, -9, 0}), axis, 1, top));
    EXPECT_FLOAT_EQ(top.distance, 5.0f);
    ExpectNear(top.point, {0.5f, 4, 0});
    ExpectNear(top.normal, {0, 1, 0});

    RayHit bottom;
    ASSERT_TRUE(IntersectRayCylinder(CylinderSegment({0.5f, -3, 0}, {0.5f, 9, 0}), axis, 1, bottom));
    ExpectNear(bottom.normal, {0, -1, 0});

    RayHit above;
    EXPECT_FALSE(IntersectRayCylinder(CylinderSegment({-5, 5, 0}, {5, 5, 0}), axis, 1, above));
    RayHit beside;
    // At z = 1.5 the ray passes outside radius 1 although its height is within the axis.
    EXPECT_FALSE(IntersectRayCylinder(CylinderSegment({-5, 2, 1.5f}, {5, 2, 1.5f}), axis, 1, beside));
}

TEST(RayCylinder, NearestPointOfTheSolidCylinder)
{
    const Segment axis = CylinderSegment({0, 0, 0}, {0, 4, 0});
    ExpectNear(NearestPointOnCylinder(axis, 1, {3, 2, 0}), {1, 2, 0});
    // Height and radial offset are clamped separately: y = 7 drops to the cap at 4 and z = 3 comes
    // in to the radius, 1.
    ExpectNear(NearestPointOnCylinder(axis, 1, {0, 7, 3}), {0, 4, 1});
    // A point within the solid comes back unchanged, not pushed to the surface.
    ExpectNear(NearestPointOnCylinder(axis, 1, {0.2f, 1, 0.3f}), {0.2f, 1, 0.3f});
}

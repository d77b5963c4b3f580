/*
 * Checks a sphere built from a set of points and a sphere grown to enclose another, both against
 * results worked out by hand.
 */
#include "engine/maths/BoundingSphere.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

TEST(SphereOfPoints, CentresOnTheBoxAndReachesTheFarthestPoint)
{
    Sphere s;
    const Vec3f one[] = {{1, 2, 3}};
    SphereOfPoints(one, 1, s);
    ExpectNear(s.centre, {1, 2, 3});
    EXPECT_EQ(s.radius, 0.0f);

    const Vec3f cube[] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                          {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    SphereOfPoints(cube, 8, s);
    ExpectNear(s.centre, {0, 0, 0});
    EXPECT_FLOAT_EQ(s.radius, std::sqrt(3.0f));

    // The box middle, not the mean: (0, 0, 0) and (4, 0, 0) with (1, 0, 0) centre at 2.
    const Vec3f skewed[] = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {1, 1, 0}};
    SphereOfPoints(skewed, 4, s);
    ExpectNear(s.centre, {2, 0.5f, 0});
    // The box spans 0 to 4 in x and 0 to 1 in y. From its middle (2, 0.5, 0) the farthest point is
    // (0, 0, 0), at a squared distance of 4 + 0.25.
    EXPECT_FLOAT_EQ(s.radius, std::sqrt(4.25f));

    // Filled with other values first, so the test shows that a count of zero overwrites the sphere
    // instead of leaving it alone.
    s = {{5, 5, 5}, 2};
    SphereOfPoints(cube, 0, s);
    ExpectNear(s.centre, {0, 0, 0});
    EXPECT_EQ(s.radius, 0.0f);
}

TEST(MergeBoundingSphere, EnclosesBothSpheres)
{
    struct Case { const char* what; Sphere other, into, merged; };
    // In the disjoint case the spheres cover x from -1 to 11, which gives a diameter of 12, radius
    // 6 and centre 5. In the overlapping case y runs from -1 to 7, hence radius 4 and centre 3.
    const Case cases[] = {
        {"other inside", {{1, 0, 0}, 1}, {{0, 0, 0}, 5}, {{0, 0, 0}, 5}},
        {"into inside other", {{1, 0, 0}, 5}, {{0, 0, 0}, 1}, {{1, 0, 0}, 5}},
        {"concentric keeps the larger", {{0, 0, 0}, 3}, {{0, 0, 0}, 2}, {{0, 0, 0}, 3}},
        {"equal spheres", {{1, 2, 3}, 2}, {{1, 2, 3}, 2}, {{1, 2, 3}, 2}},
        {"disjoint", {{10, 0, 0}, 1}, {{0, 0, 0}, 1}, {{5, 0, 0}, 6}},
        {"overlapping", {{0, 4, 0}, 3}, {{0, 0, 0}, 1}, {{0, 3, 0}, 4}},
        {"touching internally", {{1, 0, 0}, 1}, {{0, 0, 0}, 2}, {{0, 0, 0}, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The merge writes into its second argument, so it works on a copy of the constant table
        // row.
        Sphere into = c.into;
        MergeBoundingSphere(c.other, into);
        ExpectNear(into.centre, c.merged.centre);
        EXPECT_FLOAT_EQ(into.radius, c.merged.radius);
    }
}

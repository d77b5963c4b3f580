/*
 * Checks the distance, shape and easing arithmetic of a flat against figures that can be worked
 * out by hand. The distance tests share FlatOf, which sets up a flat of half-sizes 10 and 5 at the
 * origin, as a rectangle or an ellipse. Positive distances lie inside the edge.
 */
#include "worldgen/terrain/cA_FlatSurface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A flat at the origin with half-sizes hU along x and hV along z.
cA_FlatSurface FlatOf(float hU, float hV, bool elliptic)
{
    cA_FlatSurface flat;
    // An axis is passed as its direction divided by the half-size, so 10 becomes a vector of
    // length 0.1; SetShape turns the length back into hU and hV.
    flat.SetShape({0.0f, 0.0f, 0.0f}, {1.0f / hU, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f / hV}, 4.0f);
    flat.elliptic = elliptic ? 1 : 0;
    return flat;
}

} // namespace

TEST(FlatSurface, RectangleInsideDistancesRoundTheBackCorners)
{
    const cA_FlatSurface flat = FlatOf(10.0f, 5.0f, false);
    struct Case {
        Vec3f p;
        float expected;
    };
    // The centre is 5 from the nearer edge and x = 8 is 10 - 8 = 2 from the side. Just past z = 0
    // on the negative side the rounding of the back corners sets in, and the result drops from 5
    // to about 5 - (15 - 11.18) = 1.18.
    for (const Case& c : {Case{{0.0f, 0.0f, 0.0f}, 5.0f}, Case{{8.0f, 0.0f, 0.0f}, 2.0f},
                          Case{{0.0f, 0.0f, -0.0001f}, 5.0f - (15.0f - std::sqrt(125.0f))},
                          Case{{10.0f, 0.0f, -5.0f}, -15.0f}, Case{{0.0f, 0.0f, 7.0f}, 0.0f}})
        EXPECT_NEAR(flat.InsideDistance(c.p, 0.0f), c.expected, 1e-3f) << c.p.x << " " << c.p.z;
    // The second argument is an inset taken off the distance: 5 - 2 = 3.
    EXPECT_NEAR(flat.InsideDistance({0.0f, 0.0f, 0.0f}, 2.0f), 3.0f, 1e-5f);
}

TEST(FlatSurface, EllipseMeasuresAlongTheRayFromItsCentre)
{
    const cA_FlatSurface flat = FlatOf(10.0f, 5.0f, true);
    // At the centre there is no ray to measure along, so the half diagonal, sqrt(10^2 + 5^2),
    // comes back and the inset of 3 is not taken off.
    EXPECT_FLOAT_EQ(flat.InsideDistance({0.0f, 0.0f, 0.0f}, 3.0f), std::sqrt(125.0f));
    EXPECT_NEAR(flat.InsideDistance({10.0f, 0.0f, 0.0f}, 2.0f), -2.0f, 1e-4f);
    EXPECT_NEAR(flat.InsideDistance({0.0f, 0.0f, -5.0f}, 0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(flat.InsideDistance({6.0f, 0.0f, 0.0f}, 0.0f), 4.0f, 1e-4f);
    EXPECT_NEAR(flat.InsideDistance({13.0f, 0.0f, 0.0f}, 0.0f), -3.0f, 1e-4f);
}

TEST(FlatSurface, ShapeFlattensTheAxesAndBoundsTheCorners)
{
    cA_FlatSurface flat;
    // A tilted U axis of length 0.1 keeps its length once flat: hU = 10.
    flat.SetShape({100.0f, 3.0f, 50.0f}, {0.06f, 0.08f, 0.0f}, {0.0f, 0.0f, 0.2f}, 0.01f);
    EXPECT_FLOAT_EQ(flat.axisU.y, 0.0f);
    EXPECT_NEAR(flat.hU, 10.0f, 1e-4f);
    EXPECT_NEAR(flat.hV, 5.0f, 1e-4f);
    EXPECT_NEAR(flat.halfDiagonal, std::sqrt(125.0f), 1e-3f);
    // The last argument of SetShape is not the width itself: 0.01 comes back as 0.1.
    EXPECT_FLOAT_EQ(flat.FalloffWidth(), 0.1f);
    // The rectangle is stored in quantized units, so it may be a little larger than 90 to 110 by
    // 45 to 55 but must not be smaller.
    EXPECT_LE(DequantizeFormCoord(flat.rect.minX), 90.0f);
    EXPECT_GE(DequantizeFormCoord(flat.rect.maxX), 110.0f);
    EXPECT_LE(DequantizeFormCoord(flat.rect.minZ), 45.0f);
    EXPECT_GE(DequantizeFormCoord(flat.rect.maxZ), 55.0f);
}

TEST(FlatSurface, EaseIsFlatAtBothEnds)
{
    EXPECT_FLOAT_EQ(FlatEase(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(FlatEase(-1.0f), -1.0f);
    EXPECT_FLOAT_EQ(FlatEase(0.0f), 0.0f);
    EXPECT_NEAR(FlatEase(0.5f), 1.0f - std::pow(0.5f, 1.25f), 1e-6f);
}

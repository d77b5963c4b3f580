/*
 * Sweeps a sphere along a segment against an upright capped cylinder and checks the distance
 * travelled and the normal at first touch. The moving sphere's radius is carried by its segment,
 * while the cylinder's radius is a separate argument beside its axis. The hit record carries the
 * nearest distance so far, so one record can serve several sweeps.
 */
#include "engine/collision/CylinderSweep.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

Segment CylinderSweepSegment(const Vec3f& a, const Vec3f& b, float r)
{
    Segment s;
    Segment_Init(s, a, b);
    s.radius = r;
    return s;
}

// An upright cylinder of radius 1 from y = 0 to y = 4.
const Segment kCylinderAxis = CylinderSweepSegment({0, 0, 0}, {0, 4, 0}, 0);

} // namespace

TEST(CylinderSweep, SphereMeetsTheSideTheCapOrTheRim)
{
    struct Case {
        const char* what;
        Vec3f from, to;
        float distance;
        Vec3f normal;
    };
    // The last row aims straight at the rim point (1, 4, 0) from (5, 9, 0), an offset of (4, 5, 0)
    // with length sqrt(41). The sphere touches half a unit earlier.
    const float diagonal = std::sqrt(41.0f);
    // Against the side the centre stops at x = -1.5, 3.5 from its start, and above the cap at y =
    // 4.5. At x = 1.3 the centre is 0.3 outside the rim, so it stops sqrt(0.25 - 0.09) = 0.4 above
    // it, at y = 4.4, after 4.6.
    const Case cases[] = {
        {"side", {-5, 2, 0}, {5, 2, 0}, 3.5f, {-1, 0, 0}},
        {"top cap", {0.3f, 9, 0}, {0.3f, -9, 0}, 4.5f, {0, 1, 0}},
        {"bottom cap", {0.3f, -5, 0.2f}, {0.3f, 9, 0.2f}, 4.5f, {0, -1, 0}},
        {"rim from above", {1.3f, 9, 0}, {1.3f, -9, 0}, 4.6f, {0.6f, 0.8f, 0}},
        {"rim along the diagonal", {5, 9, 0}, {-3, -1, 0}, diagonal - 0.5f, Vec3f(4, 5, 0) / diagonal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RayHit hit;
        ASSERT_TRUE(SweepSphereCappedCylinder(CylinderSweepSegment(c.from, c.to, 0.5f), kCylinderAxis, 1, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.normal, c.normal, 1e-4f);
    }
}

TEST(CylinderSweep, MissesPassStartsTouchingAndNearerHitsStay)
{
    RayHit beside;
    // The limits are 1 + 0.5 = 1.5 from the axis and 4 + 0.5 above the base; both misses pass 0.1
    // outside.
    EXPECT_FALSE(SweepSphereCappedCylinder(CylinderSweepSegment({1.6f, 9, 0}, {1.6f, -9, 0}, 0.5f), kCylinderAxis, 1,
                                           beside));
    RayHit overTheTop;
    EXPECT_FALSE(SweepSphereCappedCylinder(CylinderSweepSegment({-5, 4.6f, 0}, {5, 4.6f, 0}, 0.5f), kCylinderAxis, 1,
                                           overTheTop));
    RayHit start;
    // At 1.2 from the axis the sphere already overlaps the side. That is a hit at distance 0 with
    // the normal away from the axis, even though the sweep is moving out.
    ASSERT_TRUE(SweepSphereCappedCylinder(CylinderSweepSegment({1.2f, 2, 0}, {5, 2, 0}, 0.5f), kCylinderAxis, 1, start));
    EXPECT_FLOAT_EQ(start.distance, 0.0f);
    ExpectNear(start.normal, {1, 0, 0});

    RayHit nearer;
    nearer.distance = 1.0f;
    // This sweep would hit at 3.5, behind the 1.0 already recorded, so it reports nothing and
    // leaves the record alone.
    EXPECT_FALSE(SweepSphereCappedCylinder(CylinderSweepSegment({-5, 2, 0}, {5, 2, 0}, 0.5f), kCylinderAxis, 1, nearer));
    EXPECT_FLOAT_EQ(nearer.distance, 1.0f);
}

/*
 * Checks the sphere-against-cone test on one fixed 30° spot, first with its sides in force and
 * then with a zero inverse sine, which leaves only the range.
 */
#include "engine/collision/SpotCone.h"

#include <gtest/gtest.h>

namespace {

// A spot at the origin shining down -y, 10 long, half angle 30°.
SpotCone DownwardSpot()
{
    SpotCone cone;
    cone.apex = {0, 0, 0};
    cone.range = 10.0f;
    // The axis points against the light, +y for a spot shining down. The three values below are 1
    // / sin 30° = 2, sin² and cos², and must change together.
    cone.axis = {0, 1, 0};
    cone.inverseSine = 2.0f;
    cone.sineSq = 0.25f;
    cone.cosineSq = 0.75f;
    return cone;
}

} // namespace

TEST(SphereInSpotCone, KeepsSpheresThatReachTheCone)
{
    struct Case { const char* what; Sphere sphere; bool lit; };
    // Widening by a radius of 1 moves the apex back by 1 × 2, so a centre at y = 1.5 falls inside
    // the widened cone; it is still 1.5 from the real apex and must be refused.
    const Case cases[] = {
        {"on the axis", {{0, -5, 0}, 0.5f}, true},
        {"beyond the range", {{0, -11, 0}, 0.5f}, false},
        {"touching the range", {{0, -10.5f, 0}, 0.5f}, true},
        {"beside the cone, out of reach", {{5, -2, 0}, 0.5f}, false},
        {"beside the cone, reaching into it", {{2, -2, 0}, 1.5f}, true},
        {"behind the apex", {{0, 2, 0}, 1}, false},
        {"behind the apex, inside the widened cone", {{0, 1.5f, 0}, 1}, false},
        {"behind the apex, holding it", {{0, 0.5f, 0}, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SphereInSpotCone(c.sphere, DownwardSpot()), c.lit);
    }
}

TEST(SphereInSpotCone, ALightWithoutAConeTestsOnlyTheRange)
{
    SpotCone omni = DownwardSpot();
    omni.inverseSine = 0.0f;
    EXPECT_TRUE(SphereInSpotCone({{0, 5, 0}, 1}, omni));
    EXPECT_TRUE(SphereInSpotCone({{9, 0, 0}, 1}, omni));
    EXPECT_FALSE(SphereInSpotCone({{0, 11.5f, 0}, 1}, omni));
}

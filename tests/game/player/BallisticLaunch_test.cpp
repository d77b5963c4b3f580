/*
 * Checks the launch velocity by flying it: the drag equations are solved for the time at which the
 * target's distance is reached, and the height at that time is compared.
 */
#include "game/player/BallisticLaunch.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(BallisticLaunch, ReachableTargetsGiveAVelocityThatLandsOnThem)
{
    const Vec3f origin(1.0f, 2.0f, 3.0f);
    const Vec3f target(7.0f, 0.5f, 11.0f);   // 10 units away, within 5 x 3
    Vec3f v;
    ASSERT_TRUE(ComputeBallisticLaunchVelocity(target, origin, 3.0f, v));
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 3.0f, 1e-5f) << "the horizontal speed is u";
    // Under drag 0.2 and gravity 9.81 the object reaches the target's distance after t and its
    // height then is the target's.
    const float t = -5.0f * std::log(1.0f - 0.2f * 10.0f / 3.0f);
    // Here 5 is 1 / 0.2 and 49.05 is 9.81 / 0.2, the speed at which drag balances gravity.
    const float drop = (v.y + 49.05f) * 5.0f * (1.0f - std::exp(-0.2f * t)) - 49.05f * t;
    EXPECT_NEAR(origin.y + drop, target.y, 1e-3f);
}

TEST(BallisticLaunch, TargetsOutOfReachOrStraightAboveGiveNone)
{
    struct Case {
        const char* name;
        Vec3f target;
    };
    const Case cases[] = {
        {"exactly 5u away", {5.0f * 2.0f, 0.0f, 0.0f}},
        {"beyond 5u", {0.0f, 0.0f, 10.5f}},
        {"straight above", {0.0f, 8.0f, 0.0f}},
        {"on the origin", {0.0f, 0.0f, 0.0f}},
    };
    // With u = 2, 1 - 0.2 * 10 / 2 = 0 has no finite flight time, so 10 units is already out of
    // reach.
    for (const Case& c : cases) {
        Vec3f v(9.0f, 9.0f, 9.0f);
        EXPECT_FALSE(ComputeBallisticLaunchVelocity(c.target, Vec3f(), 2.0f, v)) << c.name;
        EXPECT_EQ(v.x, 9.0f) << c.name << ": the velocity is left as it was";
    }
}

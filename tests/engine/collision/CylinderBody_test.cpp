/*
 * Checks the push between a sphere, given as centre and radius in one Vec4f, and an upright
 * cylinder, worked out in the horizontal plane.
 */
#include "engine/collision/CylinderBody.h"

#include <gtest/gtest.h>

TEST(CylinderBody, AVerticalCylinderPushesAlongTheHorizontalLineBetweenTheAxes)
{
    BodyShape body;
    body.tail[0] = 1.0f;
    body.tail[1] = 50.0f;  // height plays no part
    body.tail[8] = 1.0f;
    Vec4f normal;
    float depth = 0.0f;
    // The horizontal offset is (0.9, 1.2), length 1.5. The radii add up to 2, so the depth is 0.5
    // and the normal (0.6, 0.8).
    ASSERT_TRUE(CollideCylinderBody(Vec4f(1.9f, 0.0f, 1.2f, 1.0f), body, normal, depth));
    EXPECT_NEAR(depth, 0.5f, 1e-6f);
    EXPECT_NEAR(normal.x, 0.6f, 1e-6f);
    EXPECT_NEAR(normal.z, 0.8f, 1e-6f);
    EXPECT_FLOAT_EQ(normal.w, 0.0f);
    EXPECT_FALSE(CollideCylinderBody(Vec4f(4.0f, 0.0f, 0.0f, 1.0f), body, normal, depth));
    // A centre on the axis takes +x.
    ASSERT_TRUE(CollideCylinderBody(Vec4f(1.0f, 0.0f, 0.0f, 0.5f), body, normal, depth));
    EXPECT_FLOAT_EQ(normal.x, 1.0f);
    EXPECT_FLOAT_EQ(depth, 1.5f);
}

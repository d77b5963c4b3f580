/*
 * Checks the force of a vortex field on a body and the test for whether the field reaches it. The
 * force has a radial, a swirling and a lifting part, scaled by the field's strength. Reach is
 * measured horizontally, so height changes the force but not whether there is one.
 */
#include "engine/collision/ForceField.h"

#include <gtest/gtest.h>

namespace {

ForceField Tornado(float radius)
{
    ForceField f;
    f.strength = 30000.0f;
    f.radius = radius;
    // Has to agree with radius; it is set by hand here because the field is filled in directly.
    f.inverseRadius = 1.0f / radius;
    f.flags = ForceField::kVortexFlags | ForceField::kDirectional;
    return f;
}

} // namespace

TEST(ForceField, AtTheFieldsHeightABodyIsPulledInAndFarAboveItIsPushedOut)
{
    const ForceField f = Tornado(10.0f);
    Vec3f force;
    ASSERT_TRUE(VortexForce(f, Vec3f(5.0f, 0.0f, 0.0f), 1.0f, force));
    // D = −0.2 along +x, swirl 0.25 × (x × up) = 0.25 along +z, lift 0.15.
    EXPECT_NEAR(force.x, -0.2f * 30000.0f, 0.5f);
    EXPECT_NEAR(force.y, 0.15f * 30000.0f, 0.5f);
    EXPECT_NEAR(force.z, 0.25f * 30000.0f, 0.5f);

    ASSERT_TRUE(VortexForce(f, Vec3f(0.0f, 40.0f, 0.0f), 1.0f, force));
    EXPECT_NEAR(force.y, (1.0f + 0.15f) * 30000.0f, 0.5f);
}

TEST(ForceField, OutsideTheHorizontalReachThereIsNoForceAtAnyHeight)
{
    const ForceField f = Tornado(10.0f);
    Vec3f force(7.0f, 7.0f, 7.0f);
    // The reach is 10 + 1 = 11, and a body exactly there is outside. The output keeps its 7, so a
    // caller must not read it after false.
    EXPECT_FALSE(VortexForce(f, Vec3f(11.0f, 0.0f, 0.0f), 1.0f, force));
    EXPECT_EQ(force.x, 7.0f);
    EXPECT_TRUE(FieldReaches(f, Vec3f(10.5f, 500.0f, 0.0f), 1.0f));
    EXPECT_FALSE(FieldReaches(f, Vec3f(11.0f, 0.0f, 0.0f), 1.0f));
}

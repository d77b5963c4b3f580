/*
 * Exercises single bodies without a scene: drag, mass and inertia, sleeping, damage, contact
 * links, substep length and collision switching. SetUpBody runs Init and then FirstSetup, after
 * which a test sets fields directly and calls one method or a PrepareStep and FinishStep pair. A
 * body without shapes keeps a base volume of 0.0001, which at the default density of 2000 gives
 * the mass of 0.2 that the expected numbers rely on.
 */
#include "engine/physics/PhysicObj_Z.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CountingBody : public PhysicObj_Z {
public:
    void OnDestroyed() override { ++destroyedCalls; }
    int destroyedCalls = 0;
};

PhysicObj_Z& SetUpBody(PhysicObj_Z& body)
{
    body.Init();
    body.FirstSetup();
    return body;
}

TEST(PhysicObj, DragAtTwentyEqualsDragAtTen)
{
    float drag[2] = {};
    for (int i = 0; i < 2; ++i) {
        PhysicObj_Z body;
        SetUpBody(body);
        body.state.velocity = Vec4f(i == 0 ? 10.0f : 20.0f, 0.0f, 0.0f, 0.0f);
        body.AddDragForces();
        drag[i] = body.forceSum.x;
    }
    // Drag is -0.001 × mass × speed, with the speed counted up to 10 at most, so both bodies get
    // -0.002.
    EXPECT_FLOAT_EQ(drag[0], -0.001f * 0.2f * 10.0f);
    EXPECT_FLOAT_EQ(drag[1], drag[0]);
}

TEST(PhysicObj, AnExplicitMassSetsTheDensityAndClearingItGivesVolumeTimesDensity)
{
    PhysicObj_Z body;
    SetUpBody(body);
    body.volume = 0.1f;
    body.explicitMass = 50.0f;
    body.UpdateMass();
    EXPECT_FLOAT_EQ(body.density, 500.0f);
    body.explicitMass = 0.0f;
    // The explicit mass overwrote the density with 50 / 0.1 = 500, so a new one is set before the
    // mass is derived from it again.
    body.density = 1000.0f;
    body.UpdateMass();
    EXPECT_FLOAT_EQ(body.mass, 100.0f);
}

TEST(PhysicObj, ABodyAtRestAfterInitMayFallAsleepAtOnce)
{
    PhysicObj_Z body;
    SetUpBody(body);
    EXPECT_TRUE(body.CanSleep(0.01f));
}

TEST(PhysicObj, CreepingMoreThanPointTwoRestartsTheTimerAtTheNewPoint)
{
    PhysicObj_Z body;
    SetUpBody(body);
    // The sleep reference is still the origin, and 0.21 is just beyond the allowed 0.2.
    body.state.position = Vec4f(0.21f, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(body.CanSleep(0.01f));
    EXPECT_EQ(body.sleepTimer, 0.0f);
    EXPECT_FLOAT_EQ(body.sleepReference.x, 0.21f);
    for (int i = 0; i < 199; ++i)
        EXPECT_FALSE(body.CanSleep(0.01f)) << i;
    // The 199 steps add up to 1.99 s. A last step of 0.011 passes 2 s clearly, where 0.01 would
    // leave the result to rounding.
    EXPECT_TRUE(body.CanSleep(0.011f));
}

TEST(PhysicObj, ASmoothedSpeedOfPointFourMaySleepAndPointFortyOneMayNot)
{
    for (const float activity : {0.4f, 0.41f}) {
        PhysicObj_Z body;
        SetUpBody(body);
        body.activity = activity;
        EXPECT_EQ(body.CanSleep(0.01f), activity <= 0.4f) << activity;
    }
}

TEST(PhysicObj, DamageDestroysTheBodyTheDelayAfterItsHealthWentNegative)
{
    CountingBody body;
    SetUpBody(body);
    body.health = body.maxHealth = 10.0f;
    body.destroyDelay = 0.5f;
    float t = 0.0f;
    float negativeAt = -1.0f;
    float destroyedAt = -1.0f;
    for (int i = 0; i < 200 && destroyedAt < 0.0f; ++i) {
        body.PrepareStep(0.01f);
        // At 20 per second each step costs 0.2 health. After 50 steps 10 is used up, and the 51st
        // takes health below zero, at about 0.51 s. Destruction follows the 0.5 s delay later,
        // near 1.01 s.
        body.damageRate = 20.0f;
        body.FinishStep(0.01f);
        t += 0.01f;
        if (negativeAt < 0.0f && body.health < 0.0f)
            negativeAt = t;
        if (body.destroyed != 0)
            destroyedAt = t;
    }
    EXPECT_NEAR(negativeAt, 0.51f, 0.011f);
    EXPECT_NEAR(destroyedAt - negativeAt, 0.5f, 0.011f);
    // Further steps on a destroyed body must not call OnDestroyed again.
    for (int i = 0; i < 10; ++i) {
        body.PrepareStep(0.01f);
        body.FinishStep(0.01f);
    }
    EXPECT_EQ(body.destroyedCalls, 1);
}

TEST(PhysicObj, AContactLinkLastsWhileTouchedAndGoesAfterAStepWithoutATouch)
{
    PhysicObj_Z body;
    SetUpBody(body);
    for (int step = 0; step < 3; ++step) {
        body.PrepareStep(0.01f);
        // Touching with the same key renews the existing link, so the list stays at one entry
        // instead of growing with each step.
        body.FindContact(77, Vec3f(), Vec3f(0.0f, 1.0f, 0.0f));
        body.FinishStep(0.01f);
        ASSERT_EQ(body.contacts.size(), 1u) << step;
        EXPECT_EQ(body.contacts[0].previousKey, 77u);
    }
    body.PrepareStep(0.01f);
    body.FinishStep(0.01f);
    EXPECT_TRUE(body.contacts.empty());
}

TEST(PhysicObj, AFastSmallBodyAmongContactsTakesShorterSubsteps)
{
    PhysicObj_Z body;
    SetUpBody(body);
    body.state.velocity = Vec4f(100.0f, 0.0f, 0.0f, 0.0f);
    // At 100 units a second a full substep would move the body 1 unit, and the estimate halves it.
    EXPECT_FLOAT_EQ(body.EstimateSubstep(true, 0.01f), 0.005f);
    PhysicObj_Z alone;
    SetUpBody(alone);
    alone.state.velocity = Vec4f(100.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(alone.EstimateSubstep(false, 0.01f), 0.01f);
}

} // namespace

namespace {

/// A body of two spheres of radius 1, at x = ±1.
class TwoSpheres : public PhysicObj_Z {
public:
    bool NextShapeSphere(BodyShapeSphere& out, int32_t& cursor) override
    {
        if (cursor >= 2)
            return false;
        out.centre = Vec3f(cursor == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        out.radius = 1.0f;
        ++cursor;
        return true;
    }
};

TEST(PhysicObj, TwoSpheresGiveTheStoredVolumeFactorAndShiftedInertia)
{
    TwoSpheres body;
    body.Init();
    // The density has to be set before FirstSetup, which computes mass and inertia from it.
    body.density = 10.0f;
    body.FirstSetup();
    EXPECT_FLOAT_EQ(body.volume, 0.0001f + 2.0f * 4.1762004f);
    EXPECT_FLOAT_EQ(body.mass, body.volume * 10.0f);
    EXPECT_FLOAT_EQ(body.radius, 2.0f);
    // Each sphere has half the mass and 0.4 × m × r² about its own centre, giving 0.4 × mass along
    // the x axis through both centres. About y each centre is 1 away from the axis, which adds 1 ×
    // mass and makes 1.4.
    EXPECT_NEAR(body.inertia.m[0][0], 0.4f * body.mass, 1e-3f);
    EXPECT_NEAR(body.inertia.m[1][1], 1.4f * body.mass, 1e-3f);
    EXPECT_FLOAT_EQ(body.gravity.y, -9.81f);
}

} // namespace

namespace {

TEST(PhysicObj, ABodyWithoutWaterCollidesAlwaysAndOneWithWaterSwitchesOnOnceInAWhile)
{
    PhysicObj_Z body;
    SetUpBody(body);
    // Clearing the bits first proves that the next call sets them.
    body.moveFlags &= ~0x74000u;
    body.UpdateCollisionState(0.02f);
    EXPECT_EQ(body.moveFlags & 0x74000u, 0x74000u);
    body.UpdateCollisionState(0.02f);
    EXPECT_EQ(body.moveFlags & 0x74000u, 0x74000u);

    body.SetLimitValue(3.0f);
    int onFrames = 0;
    for (int frame = 0; frame < 150; ++frame) {   // three seconds
        body.UpdateCollisionState(0.02f);
        // Collisions stay on for a single call each time, so counting frames counts the switches.
        onFrames += (body.moveFlags & 0x74000u) == 0x74000u ? 1 : 0;
    }
    EXPECT_GE(onFrames, 2);
    EXPECT_LE(onFrames, 4) << "on for one after-step every 1 to 2 s";
}

} // namespace

namespace {

TEST(PhysicObj, TheWorldInverseInertiaTurnsATorqueAsTheAccelerationsDo)
{
    PhysicObj_Z body;
    SetUpBody(body);
    body.inertia = Mat4x4::Identity();
    body.inertia.m[0][0] = 2.0f;
    body.inertia.m[1][1] = 5.0f;
    body.inertia.m[2][2] = 9.0f;
    body.inertia.m[0][1] = body.inertia.m[1][0] = 0.5f;
    // The inertia was replaced after setup, so its inverse must be renewed by hand before
    // UpdateWorldInertia uses the pair. Unequal diagonal values and an off-diagonal term make a
    // missing or reversed rotation visible.
    body.inverseInertia = Mat4x4::Invert(body.inertia);
    body.state.orientation = Quat{0.3f, -0.5f, 0.2f, 0.78f};
    // The components above have a squared length of 0.9884, so they are not yet a unit rotation.
    body.state.orientation.Normalize();
    body.UpdateWorldInertia();
    const Vec3f torque(1.5f, -2.0f, 0.7f);
    body.torqueSum = torque;
    body.forceSum = Vec3f();
    body.ComputeAccelerations();
    const Vec3f turned = Mat4x4::RotateVector(torque, body.worldInverseInertia);
    EXPECT_NEAR(turned.x, body.state.angularAcceleration.x, 1e-5f);
    EXPECT_NEAR(turned.y, body.state.angularAcceleration.y, 1e-5f);
    EXPECT_NEAR(turned.z, body.state.angularAcceleration.z, 1e-5f);
    const Vec3f back = Mat4x4::RotateVector(turned, body.worldInertia);
    EXPECT_NEAR(back.x, torque.x, 1e-4f);
    EXPECT_NEAR(back.y, torque.y, 1e-4f);
    EXPECT_NEAR(back.z, torque.z, 1e-4f);
}

} // namespace

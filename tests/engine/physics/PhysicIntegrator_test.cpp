#include "engine/physics/PhysicIntegrator.h"
#include "engine/physics/PhysicObj_Z.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// A body under a constant force that logs the substeps it is handed.
class ForcedBody : public PhysicObj_Z {
public:
    void OnSubstep(MotionState&, float h) override { substeps.push_back(h); }
    void ApplyExternalForces() override { AddForce(force); }
    Vec3f force;
    std::vector<float> substeps;
};

ForcedBody& FreeBody(ForcedBody& body, int32_t mode)
{
    body.Init();
    body.FirstSetup();
    body.integrationMode = mode;
    return body;
}

TEST(PhysicIntegrator, AFrameIsCutIntoSubstepsWithAShortLastOne)
{
    ForcedBody body;
    FreeBody(body, 3);
    PhysicObj_Z* bodies[] = {&body};
    EXPECT_EQ(IntegrateBodies(bodies, 1, 0.025f, 0.01f), 3);
    ASSERT_EQ(body.substeps.size(), 3u);
    EXPECT_FLOAT_EQ(body.substeps[0], 0.01f);
    EXPECT_FLOAT_EQ(body.substeps[1], 0.01f);
    EXPECT_NEAR(body.substeps[2], 0.005f, 1e-6f);
}

TEST(PhysicIntegrator, EveryModeMovesABodyUnderAConstantForceAsItsSchemeSays)
{
    // Mass 0.2 (0.0001 × 2000), force 0.2 along x: acceleration 1; one substep of 0.1 from rest.
    struct Case {
        int32_t mode;
        float position;
        float velocity;
    };
    const Case cases[] = {
        {0, 0.0f, 0.1f},     // positions first with the old velocity
        {1, 0.01f, 0.1f},    // velocity first
        {2, 0.005f, 0.1f},   // the mean of old and new velocity
        {3, 0.0025f, 0.05f}, // accelerations averaged with the previous substep's (none yet)
        {4, 0.01f, 0.1f},    // end-point corrector: positions again with the predicted velocity
        {5, 0.005f, 0.1f},   // averaging corrector
        {6, 0.0025f, 0.1f},  // the same after a half predictor
        {7, 0.0f, 0.0f},     // nothing moves
    };
    for (const Case& c : cases) {
        ForcedBody body;
        FreeBody(body, c.mode);
        body.force = Vec3f(0.2f, 0.0f, 0.0f);
        PhysicObj_Z* bodies[] = {&body};
        IntegrateBodies(bodies, 1, 0.1f, 0.1f);
        EXPECT_NEAR(body.state.position.x, c.position, 1e-6f) << "mode " << c.mode;
        EXPECT_NEAR(body.state.velocity.x, c.velocity, 1e-6f) << "mode " << c.mode;
    }
}

TEST(PhysicIntegrator, SpeedAndAngularSpeedOfSixtyAreClampedToFifty)
{
    ForcedBody body;
    FreeBody(body, 1);
    body.state.velocity = Vec4f(60.0f, 0.0f, 0.0f, 0.0f);
    body.state.angularVelocity = Vec4f(0.0f, 0.0f, 60.0f, 0.0f);
    PhysicObj_Z* bodies[] = {&body};
    IntegrateBodies(bodies, 1, 0.01f, 0.01f);
    EXPECT_FLOAT_EQ(body.state.velocity.x, 50.0f);
    EXPECT_FLOAT_EQ(body.state.angularVelocity.z, 50.0f);
}

/// A body with one rotating part pushed past its limit of 1 by every force evaluation.
class RotorBody : public ForcedBody {
public:
    void AfterAccelerations() override { state.extraAccelerations[0] = 100.0f; }
    void ClampRotorSpeeds() override
    {
        ++clamps;
        state.extraRates[0] = std::min(state.extraRates[0], 1.0f);
    }
    int clamps = 0;
};

TEST(PhysicIntegrator, RotorSpeedsAreClampedAfterEveryVelocityAdvanceOfEveryMode)
{
    // Velocity advances of one substep: one per stage (the predictor-correctors have two).
    const int advances[] = {1, 1, 1, 1, 2, 2, 2, 0};
    for (int32_t mode = 0; mode <= 7; ++mode) {
        RotorBody body;
        FreeBody(body, mode);
        body.state.extraCount = 1;
        PhysicObj_Z* bodies[] = {&body};
        IntegrateBodies(bodies, 1, 0.1f, 0.1f);
        EXPECT_EQ(body.clamps, advances[mode]) << "mode " << mode;
        EXPECT_LE(body.state.extraRates[0], 1.0f) << "mode " << mode;
    }
}

TEST(PhysicIntegrator, AHeldBodyDoesNotAdvance)
{
    ForcedBody body;
    FreeBody(body, 1);
    body.attachmentStrength = 0.0f;
    body.state.velocity = Vec4f(1.0f, 0.0f, 0.0f, 0.0f);
    PhysicObj_Z* bodies[] = {&body};
    IntegrateBodies(bodies, 1, 0.1f, 0.01f);
    EXPECT_EQ(body.state.position.x, 0.0f);
}

} // namespace

namespace {

TEST(PhysicIntegrator, ARigidContactStopsTheApproachInTheCorrectionPasses)
{
    ForcedBody body;
    FreeBody(body, 1);
    body.state.velocity = Vec4f(0.5f, -2.0f, 0.0f, 0.0f);
    body.ClearContactRecords();
    PhysContact* contact = body.GetScratchContact();
    contact->point = Vec4f(0.0f, -0.2f, 0.0f, 1.0f);
    contact->normal = Vec4f(0.0f, 1.0f, 0.0f, 0.0f);
    contact->depth = 0.001f;
    contact->body = &body;
    body.NewContactRecord();
    PhysicObj_Z* bodies[] = {&body};
    IntegrateBodies(bodies, 1, 0.01f, 0.01f);
    EXPECT_NEAR(body.state.velocity.y, 0.0f, 1e-3f) << "no restitution, no bias: the approach stops";
    EXPECT_NEAR(body.state.velocity.x, 0.5f, 1e-5f) << "no friction asked";
}

} // namespace

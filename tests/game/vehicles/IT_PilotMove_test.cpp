/*
 * Checks how a pilot behaves while riding and after being thrown off, using free functions and
 * small hand-built objects instead of a running game. The first tests cover the per-frame choice
 * of interval and IK, the solving of ragdoll links and the switch for reactions. The later ones
 * cover the ragdoll, from the states in which Eject and Restore must do nothing to the figure
 * following its bodies. The pose tests take body positions from the figure's own bones and pass
 * the same skeleton and bone list to every call, so each frame builds on the one before.
 */
#include "game/vehicles/IT_PilotMove.h"

#include "engine/physics/ContactSolver.h"
#include "engine/physics/PhysicObj_Z.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/game/vehicles/PilotFigureFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PilotFrame, TheIkRunsOnlyNearTheCameraWhileRidingOutsideTheBikeCutScene)
{
    struct Case {
        float distanceSq;
        bool ejected;
        int32_t bikeRtc;   // -1: none loaded
        float interval;
        bool runIk;
    };
    // Distances are squared, so 25 units is 625, and that value already counts as far: the
    // interval grows from about 1/60 to 0.1. A cut-scene or an ejection near the camera turns off
    // the IK but leaves the short interval.
    const Case cases[] = {
        {625.0f, false, -1, 0.1f, false},            // exactly 25 units: far
        {624.9f, false, -1, 0.016666668f, true},
        {100.0f, false, 1, 0.016666668f, false},     // the bike cut-scene holds the limbs
        {100.0f, false, 4, 0.016666668f, false},
        {100.0f, false, 5, 0.016666668f, true},      // finished: the IK again
        {100.0f, true, -1, 0.016666668f, false},     // thrown off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distanceSq << " ejected " << c.ejected << " rtc " << c.bikeRtc);
        const PilotFrameChoice choice = ChoosePilotFrame(c.distanceSq, c.ejected, c.bikeRtc);
        EXPECT_FLOAT_EQ(choice.interval, c.interval);
        EXPECT_EQ(choice.runIk, c.runIk);
    }
}

/// A ragdoll part: 500 kg, turning like a solid ball of radius 0.12.
void ReadyRagdollBody(PhysicObj_Z& body, const Vec3f& position)
{
    body.Init();
    body.FirstSetup();
    body.state.position = Vec4f(position, 0.0f);
    body.ClearContactRecords();
    constexpr float kMass = 500.0f;
    // Two fifths of mass times radius squared: 0.4 * 500 * 0.0144 = 2.88, so each diagonal entry
    // of the inverse is about 0.347.
    constexpr float kInertia = 0.4f * kMass * 0.12f * 0.12f;
    body.mass = kMass;
    body.inverseMass = 1.0f / kMass;
    body.inverseInertia = Mat4x4::Identity();
    for (int i = 0; i < 3; ++i)
        body.inverseInertia.m[i][i] = 1.0f / kInertia;
    // Must follow the loop, since the world inertia is derived from the inverse inertia set there.
    body.UpdateWorldInertia();
}

TEST(PilotRagdollLinks, AKneesTwoHingeLinksLeaveOneSwingAxis)
{
    // The right knee and foot with the two hinge links of the ragdoll between them.
    PhysicObj_Z knee;
    PhysicObj_Z foot;
    const PilotRagdollLink(&links)[13] = GetPilotRagdollLinks();
    const PilotRagdollLink& first = links[5];
    ASSERT_EQ(first.kind, PilotRagdollLinkKind::Hinge);
    ReadyRagdollBody(knee, Vec3f());
    // With the knee at the origin and neither body turned, this offset makes the two anchors meet,
    // so the link starts without a gap.
    ReadyRagdollBody(foot, first.anchorA - first.anchorB);
    for (const PilotRagdollLink& link : {links[5], links[6]}) {
        ASSERT_EQ(link.a, first.a);
        ASSERT_EQ(link.b, first.b);
        // Each link holds one point of the two bodies together. Two such points leave only the
        // turn about the line through them, which here runs along x.
        knee.links.push_back(BodyLink{link.anchorA, link.anchorB, &foot});
    }
    // The foot swings about x and twists about the shin (y) at once.
    foot.state.angularVelocity = Vec4f(Vec3f(1.0f, 2.0f, 0.0f), 0.0f);
    // Only the solver runs, with no time step in between, so the repeated passes settle the
    // velocities while the bodies stay where they are.
    for (int i = 0; i < 60; ++i)
        SolveBodyLinks(knee);
    // The links push on both bodies and the knee is free to turn as well, so only the difference
    // between the two says what the joint allows.
    const Vec3f relative = foot.state.angularVelocity.Xyz() - knee.state.angularVelocity.Xyz();
    EXPECT_NEAR(relative.y, 0.0f, 0.02f) << "no twist";
    EXPECT_NEAR(relative.z, 0.0f, 0.02f);
    EXPECT_GT(std::fabs(relative.x), 0.1f) << "the swing stays";
}

TEST(PilotReactionSwitch, SwitchingOnAgainForgetsTheForcedReactionAndStandsMoving)
{
    MVehicle_G vehicle;
    // Starting values that differ from the reset ones, so that each change shows.
    vehicle.reactions.forced = 8;
    vehicle.reactions.bigJump = 1;
    vehicle.reactions.standState = 2;
    vehicle.SetReactionsOff(true);
    EXPECT_EQ(vehicle.reactions.reactionsOff, 0) << "without a pilot nothing is switched off";
    // The reset happens even though the reactions were never off: 8 becomes kNoReaction, the big
    // jump 1 becomes 0 and the stand state 2 becomes 4.
    vehicle.SetReactionsOff(false);
    EXPECT_EQ(vehicle.reactions.forced, kNoReaction);
    EXPECT_EQ(vehicle.reactions.bigJump, 0);
    EXPECT_EQ(vehicle.reactions.standState, 4);
}

TEST(PilotRagdoll, EjectingAnEjectedPilotOrRestoringARiderChangesNothing)
{
    IT_PilotMove mover;
    mover.ejected = 1;
    // A clock already under way: a second ejection that restarted it would show here.
    mover.ragdollClock = 0.2f;
    mover.Eject();
    EXPECT_EQ(mover.ejected, 1);
    EXPECT_EQ(mover.firstRagdollFrame, 0) << "no second ejection";
    EXPECT_FLOAT_EQ(mover.ragdollClock, 0.2f);
    for (const Handle_Z& body : mover.ragdollBodies)
        EXPECT_EQ(body, Handle_Z());

    BoneNode_Z bone;
    mover.ejected = 0;
    mover.boneList.Add(&bone);
    mover.Restore();
    EXPECT_EQ(mover.ejected, 0);
    EXPECT_EQ(mover.boneList.GetCount(), 1u) << "a riding pilot keeps what it has";
    // The list holds the address of a local bone that is destroyed before the mover, so it is
    // emptied first.
    mover.boneList.Free();
}

TEST(PilotRagdollFollow, TheFirstFrameTakesTheHipsRotationAtOnceAndLaterOnesLag)
{
    const Quat hips = Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 1.2f);
    const Quat figure;
    const Quat first = FollowRagdollRotation(true, hips, figure, 0.033f);
    EXPECT_FLOAT_EQ(Quat::Dot(first, hips), 1.0f);
    // About 0.375 of 1.2 rad is 0.45 rad, inside the window of 0.3 to 0.6. The remaining 0.75 rad
    // gives a dot product of cos(0.375), about 0.93.
    const Quat later = FollowRagdollRotation(false, hips, figure, 0.033f);
    EXPECT_LT(Quat::Dot(later, hips), 0.99f) << "lags behind";
    EXPECT_GT(Quat::GetAngle(later), 0.3f) << "about 0.375 of the way at 33 ms";
    EXPECT_LT(Quat::GetAngle(later), 0.6f);
}

class PilotRagdollPoseTest : public PilotFigureTest {
protected:
    /// The ten bodies where the figure's bones stand, the right knee pushed forward.
    PilotRagdollBodies BodiesAtTheBones()
    {
        // The index here is the ragdoll's body index, so the order matters: entry 0 is the hips
        // and entry 1 the right knee, which is moved below.
        const int32_t bones[10] = {PilotBone::kHips,      PilotBone::kRightLeg,     PilotBone::kLeftLeg,
                                   PilotBone::kRightForearm, PilotBone::kLeftForearm, PilotBone::kChest,
                                   PilotBone::kRightFoot, PilotBone::kLeftFoot,     PilotBone::kRightHand,
                                   PilotBone::kLeftHand};
        PilotRagdollBodies bodies;
        for (int i = 0; i < 10; ++i) {
            bodies.positions[i] = ModelPosition(bones[i]);
            bodies.placed[i] = 1;
        }
        bodies.positions[1] = bodies.positions[0] + Vec3f(-0.1f, -0.3f, 0.3f);
        return bodies;
    }
    DynArray_Z<BoneNode_Z*, 8> boneList;
};

TEST_F(PilotRagdollPoseTest, TheThighPointsFromTheHipsBodyToTheKneeBody)
{
    const PilotRagdollBodies bodies = BodiesAtTheBones();
    // The first ten frames settle, the other thirty follow normally. The pose approaches its
    // target over several frames, so a single call would not be enough for the direction check.
    for (int i = 0; i < 40; ++i)
        PoseFigureOnRagdoll(skel, boneList, Quat(), bodies, i < 10, 0.033f);
    Vec3f wanted = bodies.positions[1] - bodies.positions[0];
    wanted = wanted * (1.0f / wanted.Length());
    // The thigh runs along its own negative y axis, so turning that axis by the world rotation
    // gives its direction. A dot product above 0.999 means less than about 2.6 degrees off.
    const Vec3f down = Quat::RotateVector(Bone(PilotBone::kRightThigh).worldQuat, {0.0f, -1.0f, 0.0f});
    EXPECT_GT(Vec3f::Dot(down, wanted), 0.999f);
    EXPECT_NEAR(ModelPosition(PilotBone::kHips).Length(), 0.0f, 1e-6f) << "the hips sit at the figure's origin";
    // The list started empty: posing fills it with one entry per bone, and forty calls do not make
    // it grow further.
    EXPECT_EQ(boneList.GetCount(), skel.GetBoneBlock().GetCount());
}

TEST_F(PilotRagdollPoseTest, AfterSettlingTheFreeBonesKeepTheirPose)
{
    const PilotRagdollBodies bodies = BodiesAtTheBones();
    const Quat bent = Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.8f);
    // The hand has no body beyond it to aim at. Its w starts at cos(0.4), about 0.92, so a return
    // to the rest pose, with w at 1, is easy to tell apart.
    Bone(PilotBone::kRightHand).localRotation = bent;
    PoseFigureOnRagdoll(skel, boneList, Quat(), bodies, false, 0.033f);
    EXPECT_FLOAT_EQ(Quat::Dot(Bone(PilotBone::kRightHand).localRotation, bent), 1.0f);
    PoseFigureOnRagdoll(skel, boneList, Quat(), bodies, true, 0.033f);
    EXPECT_FLOAT_EQ(Bone(PilotBone::kRightHand).localRotation.w, 1.0f) << "settling starts from the rest pose";
}

} // namespace

/*
 * Runs the limb solver frame by frame on a small rider skeleton and checks where hands and feet
 * end up, which joint limits hold and when a limb goes back to its animation. A test places a
 * marker, calls the solver with that limb's state record and reads the bones back from the shared
 * skeleton. Bones and limb records carry over from one frame to the next, so the order of calls
 * within a test matters. Markers are given in world space while bone positions are read in the
 * figure's frame, and the figure's position and rotation link the two.
 */
#include "game/vehicles/PilotLimbs.h"

#include "tests/game/vehicles/PilotFigureFixture.h"

#include <cmath>

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class PilotLimbTest : public PilotFigureTest {
protected:
    /// The figure stands at (10, 0, 5) turned a quarter about y: markers are given in the world.
    void SetUp() override
    {
        // Has to come first: it loads the skeleton and builds the slot tables that looking up a
        // bone by id goes through.
        PilotFigureTest::SetUp();
        figure.skeleton = &skel;
        // With the figure away from the origin and turned, a solver that mixed up world and figure
        // space would miss its markers.
        figure.position = Vec3f(10.0f, 0.0f, 5.0f);
        figure.rotation = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.5707964f);
    }
    Vec3f ToWorld(const Vec3f& model) const { return figure.position + Quat::RotateVector(figure.rotation, model); }
    void SetMarker(PilotLimb limb, const Vec3f& model)
    {
        markers.Set(GetPilotLimbBones(limb).marker, ToWorld(model), figure.rotation);
    }
    void Run(PilotLimb limb, int frames)
    {
        for (int i = 0; i < frames; ++i)
            SolvePilotLimb(limb, limbs[static_cast<int32_t>(limb)], figure, markers, kFrame);
    }
    // Compares component by component, so q and -q count as different here although they are the
    // same rotation.
    static void ExpectSameRotation(const Quat& a, const Quat& b)
    {
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
        EXPECT_FLOAT_EQ(a.z, b.z);
        EXPECT_FLOAT_EQ(a.w, b.w);
    }
    /// The rotation's component along the axis (the value the joint limits hold).
    static float AlongAxis(const Quat& q, const Vec3f& axis) { return Vec3f::Dot(q.Axis(), axis); }

    PilotFigureFrame figure;
    FixedPilotMarkers markers;
    PilotLimbState limbs[kPilotLimbCount];
};

TEST_F(PilotLimbTest, FeetAndHandsReachTheirMarkers)
{
    struct Case {
        PilotLimb limb;
        Vec3f offset;   // from the effector's rest position, in the figure's frame
    };
    const Case cases[] = {
        {PilotLimb::RightFoot, {0.0f, 0.15f, 0.12f}},
        {PilotLimb::LeftFoot, {0.0f, 0.1f, -0.1f}},
        {PilotLimb::RightHand, {0.05f, 0.05f, -0.12f}},
        {PilotLimb::LeftHand, {-0.05f, 0.05f, -0.12f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(GetPilotLimbBones(c.limb).marker);
        const int32_t effector = GetPilotLimbBones(c.limb).effector;
        // Read before the limb is solved, since the solver moves the effector and the offset
        // counts from where it rests.
        const Vec3f target = ModelPosition(effector) + c.offset;
        SetMarker(c.limb, target);
        // Sixty frames of 1/30 s give the limb two seconds to come within 0.02 of its target.
        Run(c.limb, 60);
        EXPECT_LT((ModelPosition(effector) - target).Length(), 0.02f);
        EXPECT_EQ(limbs[static_cast<int32_t>(c.limb)].active, 1);
    }
}

TEST_F(PilotLimbTest, TheHandTakesTheMarkersRotation)
{
    const Quat turned = Quat::Mul(figure.rotation, Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.4f));
    // The marker sits where the hand already is, so only the rotation is asked to change.
    markers.Set("IK_LEFTHAND", ToWorld(ModelPosition(PilotBone::kLeftHand)), turned);
    Run(PilotLimb::LeftHand, 1);
    // The bone's world rotation is still relative to the figure, so the figure's rotation goes on
    // the left before it is compared with the marker's. The absolute value of the dot product then
    // accepts q and -q alike.
    const Quat world = Quat::Mul(figure.rotation, Bone(PilotBone::kLeftHand).worldQuat);
    EXPECT_NEAR(std::fabs(Quat::Dot(world, turned)), 1.0f, 1e-5f);
}

TEST_F(PilotLimbTest, AMiddleJointAtTheIdentityBendsAboutUp)
{
    Bone(PilotBone::kLeftForearm).localRotation = Quat();
    // ModelPosition reads world matrices; without this update the marker would be placed from the
    // arm's old, bent pose.
    BoneNode_Z::UpdateWorldTree(*skel.GetRoot(), false);
    // Seen from the upper arm the target is (0.5, 0, 0.2), about 0.54 away, while the straight arm
    // measures 0.6, so the elbow has to bend to reach it.
    SetMarker(PilotLimb::LeftHand, ModelPosition(PilotBone::kLeftHand) + Vec3f(-0.1f, 0.0f, 0.2f));
    Run(PilotLimb::LeftHand, 1);
    const Quat elbow = Bone(PilotBone::kLeftForearm).localRotation;
    EXPECT_NEAR(elbow.x, 0.0f, 1e-6f);
    EXPECT_NEAR(elbow.z, 0.0f, 1e-6f);
    EXPECT_GT(std::fabs(elbow.y), 0.01f) << "it did bend";
}

TEST_F(PilotLimbTest, OnlyTheRightUpperArmIsHeldAndBothElbowsStayBent)
{
    // Each hand is asked to swing its upper arm the positive way about its first axis: the right
    // hand forward, the left one back.
    SetMarker(PilotLimb::RightHand, ModelPosition(PilotBone::kRightHand) + Vec3f(0.25f, 0.0f, 0.45f));
    SetMarker(PilotLimb::LeftHand, ModelPosition(PilotBone::kLeftHand) + Vec3f(-0.25f, 0.0f, -0.45f));
    const Vec3f up(0.0f, 1.0f, 0.0f);
    // The limits are checked after each frame and not just at the end, so a passing overshoot
    // fails too.
    for (int i = 0; i < 40; ++i) {
        Run(PilotLimb::RightHand, 1);
        Run(PilotLimb::LeftHand, 1);
        EXPECT_LE(AlongAxis(Bone(PilotBone::kRightUpperArm).localRotation, up), 1e-4f);
        EXPECT_GE(AlongAxis(Bone(PilotBone::kRightForearm).localRotation, up), 0.1f - 1e-4f);
        EXPECT_GE(AlongAxis(Bone(PilotBone::kLeftForearm).localRotation, up), 0.1f - 1e-4f);
    }
    EXPECT_GT(AlongAxis(Bone(PilotBone::kLeftUpperArm).localRotation, up), 0.05f) << "the left one turns freely";
}

TEST_F(PilotLimbTest, ALimbReleasedForHalfASecondIsLeftToTheAnimation)
{
    SetMarker(PilotLimb::RightFoot, ModelPosition(PilotBone::kRightFoot) + Vec3f(0.0f, 0.2f, 0.2f));
    Run(PilotLimb::RightFoot, 10);
    PilotLimbState& limb = limbs[static_cast<int32_t>(PilotLimb::RightFoot)];
    ASSERT_EQ(limb.active, 1);
    // The animation takes the leg back and keeps putting its own pose there.
    Bone(PilotBone::kRightThigh).flags |= kPilotLimbReleasedFlag;
    const Quat animated[3] = {Quat(), Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.3f), Quat()};
    // The same order as the rotations above: foot, lower leg, thigh.
    const int32_t ids[3] = {PilotBone::kRightFoot, PilotBone::kRightLeg, PilotBone::kRightThigh};
    const auto animate = [&] {
        for (int i = 0; i < 3; ++i)
            Bone(ids[i]).localRotation = animated[i];
        BoneNode_Z::UpdateWorldTree(*skel.GetRoot(), false);
    };
    // Six steps of 0.1 s pass the half second with a step to spare for rounding. The animated pose
    // is put back before each one because the solver writes to the same bones.
    for (int i = 0; i < 6; ++i) {
        animate();
        SolvePilotLimb(PilotLimb::RightFoot, limb, figure, markers, 0.1f);
    }
    // A further step after the release has run out: the solver must now leave the pose exactly as
    // the animation set it.
    animate();
    SolvePilotLimb(PilotLimb::RightFoot, limb, figure, markers, 0.1f);
    for (int i = 0; i < 3; ++i)
        ExpectSameRotation(Bone(ids[i]).localRotation, animated[i]);
    EXPECT_EQ(limb.active, 0);
    EXPECT_EQ(limb.firstFrame, 1) << "back on its marker, the IK starts from the animated pose";

    // The marker is still in place, so clearing the flag is enough for the next call to take the
    // leg up again.
    Bone(PilotBone::kRightThigh).flags &= ~kPilotLimbReleasedFlag;
    Run(PilotLimb::RightFoot, 1);
    EXPECT_EQ(limb.firstFrame, 0);
    EXPECT_EQ(limb.active, 1);
}

TEST_F(PilotLimbTest, AMissingBoneOrMarkerSkipsTheLimb)
{
    Run(PilotLimb::RightFoot, 1);
    EXPECT_EQ(markers.asked, 1) << "no marker: asked, nothing moved";
    ExpectSameRotation(Bone(PilotBone::kRightLeg).localRotation, Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.3f));

    Skel_Z bare;
    NameSkeleton(bare, "BARE");
    ASSERT_TRUE(LoadSkel(bare, MakeSkelPayload({{"HIPS", -1}, {"RIGHTLEG", 0}, {"RIGHTFOOT", 1}})));
    bare.BuildSlotTables(animations);
    PilotFigureFrame shortFigure;
    shortFigure.skeleton = &bare;
    // The marker is there this time, so the missing thigh is what stops the limb; a count that
    // stays at 1 shows that the bones are checked before the marker is asked for.
    SetMarker(PilotLimb::RightFoot, Vec3f(0.0f, 0.5f, 0.0f));
    SolvePilotLimb(PilotLimb::RightFoot, limbs[0], shortFigure, markers, kFrame);
    EXPECT_EQ(markers.asked, 1) << "without its thigh the leg is not even looked at";
}

} // namespace

/*
 * Checks the chain solver on the right leg of a pilot figure: LegChain lists three hinges from the
 * knee up to the hip, and the tests let Solve turn those bones toward a target for the foot, then
 * read the bones or the foot's model position back.
 */
#include "game/vehicles/IKChain.h"

#include "engine/anim/BoneNode_Z.h"
#include "tests/game/vehicles/PilotFigureFixture.h"

namespace {

// The right leg as a chain: knee and hip about x, the hip's roll about z.
class IkChainTest : public PilotFigureTest {
protected:
    IKChain LegChain()
    {
        IKChain chain;
        BoneNode_Z* knee = &Bone(PilotBone::kRightLeg);
        BoneNode_Z* hip = &Bone(PilotBone::kRightThigh);
        chain.top = hip;
        // Joints go in from the foot's end upward. The hip enters twice because one joint turns
        // about one axis.
        chain.AddJoint(knee, knee, {1.0f, 0.0f, 0.0f});
        chain.AddJoint(hip, hip, {1.0f, 0.0f, 0.0f});
        chain.AddJoint(hip, hip, {0.0f, 0.0f, 1.0f});
        return chain;
    }
};

TEST_F(IkChainTest, ReachesATargetWithinItsPasses)
{
    IKChain chain = LegChain();
    BoneNode_Z& foot = Bone(PilotBone::kRightFoot);
    const Vec3f target = ModelPosition(PilotBone::kRightFoot) + Vec3f(0.05f, 0.2f, 0.25f);
    EXPECT_TRUE(chain.Solve(foot, target));
    EXPECT_LT((ModelPosition(PilotBone::kRightFoot) - target).Length(), 0.005f);
}

TEST_F(IkChainTest, ATargetWithinHalfACentimetreTouchesNoBone)
{
    IKChain chain = LegChain();
    const Quat knee = Bone(PilotBone::kRightLeg).localRotation;
    const Quat hip = Bone(PilotBone::kRightThigh).localRotation;
    // The offset is 0.003 x sqrt(2) = 0.0042 long, under 0.005, so Solve returns false and writes
    // no rotation; hence the exact comparisons below.
    EXPECT_FALSE(chain.Solve(Bone(PilotBone::kRightFoot), ModelPosition(PilotBone::kRightFoot) + Vec3f(0.003f, 0.0f, 0.003f)));
    for (const auto& [now, before] : {std::pair{Bone(PilotBone::kRightLeg).localRotation, knee},
                                      std::pair{Bone(PilotBone::kRightThigh).localRotation, hip}}) {
        EXPECT_EQ(now.x, before.x);
        EXPECT_EQ(now.y, before.y);
        EXPECT_EQ(now.z, before.z);
        EXPECT_EQ(now.w, before.w);
    }
}

TEST_F(IkChainTest, AnOutOfReachTargetStopsAfterTheLastPassWithTheLimitsHeld)
{
    IKChain chain = LegChain();
    // The knee may only bend forward: s = sin(angle / 2) within [0.1, 0.9].
    chain.limited[0] = 1;
    // Half-angle sines: 0.1 is a bend of about 11.5 degrees, 0.9 one of about 128.
    chain.lower[0] = 0.1f;
    chain.upper[0] = 0.9f;
    // True although the foot cannot arrive: the result tells that Solve went to work on the bones,
    // not that it reached the target.
    EXPECT_TRUE(chain.Solve(Bone(PilotBone::kRightFoot), Vec3f(0.0f, 5.0f, 0.0f)));
    const float s = Vec3f::Dot(Bone(PilotBone::kRightLeg).localRotation.Axis(), {1.0f, 0.0f, 0.0f});
    EXPECT_GE(s, 0.1f - 1e-5f);
}

TEST_F(IkChainTest, AFourthJointIsIgnored)
{
    IKChain chain = LegChain();
    chain.AddJoint(&Bone(PilotBone::kHips), &Bone(PilotBone::kHips), {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(chain.count, IKChain::kMaxJoints);
    EXPECT_NE(chain.joints[2], &Bone(PilotBone::kHips));
}

} // namespace

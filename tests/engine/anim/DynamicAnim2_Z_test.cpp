/*
 * Runs bone dynamics on a small skeleton whose chain bones each carry a text of parameters, and
 * checks sub-stepping, resets, emitter lists and settling. The fixture builds the skeleton,
 * attaches the texts and flags, and then lets the dynamics read its records from them; later
 * updates advance those records. The owner node supplies the position whose sudden change triggers
 * a reset. Emitters are collected between updates while the dynamics is active and are gone after
 * the next one.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/DynamicAnim2_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TestClassManager.h"

#include <cmath>
#include <string>

namespace {

/// A root with a chain of dynamic bones ("DYNAMICON" in their user defines) reaching along z,
/// on an owner node, and the dynamics of that skeleton.
class DynamicsTest : public AnimTest {
protected:
    DynamicsTest()
    {
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForTest<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &ConstructForTest<UserDefine_Z>);
        node = &classes.Make<Node_Z>("Node_Z", "OWNER");
    }
    ~DynamicsTest() override { classes.DeleteAll(); }

    /// The root, then chain bones each 1 unit along z from the last; defines on the chain bones.
    void BuildChain(int chain, const std::string& define)
    {
        std::vector<std::pair<std::string, int32_t>> bones = {{"HIPS", -1}};
        // HIPS is index 0, so STRAPi sits at index i + 1 and its parent index is i: STRAP2 is bone
        // 3 and hangs from bone 2, STRAP1.
        for (int i = 0; i < chain; ++i)
            bones.push_back({"STRAP" + std::to_string(i), i});
        SkelPayload payload = MakeSkelPayload(bones);
        for (size_t i = 1; i < payload.bones.size(); ++i)
            payload.bones[i].localPosition = {0.0f, 0.0f, 1.0f};
        ASSERT_TRUE(LoadSkel(skel, payload));
        skel.LinkHandles();
        for (int i = 0; i < chain; ++i) {
            BoneNode_Z* bone = skel.FindBoneByKey(NameKeyOf(("STRAP" + std::to_string(i)).c_str()));
            ASSERT_NE(bone, nullptr);
            auto& text = classes.Make<UserDefine_Z>("UserDefine_Z", ("STRAPDEF" + std::to_string(i)).c_str());
            text.SetText(define);
            bone->userDefine = text.GetHandle();
            bone->flags |= BoneNode_Z::kFlagDynamic;
        }
        skel.UpdateBonesBelowRoot();
        // ReadParams builds the records from the flags and texts set above, so it has to come
        // after the loop.
        dynamics.ReadParams(&skel);
        dynamics.SetNode(node);
    }

    // i must be below the chain length given to BuildChain, since the lookup result is
    // dereferenced.
    BoneNode_Z& Strap(int i) { return *skel.FindBoneByKey(NameKeyOf(("STRAP" + std::to_string(i)).c_str())); }

    ScenePools scenePools;
    TestClassManager classes;
    Skel_Z skel;
    Node_Z* node = nullptr;
    DynamicAnim2_Z dynamics;
};

TEST_F(DynamicsTest, AModelWithoutDynamicBonesGetsNoRecordsButKeepsItsClock)
{
    ASSERT_TRUE(LoadSkel(skel, MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}})));
    skel.LinkHandles();
    EXPECT_FALSE(DynamicAnim2_Z::HasDynamicBones(skel));
    dynamics.ReadParams(&skel);
    dynamics.SetNode(node);
    EXPECT_TRUE(dynamics.GetRecords().empty());
    EXPECT_FLOAT_EQ(dynamics.GetSubStep(), DynamicAnim2_Z::kShortChainSubStep);
    dynamics.Update(0.1f);
    // The clock runs with no records too: at the short-chain sub-step 0.1 s takes 2 steps, against
    // 9 for the three-bone chain.
    EXPECT_EQ(dynamics.GetLastStepCount(), 2);
}

TEST_F(DynamicsTest, ALongChainSubStepsAFrameOfATenthInNineSteps)
{
    BuildChain(3, "DYNAMICON");
    ASSERT_EQ(dynamics.GetRecords().size(), 3u);
    EXPECT_TRUE(DynamicAnim2_Z::HasDynamicBones(skel));
    EXPECT_FLOAT_EQ(dynamics.GetSubStep(), DynamicAnim2_Z::kLongChainSubStep);
    EXPECT_EQ(dynamics.GetRecords()[1].parentRecord, 0) << "parents first";
    dynamics.Update(0.1f);
    EXPECT_EQ(dynamics.GetLastStepCount(), 9);
    dynamics.Update(0.00005f);
    EXPECT_EQ(dynamics.GetLastStepCount(), 0) << "too short a frame does nothing";
}

TEST_F(DynamicsTest, ATeleportingOwnerResetsEveryBoneToItsAnimatedPose)
{
    BuildChain(2, "DYNAMICON");
    for (int i = 0; i < 10; ++i)
        dynamics.Update(0.033f);
    // tip refers into the record array, so it shows the new values after the updates below.
    const DynamicAnim2_Z::DynBone& tip = dynamics.GetRecords()[1];
    EXPECT_GT((tip.position - tip.animatedTarget).Length(), 1e-3f) << "gravity moved it";
    // The jump is 5 units against a bound of 0.1 below, so a tip left at its old place would fail.
    node->localPosition = {5.0f, 0.0f, 0.0f};
    dynamics.Update(0.1f);
    EXPECT_GT((tip.velocity).Length(), 0.0f);
    // After the reset the tips start from their animated pose and took one frame of steps.
    EXPECT_LT((tip.position - tip.animatedTarget).Length(), 0.1f);
}

TEST_F(DynamicsTest, AZeroXFilterRemovesTheSwingAboutX)
{
    BuildChain(1, "DYNAMICON\nDYN_XFILTER 0");
    EXPECT_FLOAT_EQ(dynamics.GetRecords()[0].filter[0], 0.0f);
    for (int i = 0; i < 20; ++i)
        dynamics.Update(0.033f);
    EXPECT_FLOAT_EQ(Strap(0).localRotation.x, 0.0f);

    DynamicAnim2_Z::DynBone free;
    // Filters are percentages capped at 100 and stored as fractions, so 250 ends as 1. A negative
    // tension ends as 0, and DYN_VCOL 30 becomes an offset of 0.03.
    DynamicAnim2_Z::ReadBoneParams("DYN_XFILTER 250\nDYN_TENSION -4\nDYN_VCOL 30\nDYN_STATICROTATION", free);
    EXPECT_FLOAT_EQ(free.filter[0], 1.0f) << "clamped to 100";
    EXPECT_FLOAT_EQ(free.tension, 0.0f);
    EXPECT_FLOAT_EQ(free.groundOffset, 0.03f);
    EXPECT_EQ(free.groundContact, 1);
    EXPECT_EQ(free.staticRotation, 1);
}

TEST_F(DynamicsTest, AFifthEmitterOfOneKindInAFrameIsIgnored)
{
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    BuildChain(1, "DYNAMICON");
    const float sphere[4] = {0.0f, 0.0f, 1.0f, 2.0f};
    dynamics.AddSphereEmitter(sphere, 1.0f, 1.3f);
    EXPECT_EQ(dynamics.GetSphereCount(), 0) << "inactive: ignored";
    dynamics.Activate();
    for (int i = 0; i < 5; ++i) {
        dynamics.AddSphereEmitter(sphere, 1.0f, 1.3f);
        dynamics.AddConeEmitter({}, {0.0f, 0.0f, 1.0f}, 1.0f, 0.9f, 0.5f, 0.0f, 3.0f);
    }
    // The limit of 4 is per kind: five spheres and five cones leave 4 of each.
    EXPECT_EQ(dynamics.GetSphereCount(), 4);
    EXPECT_EQ(dynamics.GetConeCount(), 4);
    dynamics.Update(0.033f);
    EXPECT_EQ(dynamics.GetSphereCount(), 0) << "emptied by the update";
    // dynamics belongs to the fixture and outlives the local scheduler, so it is deactivated while
    // the scheduler still exists.
    dynamics.Deactivate();
}

TEST_F(DynamicsTest, AChainUnderGravityStaysBoundedAndSettles)
{
    BuildChain(4, "DYNAMICON\nDYN_TENSION 5");
    for (int frame = 0; frame < 1000; ++frame)
        dynamics.Update(1.0f / 30.0f);
    for (const DynamicAnim2_Z::DynBone& record : dynamics.GetRecords()) {
        // z needs no check of its own: a NaN or infinite z carries into the length, and the
        // comparison below then fails.
        EXPECT_TRUE(std::isfinite(record.position.x) && std::isfinite(record.position.y));
        EXPECT_LT((record.position - record.animatedTarget).Length(), 1.0f);
        EXPECT_LT(record.velocity.Length(), 1e-2f) << "settled";
    }
}

} // namespace

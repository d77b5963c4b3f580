#include "engine/agents/ParticlesAgent_Z.h"

#include "engine/agents/AgentGameLists.h"
#include "engine/agents/SkeletonLink.h"
#include "engine/anim/SkelTypeEntry.h"
#include "engine/anim/Skel_Z.h"
#include "engine/geometry/SuperSpray_Z.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

namespace {

/// A skeleton of three bones, bone i standing at (0, i + 1, 0) of its object.
class ThreeBoneSkeleton : public BaseObject_Z, public SkeletonLink {
public:
    int32_t GetBoneCount() const override { return 3; }
    bool HasBone(int32_t index) const override { return index >= 0 && index < 3; }
    Mat4x4 GetBoneMatrix(int32_t index) const override
    {
        Mat4x4 bone = Mat4x4::Identity();
        bone.SetTranslation({0.0f, static_cast<float>(index + 1), 0.0f});
        return bone;
    }
    Quat GetBoneRotation(int32_t) const override { return Quat{}; }
};

/// A game's lists as the agents see them, recording what joins and leaves.
class RecordingGameLists : public BaseObject_Z, public AgentGameLists {
public:
    void AddAgentObject(Handle_Z object) override { added.push_back(object); }
    void RemoveAgentObject(Handle_Z object) override { removed.push_back(object); }
    void AddDrawObject(Handle_Z agent) override { drawn.push_back(agent); }
    void RemoveDrawObject(Handle_Z agent) override { undrawn.push_back(agent); }
    void RemoveGameObject(Handle_Z) override {}

    std::vector<Handle_Z> added;
    std::vector<Handle_Z> removed;
    std::vector<Handle_Z> drawn;
    std::vector<Handle_Z> undrawn;
};

class ParticlesAgentTest : public AnimAgentFixture {
protected:
    void SetUp() override
    {
        AnimAgentFixture::SetUp();
        // The base fixture runs first because the classes here name parents that it is relied on
        // to register. PlayParticles_Z gets no construct function, as it serves only as the parent
        // of SuperSpray_Z.
        classes->RegisterClass("Manipulator_Z", "PlayParticles_Z", nullptr);
        classes->RegisterClass("PlayParticles_Z", "SuperSpray_Z", &Construct<SuperSpray_Z>);
        classes->RegisterClass("BaseObject_Z", "ThreeBoneSkeleton", &Construct<ThreeBoneSkeleton>);
        classes->RegisterClass("BaseObject_Z", "RecordingGameLists", &Construct<RecordingGameLists>);
        classes->RegisterClass("ResourceObject_Z", "Skel_Z", &Construct<Skel_Z>);
    }
    /// A particles agent on its own node, and an object node standing at (10, 0, 0).
    ParticlesAgent_Z& Spray(Node_Z*& target)
    {
        auto& agent = NewAgent<ParticlesAgent_Z>("ParticlesAgent_Z");
        agent.SetNode(FlagNode(false).GetHandle());
        // The target is a second node, so a change in the agent's position can come only from
        // attaching. Update brings the node's world matrix in line with the position just set.
        target = &FlagNode(false);
        target->SetPosition({10.0f, 0.0f, 0.0f});
        target->Update();
        return agent;
    }
    Vec3f SprayPosition(const ParticlesAgent_Z& agent)
    {
        // Read from the agent's own node in world space, which shows whether attaching really
        // moved it.
        return Get<Node_Z>(agent.GetNode())->GetWorldMatrix().Translation();
    }
};

TEST_F(ParticlesAgentTest, ValidBoneAttachesToTheBoneAndTheBoneCountToTheObjectItself)
{
    Node_Z* target = nullptr;
    auto& agent = Spray(target);
    const Handle_Z skeleton = classes->NewObjectAutoName("ThreeBoneSkeleton");

    // Bone 1 stands at (0, 2, 0) of an object at (10, 0, 0), so the spray ends up at (10, 2, 0).
    agent.AttachTo(skeleton, target->GetHandle(), 1);
    EXPECT_EQ(agent.GetAttachedSkeleton(), skeleton);
    EXPECT_FALSE(agent.IsEmitterIdle());
    EXPECT_FLOAT_EQ(SprayPosition(agent).y, 2.0f);
    EXPECT_FLOAT_EQ(SprayPosition(agent).x, 10.0f);

    // Index 3 is one past the last bone, so HasBone refuses it. The agent then drops the skeleton
    // and follows the object itself, at (10, 0, 0).
    agent.AttachTo(skeleton, target->GetHandle(), 3);
    EXPECT_EQ(agent.GetAttachedSkeleton(), Handle_Z());
    EXPECT_EQ(agent.GetAttachedObject(), target->GetHandle());
    EXPECT_FLOAT_EQ(SprayPosition(agent).y, 0.0f);
    EXPECT_FLOAT_EQ(SprayPosition(agent).x, 10.0f);

    // Null handles detach the agent and leave its emitter idle.
    agent.AttachTo(Handle_Z(), Handle_Z(), 0);
    EXPECT_EQ(agent.GetAttachedObject(), Handle_Z());
    EXPECT_TRUE(agent.IsEmitterIdle());
}

TEST_F(ParticlesAgentTest, AgentAttachedByMatrixKeepsItsEmitterThroughSleep)
{
    Node_Z* target = nullptr;
    auto& loose = Spray(target);
    auto& looseEmitter = *Get<SuperSpray_Z>(loose.GetEmitter());
    loose.StartParticles();
    EXPECT_TRUE(looseEmitter.IsActive());
    loose.Sleep();
    EXPECT_FALSE(looseEmitter.IsActive());

    // Spray points target at a fresh node, so the two agents share nothing. This one never calls
    // StartParticles: attaching by matrix alone has to switch the emitter on, and Sleep must then
    // leave it running.
    auto& attached = Spray(target);
    attached.AttachToMatrix(target->GetHandle());
    auto& emitter = *Get<SuperSpray_Z>(attached.GetEmitter());
    EXPECT_TRUE(emitter.IsActive());
    EXPECT_FLOAT_EQ(SprayPosition(attached).x, 10.0f);
    attached.Sleep();
    EXPECT_TRUE(emitter.IsActive());
}

TEST_F(ParticlesAgentTest, ANodeWithAnAwakePartKeepsItsEmitterThroughSleep)
{
    // The first round has a part that keeps the agent awake, the second a part whose flag must
    // not.
    for (const uint32_t partFlags : {0x100u, 0x2u}) {
        Node_Z& node = FlagNode(false);
        auto& skeleton = *Get<Skel_Z>(classes->NewObjectAutoName("Skel_Z"));
        node.object->datas = skeleton.GetHandle();
        Object_Z& part = *Get<Object_Z>(classes->NewObjectAutoName("Object_Z"));
        part.flags = partFlags;
        // A plain part comes first, so the agent has to look past the first entry to find the
        // flagged one. The skeleton is complete before SetNode hands the node over.
        skeleton.parts.Add(classes->NewObjectAutoName("Object_Z"));
        skeleton.parts.Add(part.GetHandle());

        auto& agent = NewAgent<ParticlesAgent_Z>("ParticlesAgent_Z");
        agent.SetNode(node.GetHandle());
        agent.StartParticles();
        agent.Sleep();
        const bool awake = partFlags == 0x100u;
        EXPECT_EQ((agent.GetFlags() & ParticlesAgent_Z::kFlagStaysAwake) != 0, awake) << partFlags;
        EXPECT_EQ(Get<SuperSpray_Z>(agent.GetEmitter())->IsActive(), awake) << partFlags;
    }
}

TEST_F(ParticlesAgentTest, TheEmitterAndTheAgentAsADrawnAgentJoinAndLeaveTheGameWithIt)
{
    Node_Z* target = nullptr;
    auto& agent = Spray(target);
    auto& lists = *Get<RecordingGameLists>(classes->NewObjectAutoName("RecordingGameLists"));
    const Handle_Z emitter = agent.GetEmitter();
    // The emitter joins as an agent object and the agent itself as a drawn one. RemoveFromWorld
    // takes no argument, so the agent has to remember which game it joined.
    agent.AddToWorld(lists.GetHandle());
    ASSERT_EQ(lists.added.size(), 1u);
    EXPECT_EQ(lists.added[0], emitter);
    ASSERT_EQ(lists.drawn.size(), 1u);
    EXPECT_EQ(lists.drawn[0], agent.GetHandle());
    agent.RemoveFromWorld();
    ASSERT_EQ(lists.removed.size(), 1u);
    EXPECT_EQ(lists.removed[0], emitter);
    ASSERT_EQ(lists.undrawn.size(), 1u);
    EXPECT_EQ(lists.undrawn[0], agent.GetHandle());
}

TEST_F(ParticlesAgentTest, PresetNamesAnswerTheirIndexAndUnknownNames255)
{
    auto& keys = ParticlesAgent_Z::PresetKeys();
    // The table is reached by reference and outlives the test, so it is copied here and put back
    // at the end. The checks in between are EXPECTs, which do not return early and so cannot skip
    // the restore.
    const auto saved = keys;
    // Filling all slots with a key that no query uses keeps old entries, zeros among them, from
    // matching by chance.
    keys.fill(NameKeyOf("unused"));
    keys[4] = NameKeyOf("Smoke");
    // Keys ignore case, so SMOKE finds the entry made from Smoke.
    EXPECT_EQ(ParticlesAgent_Z::FindPresetIndex("SMOKE"), 4);
    EXPECT_EQ(ParticlesAgent_Z::FindPresetIndex("Sparks"), 255);
    EXPECT_EQ(ParticlesAgent_Z::FindPresetIndex(nullptr), 255);
    // A null name is looked up as key 0. It gave 255 while no slot held 0, and finds slot 7 once
    // one does.
    keys[7] = 0;
    EXPECT_EQ(ParticlesAgent_Z::FindPresetIndex(nullptr), 7);
    keys = saved;
}

} // namespace

/*
 * Checks how an animated agent reads, writes, measures and aims the bones of its player's
 * skeleton. The fixture writes a small skeleton to bytes, loads it back, lets the agent make its
 * player by giving it an animated node, and then hands the skeleton to that player. The tests call
 * the agent and look for the result in two places that share the bone indexes: the player's bone
 * records and the skeleton itself. The order in the setup matters, because the player does not
 * exist until the agent has its node.
 */
#include "engine/agents/AnimatedAgent_Z.h"

#include "engine/anim/PlayerBoneRecord.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/SkelTypeEntry.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// An animated agent whose player drives a skeleton of three bones in a chain: the root at the
/// origin, bone 1 two units up, bone 2 two units up and three along X.
class AnimatedBonesTest : public AnimAgentFixture {
protected:
    void SetUp() override
    {
        AnimAgentFixture::SetUp();
        SkelPayload payload;
        const Vec3f places[3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, {3.0f, 2.0f, 0.0f}};
        for (int32_t i = 0; i < 3; ++i) {
            SkelPayload::Bone bone;
            // The links follow the chain: bone 0 gets parent -1 and first child 1, bone 2 gets
            // parent 1 and first child -1, where -1 means none.
            bone.parent = i - 1;
            bone.firstChild = i < 2 ? i + 1 : -1;
            // The local position is relative to the parent: bone 2 gets {3, 2, 0} - {0, 2, 0} =
            // {3, 0, 0}. The world matrix below takes the absolute place instead.
            bone.localPosition = i == 0 ? places[0] : places[i] - places[i - 1];
            bone.world.SetTranslation(places[i]);
            bone.nameKey = NameKeyOf(i == 0 ? "ROOT" : i == 1 ? "NECK" : "HEAD");
            payload.bones.push_back(bone);
        }
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, payload);
        // Taken only after the write has finished, since the vector may move its storage while it
        // grows.
        ByteReader cursor(bytes.data(), bytes.size());
        ASSERT_TRUE(skeleton.Load(cursor));
        BoneNode_Z::UpdateWorldTree(*skeleton.GetRoot(), false);

        agent = &NewAgent<AnimatedAgent_Z>("AnimatedAgent_Z");
        Node_Z& node = FlagNode(true);
        node.SetPosition({0.0f, 0.0f, 0.0f});
        // A quarter turn makes node space and world space differ. With no rotation GetBoneVector
        // and GetBoneVectorWorld would give the same answer, and a mix-up of the two would go
        // unseen.
        node.SetRotation({0.0f, 0.0f, 0.0f}, Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, kPiF / 2.0f));
        node.Update();
        // Giving the node is what makes the player, so the player can only be fetched afterwards.
        agent->SetNode(node.GetHandle());
        player = Get<RecordingAnimPlayer>(agent->GetPlayer());
        ASSERT_NE(player, nullptr);
        // The player merely points at the fixture's skeleton. The records are sized to match it,
        // one per bone, so that a valid bone index is also a valid record index.
        player->skeleton = &skeleton;
        player->bones.resize(3);
    }

    Skel_Z skeleton;
    AnimatedAgent_Z* agent = nullptr;
    RecordingAnimPlayer* player = nullptr;
};

// The indexes -1 and 3 sit directly outside the valid range 0 to 2, which catches an off-by-one at
// either end.
TEST_F(AnimatedBonesTest, AnIndexOutsideTheBoneCountReadsAndWritesNothing)
{
    for (const int32_t index : {-1, 3}) {
        // The value 7 is a marker: a refused read must leave the caller's vector as it was.
        Vec3f out{7.0f, 7.0f, 7.0f};
        Quat turn;
        EXPECT_FALSE(agent->GetBoneOffset(index, out)) << index;
        EXPECT_FALSE(agent->GetBoneScale(index, out)) << index;
        EXPECT_FALSE(agent->GetBoneTransform(index, turn)) << index;
        EXPECT_FALSE(agent->GetBoneVector(out, 0, index)) << index;
        EXPECT_EQ(agent->GetBoneObject(index), nullptr) << index;
        // The setters return nothing, so whether they were refused shows only in the records
        // examined after the loop.
        agent->SetBoneOffset(index, {1.0f, 1.0f, 1.0f});
        agent->SetBoneHandle(index, agent->GetHandle());
        agent->AimBone(index, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(out.x, 7.0f);
    }
    for (const PlayerBoneRecord& record : player->bones) {
        EXPECT_FLOAT_EQ(record.offset.x, 0.0f);
        EXPECT_FALSE(record.object);
    }
    // Without a skeleton no index is valid.
    player->skeleton = nullptr;
    Vec3f out;
    // The player still has its three records here, so a refusal of index 0 shows that the limit
    // comes from the skeleton and not from the record vector.
    EXPECT_FALSE(agent->GetBoneOffset(0, out));
}

TEST_F(AnimatedBonesTest, OffsetsScalesAndHandlesGoToThePlayerAndTheAllFormsToTheSkeletonToo)
{
    agent->SetBoneOffset(1, {1.0f, 2.0f, 3.0f});
    agent->SetBoneScale(2, {2.0f, 2.0f, 2.0f});
    agent->SetBoneHandle(2, agent->GetNode());
    Vec3f out;
    ASSERT_TRUE(agent->GetBoneOffset(1, out));
    EXPECT_FLOAT_EQ(out.z, 3.0f);
    ASSERT_TRUE(agent->GetBoneScale(2, out));
    EXPECT_FLOAT_EQ(out.y, 2.0f);
    // GetBoneHandle answers the stored handle, GetBoneObject the object that this handle resolves
    // to.
    EXPECT_EQ(agent->GetBoneHandle(2), agent->GetNode());
    EXPECT_EQ(agent->GetBoneObject(2), agent->GetNode().Get());
    EXPECT_FLOAT_EQ(skeleton.GetRoot()[1].localPosition.y, 2.0f) << "the plain form leaves the skeleton";

    // These forms write the record and the skeleton's local value together. The numbers 5 and 0.5
    // differ from everything set before, so both copies must really have been written.
    agent->SetAllBoneOffsets(1, {0.0f, 5.0f, 0.0f});
    agent->SetAllBoneScales(1, {0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(player->bones[1].offset.y, 5.0f);
    EXPECT_FLOAT_EQ(skeleton.GetRoot()[1].localPosition.y, 5.0f);
    EXPECT_FLOAT_EQ(player->bones[1].scale.x, 0.5f);
    EXPECT_FLOAT_EQ(skeleton.GetRoot()[1].localScale.x, 0.5f);
}

TEST_F(AnimatedBonesTest, BoneVectorsAreUnitVectorsInTheNodeAndInTheWorld)
{
    Vec3f way;
    // From bone 1 to bone 2 is {3, 0, 0}, which scales to {1, 0, 0}. From bone 0 to bone 1 is {0,
    // 2, 0}, giving {0, 1, 0}.
    ASSERT_TRUE(agent->GetBoneVector(way, 1, 2));
    EXPECT_NEAR(way.x, 1.0f, 1e-5f);
    EXPECT_NEAR(way.y, 0.0f, 1e-5f);
    ASSERT_TRUE(agent->GetBoneVector(way, 0, 1));
    EXPECT_NEAR(way.y, 1.0f, 1e-5f);
    EXPECT_FALSE(agent->GetBoneVector(way, 1, 1)) << "a bone to itself has no direction";

    // The node is turned a quarter around Y: X of the node is -Z of the world.
    ASSERT_TRUE(agent->GetBoneVectorWorld(way, 1, 2));
    EXPECT_NEAR(way.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(way.x, 0.0f, 1e-5f);
    // The absolute value accepts either sign, so this pins the axis but not the direction along
    // it.
    EXPECT_NEAR(AbsF(way.z), 1.0f, 1e-5f);
}

TEST_F(AnimatedBonesTest, AimingTurnsTheBoneOverItsRestRotation)
{
    // Half a radian around Z gives the quaternion a z of sin(0.25), about 0.247. If aiming
    // replaced the rest rotation instead of building on it, z would come out as 0 for zero angles.
    skeleton.GetRoot()[1].localRotation = Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.5f);
    agent->AimBone(1, 0.0f, 0.0f);
    Quat turn;
    ASSERT_TRUE(agent->GetBoneTransform(1, turn));
    EXPECT_NEAR(turn.z, skeleton.GetRoot()[1].localRotation.z, 1e-6f) << "no angles: the rest rotation";

    // With the rest rotation back at identity, the result below is the aiming turn alone.
    skeleton.GetRoot()[1].localRotation = Quat();
    // From the root toward a point along +X of the node: a quarter turn around Y.
    agent->AimBoneAt(1, 0, {4.0f, 0.0f, 0.0f});
    ASSERT_TRUE(agent->GetBoneTransform(1, turn));
    // Rotating the forward axis +Z and comparing the vector avoids comparing quaternion parts,
    // where q and -q stand for the same turn.
    const Vec3f forward = Quat::RotateVector(turn, {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
}

TEST_F(AnimatedBonesTest, AnimSlotIsTheManagersSlotOfTheKey)
{
    const int32_t slot = animations.FindOrAddBoneName(NameKeyOf("TAIL"));
    EXPECT_EQ(agent->GetAnimSlot(static_cast<int32_t>(NameKeyOf("TAIL"))), slot);
    // A key that was never added answers -1; callers must test for it before using the slot as an
    // index.
    EXPECT_EQ(agent->GetAnimSlot(static_cast<int32_t>(NameKeyOf("NO_SUCH_BONE"))), -1);
}

} // namespace

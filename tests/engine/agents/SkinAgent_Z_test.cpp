#include "engine/agents/LodDynAgent_Z.h"
#include "engine/agents/SkinAgent_Z.h"
#include "engine/agents/SubLevelVolumeAgent_Z.h"
#include "engine/anim/Animation_Z.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

namespace {

using SkinAgentTest = AnimAgentFixture;

TEST_F(SkinAgentTest, TheReactionPlaysBankAnimationFiveAndAsksForMessage79AfterItsDuration)
{
    classes->RegisterClass("ResourceObject_Z", "Animation_Z", &Construct<Animation_Z>);
    auto& reaction = *classes.Get<Animation_Z>(classes->NewNamedObject(NameKeyOf("Animation_Z"), NameKeyOf("WAVE")));
    reaction.duration = 2.0f;
    animations.GetBank(0)->animations[5] = reaction.GetHandle();

    auto& agent = NewAgent<SkinAgent_Z>("SkinAgent_Z");
    EXPECT_EQ(agent.GetFlags() & SkinAgent_Z::kSkinFlags, SkinAgent_Z::kSkinFlags);
    agent.SetNode(FlagNode(true).GetHandle());
    auto* player = Get<RecordingAnimPlayer>(agent.GetPlayer());
    ASSERT_NE(player, nullptr);
    agent.React();
    EXPECT_EQ(player->played, reaction.GetHandle());
    EXPECT_FALSE(player->playLoop);
    EXPECT_FLOAT_EQ(player->playBlend, 0.0f) << "no blend";
    EXPECT_EQ(scripts.GetTimedMsgCount(), 1u);
    agent.React();
    EXPECT_EQ(scripts.GetTimedMsgCount(), 1u) << "the pending 79 is replaced";
}

TEST_F(SkinAgentTest, DynamicLodAgentsAndSubLevelVolumesAreRegistered)
{
    auto& lod = NewAgent<LodDynAgent_Z>("LodDynAgent_Z");
    EXPECT_EQ(lod.GetFlags() & LodDynAgent_Z::kLodDynFlags, LodDynAgent_Z::kLodDynFlags);
    auto& volume = NewAgent<SubLevelVolumeAgent_Z>("SubLevelVolumeAgent_Z");
    volume.AddToWorld(Handle_Z(0x321));
    EXPECT_EQ(volume.GetWorld(), Handle_Z(0x321));
    EXPECT_EQ(volume.GetSubLevel(), Handle_Z(0x321));
}

} // namespace

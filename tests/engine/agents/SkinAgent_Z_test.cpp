/*
 * Checks the reaction of a skin agent from message to animation to delayed follow-up, along with
 * two related agent classes and a pair of sort functions. Messages and timers run on the script
 * manager's clock, so each step posts something and then advances the time by a chosen amount. The
 * last two tests use the same fixture but do not depend on the reaction.
 */
#include "engine/agents/LodDynAgent_Z.h"
#include "engine/agents/SkinAgent_Z.h"
#include "engine/agents/SubLevelVolumeAgent_Z.h"
#include "engine/agents/WordOrder.h"
#include "engine/anim/Animation_Z.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace {

using SkinAgentTest = AnimAgentFixture;

TEST_F(SkinAgentTest, TheReactionPlaysBankAnimationFiveAndAsksForMessage79AfterItsDuration)
{
    classes->RegisterClass("ResourceObject_Z", "Animation_Z", &Construct<Animation_Z>);
    auto& reaction = *classes.Get<Animation_Z>(classes->NewNamedObject(NameKeyOf("Animation_Z"), NameKeyOf("WAVE")));
    reaction.duration = 2.0f;
    // The agent finds its reaction in entry 5 of bank 0, so the entry has to be filled before the
    // message arrives.
    animations.GetBank(0)->animations[5] = reaction.GetHandle();

    auto& agent = NewAgent<SkinAgent_Z>("SkinAgent_Z");
    EXPECT_EQ(agent.GetFlags() & SkinAgent_Z::kSkinFlags, SkinAgent_Z::kSkinFlags);
    agent.SetNode(FlagNode(true).GetHandle());
    auto* player = Get<RecordingAnimPlayer>(agent.GetPlayer());
    ASSERT_NE(player, nullptr);
    // An update without a message must not start a timer.
    scripts.Update(0.1f);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 0u);

    agent.PostMsg(SkinAgent_Z::kMsgReact, Handle_Z(), 0.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(player->played, reaction.GetHandle());
    EXPECT_TRUE(player->playLoop) << "not forced to stop at its end: it loops as its own flag says";
    EXPECT_FLOAT_EQ(player->playBlend, 0.0f) << "no blend";
    EXPECT_EQ(scripts.GetTimedMsgCount(), 1u) << "79 waits for the animation's duration";

    agent.PostMsg(SkinAgent_Z::kMsgReact, Handle_Z(), 0.0f);
    // Message 78 is handled in this update, and the new 2 s wait runs from its end. One more
    // second would have set off the first wait, but leaves the second pending. The last 1.1 s
    // bring it to 2.1 s, and it fires.
    scripts.Update(1.5f);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 1u) << "a second 78 replaces the pending 79";
    scripts.Update(1.0f);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 1u) << "2 s after the second 78, not after the first";
    scripts.Update(1.1f);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 0u) << "79 delivered";
}

TEST_F(SkinAgentTest, DynamicLodAgentsAndSubLevelVolumesAreRegistered)
{
    auto& lod = NewAgent<LodDynAgent_Z>("LodDynAgent_Z");
    EXPECT_EQ(lod.GetFlags() & LodDynAgent_Z::kLodDynFlags, LodDynAgent_Z::kLodDynFlags);
    auto& volume = NewAgent<SubLevelVolumeAgent_Z>("SubLevelVolumeAgent_Z");
    // The handle is an arbitrary number that is just stored and compared. The volume takes it both
    // as its world and as its sub-level.
    volume.AddToWorld(Handle_Z(0x321));
    EXPECT_EQ(volume.GetWorld(), Handle_Z(0x321));
    EXPECT_EQ(volume.GetSubLevel(), Handle_Z(0x321));
}

TEST_F(SkinAgentTest, RecordsSortAscendingByTheirFirstOrSecondWord)
{
    // Two records share the first word 3, and qsort promises no order between equals, so the
    // checks look at first words alone. The negative numbers show that the words compare as
    // signed.
    int32_t records[][2] = {{3, -1}, {-2, 7}, {3, 0}, {1, 5}};
    std::qsort(records, 4, sizeof(records[0]), &CompareByFirstWord);
    EXPECT_EQ(records[0][0], -2);
    EXPECT_EQ(records[1][0], 1);
    EXPECT_EQ(records[3][0], 3);
    // The second words all differ, so this order is fully determined.
    std::qsort(records, 4, sizeof(records[0]), &CompareBySecondWord);
    const int32_t seconds[] = {-1, 0, 5, 7};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(records[i][1], seconds[i]);
    // A record compared with itself must give 0, as qsort requires of its comparison function.
    EXPECT_EQ(CompareByFirstWord(records[0], records[0]), 0);
}

} // namespace

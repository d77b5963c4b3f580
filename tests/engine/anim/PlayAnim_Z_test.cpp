/*
 * Plays small animations on a two-bone skeleton and checks channel time, loop sections,
 * transitions, events, queued requests and layer blending. The fixture ties a node to the skeleton
 * and an owner, points a player at the node, and routes agent messages into a recorder. An update
 * advances the channels, writes bone poses into the skeleton and collects the events passed on the
 * way; the plain player also posts them to the agent, the blended one does not. Since both players
 * write the same skeleton, the blended tests update the blended player alone. A sequence object
 * feeds a player from a queue per channel.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/anim/Animation_Z.h"
#include "engine/anim/DynamicAnim2_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/PlayBlendAnim_Z.h"
#include "engine/anim/SequenceMixAnim_Z.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/RecordingAgentLink.h"
#include "tests/support/TestClassManager.h"

#include <algorithm>
#include <vector>

namespace {

// Stores x in fixed point and leaves the rest zero, tangents included. Two such keys ease in and
// out: going from 0 to d, the value at fraction u is d(3u² - 2u³), which is d/2 at the middle but
// not linear elsewhere.
FixedVectorKey PositionKey(float time, float x)
{
    FixedVectorKey key{time, {}, {}, {}, 0};
    key.value[0] = KeyTrack_ToFixed(x);
    return key;
}

/// Events of the HIPS track: {time, code, a}.
struct TimedCode {
    float time;
    int32_t code;
    uint32_t a = 0;
};

/// A skeleton of HIPS and TETE on a node owned by an agent, a player bound to it and a helper
/// that makes animations moving HIPS along x.
class PlayAnimTest : public AnimTest {
protected:
    PlayAnimTest()
    {
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &ConstructForTest<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Skel_Z", &ConstructForTest<Skel_Z>);
        classes->RegisterClass("ResourceObject_Z", "Animation_Z", &ConstructForTest<Animation_Z>);
        classes->RegisterClass("ResourceObject_Z", "PlayAnim_Z", &ConstructForTest<PlayAnim_Z>);
        classes->RegisterClass("ResourceObject_Z", "SequenceMixAnim_Z", &ConstructForTest<SequenceMixAnim_Z>);
        classes->RegisterClass("ResourceObject_Z", "PlayBlendAnim_Z", &ConstructForTest<PlayBlendAnim_Z>);
        classes->RegisterClass("ResourceObject_Z", "DynamicAnim2_Z", &ConstructForTest<DynamicAnim2_Z>);
        skel = &classes.Make<Skel_Z>("Skel_Z", "HUMAN");
        EXPECT_TRUE(LoadSkel(*skel, MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}})));
        skel->LinkHandles();
        node = &classes.Make<Node_Z>("Node_Z", "MAN");
        node->datas = skel;
        node->ownerHandle = Handle_Z(0x7001);
        player = &classes.Make<PlayAnim_Z>("PlayAnim_Z", "PLAYER");
        // The player finds its skeleton through node->datas, so that is set first.
        EXPECT_TRUE(player->SetTarget(node->GetHandle()));
        ObjectMove_Z::agentLink = &agents;
    }
    ~PlayAnimTest() override
    {
        // agentLink is a static that outlives the fixture; left set, it would point at a destroyed
        // recorder in the next test.
        ObjectMove_Z::agentLink = nullptr;
        node->datas = nullptr;
        classes.DeleteAll();
    }

    /// HIPS x goes from 0 to the duration (1 per second); events on the HIPS track.
    Animation_Z& MakeAnim(const char* name, float duration, bool loops, const std::vector<TimedCode>& codes = {},
                          const char* bone = "HIPS")
    {
        Animation_Z& anim = classes.Make<Animation_Z>("Animation_Z", name);
        anim.duration = duration;
        anim.flags = loops ? Animation_Z::kFlagLoops : 0;
        anim.pools.position.keys.Add(PositionKey(0.0f, 0.0f));
        anim.pools.position.keys.Add(PositionKey(duration, duration));
        // The track takes both position keys, from index 0, and one event key per code in the
        // order given; callers list codes by rising time.
        BoneTrack hips;
        hips.boneName = NameKeyOf(bone);
        hips.position = {0, 2};
        for (const TimedCode& code : codes) {
            EventKey key;
            key.time = code.time;
            key.events.push_back({code.code, code.a, 0, 0.0f, 0, Handle_Z()});
            anim.pools.events.push_back(key);
        }
        hips.events = {0, static_cast<uint16_t>(codes.size())};
        anim.boneTracks.push_back(hips);
        anim.PostLink();
        return anim;
    }

    void Steps(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            player->Update(dt);
    }

    float HipsX() const { return skel->GetBoneBySlot(Animation_Z::kRootSlot)->localPosition.x; }
    BoneNode_Z& Head() const { return *skel->FindBoneByKey(NameKeyOf("TETE")); }

    ScenePools scenePools;
    TestClassManager classes;
    RecordingAgentLink agents;
    Skel_Z* skel = nullptr;
    Node_Z* node = nullptr;
    PlayAnim_Z* player = nullptr;
};

TEST_F(PlayAnimTest, ALoopSectionWithCountTwoPlaysThreeTimesThenTheAnimationGoesOn)
{
    // Code 12 opens the section at 1.0 and code 13 closes it at 2.0 with count 2, meaning two
    // jumps back and so three passes.
    Animation_Z& anim = MakeAnim("CLIMB", 3.0f, false, {{1.0f, 12}, {2.0f, 13, 2}, {2.6f, 40}});
    player->PlayByKey(anim.GetHandle(), 0, false, 0.0f);
    // Five steps of 0.5 would reach 2.5; less one section length of 1.0 that is 1.5. Two more
    // steps gain 1.0 and lose it again, and the last pass runs on to 2.5.
    Steps(5, 0.5f);
    EXPECT_FLOAT_EQ(player->GetChannel(0)->time, 1.5f) << "back in the section after its first pass";
    Steps(2, 0.5f);
    EXPECT_FLOAT_EQ(player->GetChannel(0)->time, 1.5f) << "second pass";
    EXPECT_EQ(agents.Count(40), 0);
    Steps(2, 0.5f);
    EXPECT_FLOAT_EQ(player->GetChannel(0)->time, 2.5f) << "the third pass ends the section";
    EXPECT_EQ(player->GetChannel(0)->flags & (PlayAnim_Z::kLoopActive | PlayAnim_Z::kCountArmed), 0);
    Steps(1, 0.5f);
    EXPECT_EQ(agents.Count(40), 1) << "the animation went on past the loop end";
    EXPECT_EQ(agents.Count(13), 1) << "windows that loop back stop before the loop end";
}

TEST_F(PlayAnimTest, ATransitionOvershootsALittleFiresNothingAndJumpsTheTimeAtItsEnd)
{
    Animation_Z& rest = MakeAnim("REST", 1.0f, true);
    Animation_Z& walk = MakeAnim("WALK", 2.0f, true, {{0.02f, 40}});
    // Both keys hold 1, so WALK is a constant pose and any x above 1 comes from the blend, not
    // from the animation.
    for (uint32_t i = 0; i < walk.pools.position.keys.GetCount(); ++i)
        walk.pools.position.keys[i].value[0] = KeyTrack_ToFixed(1.0f);
    // The third argument asks for a blend and the fourth is the start time. The first play after a
    // reset ignores the request.
    player->PlayByKey(rest.GetHandle(), 0, true, 0.0f);
    EXPECT_EQ(player->GetChannel(0)->flags & PlayAnim_Z::kTransition, 0) << "just after a reset: no blend";
    player->PlayByKey(walk.GetHandle(), 0, true, 0.0f);
    ASSERT_NE(player->GetChannel(0)->flags & PlayAnim_Z::kTransition, 0);
    float highest = 0.0f;
    for (int i = 0; i < 9; ++i) {
        player->Update(0.01f);
        highest = std::max(highest, HipsX());
        EXPECT_FLOAT_EQ(player->GetChannel(0)->time, 0.0f);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_LE(highest, 1.068f);
    EXPECT_EQ(animations.WriteList().GetCount(), 0) << "no events during a transition";
    // The steps add up to 0.09 + 0.03 = 0.12, and the channel time jumps from 0 to that. The jump
    // passes 0.02, so code 40 fires now, once.
    player->Update(0.03f);
    EXPECT_NEAR(player->GetChannel(0)->time, 0.12f, 1e-5f) << "the whole transition at its end";
    EXPECT_EQ(agents.Count(40), 1);
}

TEST_F(PlayAnimTest, ALoopingAnimationFiresBothEndsOfItsWrapInOneStep)
{
    Animation_Z& anim = MakeAnim("SPIN", 1.0f, true, {{0.1f, 41}, {0.9f, 40}});
    player->PlayByKey(anim.GetHandle(), 0, false, 0.8f);
    // 0.8 + 0.4 = 1.2 wraps to 0.2, giving the windows 0.8 to 1.0 and 0 to 0.2. Codes are posted
    // in the order they are played, 40 at 0.9 and then 41 at 0.1, though 41 comes first in the
    // track.
    player->Update(0.4f);
    EXPECT_NEAR(player->GetChannel(0)->time, 0.2f, 1e-5f);
    ASSERT_EQ(agents.posts.size(), 2u);
    EXPECT_EQ(agents.posts[0].key, 40);
    EXPECT_EQ(agents.posts[1].key, 41);
    // 41 is key 0 of the track yet carries 1: the index is its place among the records of this
    // step.
    EXPECT_FLOAT_EQ(agents.posts[1].value, 1.0f) << "the record's index";
    EXPECT_EQ(agents.posts[1].sender, player->GetHandle());
    EXPECT_NEAR(HipsX(), 0.104f, 1e-3f) << "flat tangents: 3u² - 2u³";
}

TEST_F(PlayAnimTest, StartingAnotherChannelMakesTheFirstSearchFromKeyOneOnce)
{
    Animation_Z& anim = MakeAnim("IDLE", 1.0f, true);
    player->PlayByKey(anim.GetHandle(), 0, false, 0.0f);
    player->PlayByKey(anim.GetHandle(), 2, false, 0.0f);
    EXPECT_NE(player->GetChannel(0)->flags & PlayAnim_Z::kFromKeyOneOnce, 0);
    player->Update(0.1f);
    EXPECT_EQ(player->GetChannel(0)->flags & PlayAnim_Z::kFromKeyOneOnce, 0);
}

TEST_F(PlayAnimTest, StopChannelLetsThePassFinishThenTheSequenceTakesOver)
{
    Animation_Z& loop = MakeAnim("LOOP", 1.0f, true);
    Animation_Z& next = MakeAnim("NEXT", 1.0f, false);
    auto& sequence = classes.Make<SequenceMixAnim_Z>("SequenceMixAnim_Z", "SEQ");
    sequence.owner = node->ownerHandle;
    sequence.SetPlayer(player->GetHandle());
    PlayRequest first;
    first.animation = loop.GetHandle();
    first.messageKey = 79;
    first.messageValue = 5.0f;
    sequence.PlayNow(first, 0);
    PlayRequest second;
    second.animation = next.GetHandle();
    sequence.Enqueue(second, 0);
    // 1.2 s passes the loop's end at 1.0 once and leaves the time at 0.2. The queued request
    // waits, since the looping animation holds its channel until stopped.
    Steps(3, 0.4f);
    EXPECT_EQ(player->GetChannel(0)->animation, loop.GetHandle()) << "still looping";
    EXPECT_EQ(agents.Count(79), 1) << "the first pass ended: its message, once";
    player->StopChannel(0);
    // The current pass has 0.8 s to go, so it ends within these 1.2 s and NEXT starts. Finishing
    // the second pass does not send 79 again.
    Steps(3, 0.4f);
    EXPECT_EQ(player->GetChannel(0)->animation, next.GetHandle());
    EXPECT_EQ(agents.Count(79), 1);
    Steps(3, 0.4f);
    EXPECT_TRUE(player->GetChannel(0)->animation.IsNull()) << "nothing queued: the channel goes idle";
}

TEST_F(PlayAnimTest, EventsOneHundredSixAndSevenSwitchALevelOfDetailInstanceOutOfAndIntoQueries)
{
    constexpr uint32_t kQueryable = 0x8000000;
    Object_Z lod;
    lod.type = static_cast<uint16_t>(ObjectType::Lod);
    ObjectDatas_Z instance;     // the level-of-detail instance record takes the skin binding's place
    // The player already took its skeleton in the fixture, so it goes on animating while the node
    // holds another datas.
    node->object = &lod;
    node->datas = &instance;
    Animation_Z& anim = MakeAnim("SWITCH", 1.0f, false, {{0.1f, 107}, {0.5f, 106}});
    player->PlayByKey(anim.GetHandle(), 0, false, 0.0f);
    player->Update(0.2f);
    EXPECT_NE(instance.GetFlags() & kQueryable, 0u);
    player->Update(0.4f);
    EXPECT_EQ(instance.GetFlags() & kQueryable, 0u);
    EXPECT_EQ(agents.Count(106), 1) << "the agent hears of them too";

    lod.type = static_cast<uint16_t>(ObjectType::Mesh);
    // 106 left the bit clear, so code 107 at 0.1 would show if it acted on a mesh.
    player->PlayByKey(anim.GetHandle(), 0, false, 0.0f);
    player->Update(0.2f);
    EXPECT_EQ(instance.GetFlags() & kQueryable, 0u) << "only level-of-detail objects";
    // lod and instance are locals, so the node must let go of them before the test returns.
    node->object = nullptr;
    node->datas = skel;
}

TEST_F(PlayAnimTest, AReplacedAnimationFlushesItsStateEventsWithIndexPast512)
{
    Animation_Z& open = MakeAnim("OPEN", 1.0f, false, {{0.8f, 5}});
    Animation_Z& close = MakeAnim("CLOSE", 1.0f, false);
    player->PlayByKey(open.GetHandle(), 0, false, 0.0f);
    player->Update(0.2f);
    // Replacing OPEN at 0.2 sends its code 5, due at 0.8, early. The value is 512 plus index 0,
    // which tells a flushed event from one that was played.
    player->PlayByKey(close.GetHandle(), 0, false, 0.0f);
    ASSERT_EQ(agents.Count(5), 1);
    EXPECT_FLOAT_EQ(agents.posts.back().value, 512.0f);
    EXPECT_NE(skel->GetBoneBySlot(Animation_Z::kRootSlot)->flags & 0x20u, 0u);

    PlayRequest kept;
    kept.animation = open.GetHandle();
    player->PlayOnChannel(kept, 0);
    player->Update(0.2f);
    // OPEN is now replaced by itself at 0.2, with code 5 again still ahead; the count stays at 1.
    kept.keepState = 1;
    player->PlayOnChannel(kept, 0);
    EXPECT_EQ(agents.Count(5), 1) << "keep state: no flush";
}

TEST_F(PlayAnimTest, TargetsFindTheirSkeletonAndDynamicBonesGetTheirDynamicsOnce)
{
    EXPECT_TRUE(player->GetDynamicsHandle().IsNull()) << "no dynamic bones";
    EXPECT_FALSE(player->SetTarget(node->GetHandle())) << "the same skeleton";
    Skel_Z& strapped = classes.Make<Skel_Z>("Skel_Z", "STRAPPED");
    ASSERT_TRUE(LoadSkel(strapped, MakeSkelPayload({{"HIPS", -1}, {"DYN1", 0}})));
    strapped.LinkHandles();
    Node_Z& other = classes.Make<Node_Z>("Node_Z", "OTHER");
    other.datas = &strapped;
    EXPECT_TRUE(player->SetTarget(other.GetHandle()));
    const Handle_Z made = player->GetDynamicsHandle();
    auto* dynamics = classes.Get<DynamicAnim2_Z>(made);
    ASSERT_NE(dynamics, nullptr);
    EXPECT_EQ(dynamics->GetRecords().size(), 1u);
    EXPECT_TRUE(player->SetTarget(node->GetHandle()));
    EXPECT_EQ(player->GetDynamicsHandle(), made) << "made once";
    // false means either that the skeleton is unchanged or that none was found; GetSkeleton tells
    // the two apart.
    EXPECT_FALSE(player->SetTarget(Handle_Z(0x12345)));
    EXPECT_EQ(player->GetSkeleton(), nullptr);
    other.datas = nullptr;
}

class PlayBlendAnimTest : public PlayAnimTest {
protected:
    PlayBlendAnimTest()
    {
        blend = &classes.Make<PlayBlendAnim_Z>("PlayBlendAnim_Z", "BLENDER");
        EXPECT_TRUE(blend->SetTarget(node->GetHandle()));
    }
    PlayBlendAnim_Z* blend = nullptr;
};

TEST_F(PlayBlendAnimTest, ZeroWeightsCopyChannelZeroAndAFullLayerReplacesItWithItsStartPose)
{
    Animation_Z& walk = MakeAnim("WALK", 2.0f, true);
    blend->PlayByKey(walk.GetHandle(), 0, false, 0.0f);
    blend->Update(0.5f);
    // The same track stepped straight into a spare bone gives the reference. EXPECT_EQ rather than
    // a tolerance means channel 0 is copied with no blend arithmetic.
    BoneNode_Z expected;
    BoneCursor cursor;
    BoneTrack_StepAny(walk.boneTracks[0], walk.pools, 0.5f, expected, cursor, nullptr);
    EXPECT_EQ(HipsX(), expected.localPosition.x) << "exactly channel 0";

    const float hipsAtStart = HipsX();
    Head().localPosition = {5.0f, 0.0f, 0.0f};
    Animation_Z& nod = MakeAnim("NOD", 2.0f, true, {}, "TETE");
    // NOD has a track for TETE and none for HIPS. At full weight its channel still replaces HIPS,
    // with the pose copied when it started: HIPS stays at 0.3125, while WALK at 1.0 s would put it
    // at 1.
    blend->PlayByKey(nod.GetHandle(), 1, false, 0.0f);
    blend->SetLayerWeight(1.0f, 1);
    blend->SetLayerWeight(0.5f, 0);
    EXPECT_FLOAT_EQ(blend->GetLayerWeight(0), 1.0f) << "channel 0 has no layer weight";
    blend->Update(0.5f);
    BoneNode_Z nodPose;
    BoneCursor nodCursor;
    BoneTrack_StepAny(nod.boneTracks[0], nod.pools, 0.5f, nodPose, nodCursor, nullptr);
    EXPECT_FLOAT_EQ(Head().localPosition.x, nodPose.localPosition.x) << "channel 1 replaces";
    EXPECT_FLOAT_EQ(HipsX(), hipsAtStart) << "the pose copied when channel 1 started replaces channel 0's";
}

TEST_F(PlayBlendAnimTest, TheHoldWeightFreezesOrHalvesTheMoveAndOverridesLastOneSteppingUpdate)
{
    Animation_Z& walk = MakeAnim("WALK", 4.0f, true);
    // The override is kept until an update steps a channel, is applied there, and is then dropped.
    ASSERT_TRUE(blend->SetBoneOverride(Animation_Z::kRootSlot, Quat(0.0f, 0.0f, 0.0f, 1.0f), {1.0f, 1.0f, 1.0f},
                                       {9.0f, 0.0f, 0.0f}, 1.0f));
    EXPECT_FALSE(blend->SetBoneOverride(3, Quat(), {}, {}, 1.0f)) << "no record for that slot";
    blend->Update(0.1f);
    EXPECT_FLOAT_EQ(HipsX(), 0.0f) << "no channel stepped: the override waits";
    blend->PlayByKey(walk.GetHandle(), 0, false, 0.0f);
    blend->Update(0.1f);
    EXPECT_FLOAT_EQ(HipsX(), 9.0f);
    blend->Update(0.1f);
    EXPECT_LT(HipsX(), 1.0f) << "gone after one update";

    // Weight 1 keeps the previous pose whole, and 0.5 goes halfway from it to the animated one.
    blend->SetHoldWeight(1.0f);
    const float held = HipsX();
    blend->Update(1.0f);
    EXPECT_FLOAT_EQ(HipsX(), held);
    blend->SetHoldWeight(0.5f);
    blend->Update(0.5f);
    BoneNode_Z mix;
    BoneCursor cursor;
    BoneTrack_StepAny(walk.boneTracks[0], walk.pools, blend->GetChannelTime(0), mix, cursor, nullptr);
    EXPECT_NEAR(HipsX(), (held + mix.localPosition.x) * 0.5f, 1e-5f) << "halfway from the previous pose";
}

TEST_F(PlayBlendAnimTest, AMutedChannelCollectsNoEventsAndAStartAtTheDurationStaysIdle)
{
    Animation_Z& mark = MakeAnim("MARK", 1.0f, false, {{0.1f, 16}});
    blend->PlayByKey(mark.GetHandle(), 1, false, 0.0f);
    // The first argument is the mute switch and the second the channel. The update to 0.5 passes
    // code 16 at 0.1, so an unmuted channel would show in both the bone bit and the event list.
    blend->MuteLayerEvents(1, 1);
    blend->Update(0.5f);
    EXPECT_EQ(skel->GetBoneBySlot(Animation_Z::kRootSlot)->flags & 0x400u, 0u);
    EXPECT_EQ(animations.WriteList().GetCount(), 0);
    blend->MuteLayerEvents(0, 1);
    blend->PlayByKey(mark.GetHandle(), 1, false, 0.0f);
    blend->Update(0.5f);
    EXPECT_NE(Head().flags & 0x400u, 0u) << "code 16 marks the bone and the bones below it";
    EXPECT_TRUE(agents.posts.empty()) << "the blended player posts nothing";
    blend->Update(2.0f);
    EXPECT_EQ(blend->GetChannel(1)->animation, mark.GetHandle()) << "a non-looping animation never ends here";

    blend->PlayByKey(mark.GetHandle(), 2, false, 1.0f);
    EXPECT_TRUE(blend->GetChannel(2)->animation.IsNull());
}

TEST(SequenceQueue, ANinthRequestReplacesTheEighthAndPlayNextStopsAtTheEnd)
{
    SequenceMixAnim_Z sequence;
    // The queue has eight places: request 9 takes the place of request 8 and leaves the seven
    // before it alone, so eight play.
    for (int i = 1; i <= 9; ++i) {
        PlayRequest request;
        request.messageKey = i;
        sequence.Enqueue(request, 1);
    }
    int played = 0;
    while (sequence.PlayNext(1))
        ++played;
    EXPECT_EQ(played, 8);
    EXPECT_FALSE(sequence.PlayNext(1));
    EXPECT_FALSE(sequence.PlayNext(0)) << "other channels keep their own queues";
    EXPECT_FALSE(sequence.PlayNext(3));
    EXPECT_EQ(sequence.GetChannelCount(), 3);
}

} // namespace

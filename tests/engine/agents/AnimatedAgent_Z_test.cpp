/*
 * Checks what an animated agent tells its player and mixer, using recording versions of both that
 * keep every request and call. The tests cover the making of the pair, the fields of each kind of
 * request, reset, sleep and wake, and what the agent reads from messages and from the text on its
 * node. The fixture's bank resolves key 0 to handle (7, 1) and key 5 to handle (9, 1), which is
 * what the expected values refer to. An agent needs its flags before its node, because setting the
 * node makes the player.
 */
#include "engine/agents/AnimatedAgent_Z.h"

#include "engine/agents/AnimatedMsgAgent_Z.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AnimatedAgentTest = AnimAgentFixture;

constexpr int32_t kAnimMsg = 30;

/// Reads the symbol banks of every message kAnimMsg it receives.
class SymbolReader : public OwnBehaviorTable<SymbolReader, AnimatedMsgAgent_Z> {
public:
    // The script manager drives this by code: the test of state 0 decides whether the action of
    // state 0 runs. The getters in the action take no message argument, so they rely on the test
    // having just found kAnimMsg.
    static int32_t Listen(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
    {
        // The cast holds because kListen is registered only for the prototype of this class.
        auto& reader = static_cast<SymbolReader&>(self);
        switch (code) {
        case BehaviorCode::DeclareKeys:
            reader.DeclareKey(*instance, 0, 1);
            return 1;
        case BehaviorCode::StateTest0:
            return reader.GetMsg(kAnimMsg) ? 1 : 0;
        case BehaviorCode::StateAction0:
            // Kept in fields so that the test can read them once the update has returned.
            reader.bank = reader.GetAnimBank();
            reader.bank2 = reader.GetAnimBank2();
            reader.carries = reader.MsgCarriesAnim();
            return 1;
        default:
            return reader.AnswerCommonCode(kListen, code, instance);
        }
    }
    static constexpr BehaviorEntry kListen{&Listen};
    static void DeclareBehaviors(ABC_Agent& prototype) { RegisterMsgReactions(prototype, kListen); }

    // The starting -1 differs from every bank value the test expects, so a reaction that never ran
    // cannot pass for a result.
    int32_t bank = -1;
    int32_t bank2 = -1;
    bool carries = false;
};

TEST_F(AnimatedAgentTest, AnimatedNodeGetsAPlayerAndAMixerBoundToTheAgent)
{
    struct Case {
        uint32_t extraFlags;
        bool animatedNode;
        bool expectPlayer;
        bool expectBlend;
    };
    for (const Case& c : std::vector<Case>{{0, true, true, false},
                                           {AnimatedAgent_Z::kFlagBlendPlayer, true, true, true},
                                           {0, false, false, false}}) {
        auto& agent = NewAgent<AnimatedAgent_Z>("AnimatedAgent_Z");
        // Must precede SetNode, which reads the blend flag to choose the player's class.
        agent.SetFlags(c.extraFlags);
        Node_Z& node = FlagNode(c.animatedNode);
        agent.SetNode(node.GetHandle());
        auto* player = Get<RecordingAnimPlayer>(agent.GetPlayer());
        auto* mixer = Get<RecordingSequenceMixer>(agent.GetSequence());
        ASSERT_EQ(player != nullptr, c.expectPlayer);
        ASSERT_EQ(mixer != nullptr, c.expectPlayer);
        // Checked ahead of the early continue on purpose of order: the bank is found even for the
        // node that gets no player.
        EXPECT_EQ(agent.GetAnimBankIndex(), 0);
        if (!player)
            continue;
        // Get answers null when the object is not of the requested type. The blended recorder also
        // passes as a RecordingAnimPlayer above, so this second lookup is what tells the two
        // apart.
        EXPECT_EQ(Get<RecordingBlendPlayer>(agent.GetPlayer()) != nullptr, c.expectBlend);
        EXPECT_EQ(player->boundNode, node.GetHandle());
        EXPECT_EQ(mixer->player, agent.GetPlayer());
        EXPECT_EQ(mixer->agent, agent.GetHandle());
    }
}

TEST_F(AnimatedAgentTest, RequestsReachTheMixerWithTheirChannelEventAndLoop)
{
    auto& agent = NewAgent<AnimatedAgent_Z>("AnimatedAgent_Z");
    agent.SetNode(FlagNode(true).GetHandle());
    auto& mixer = *Get<RecordingSequenceMixer>(agent.GetSequence());

    agent.PlayAnim(5, 3);
    agent.PlayAnimOnce(5);
    // Takes a handle directly and skips the bank lookup. It is also the only request here that
    // leaves channel 0, going to channel 116.
    agent.PlayMsgAnim(Handle_Z::Make(11, 1));
    agent.QueueAnim(0);
    agent.QueueAnimTimed(5, 2.5f);
    agent.QueueAnimAt(5);
    agent.PlayAnimEx(5, 0.5f, 0, 2.0f);
    agent.PlayAnim(77);     // unknown key: handle 0

    // One row per call above, in the same order. The entry point tells which mixer method was
    // reached: 1 for the play calls, 2 for QueueAnim and QueueAnimTimed, 3 for QueueAnimAt.
    struct Expected {
        int entryPoint;
        Handle_Z animation;
        int32_t channel;
        int32_t event;
        uint8_t loop;
        float time;
        float value;
    };
    const Handle_Z five = Handle_Z::Make(9, 1);
    const std::vector<Expected> expected{
        {1, five, 0, 0, 1, 0.0f, 0.0f},
        {1, five, 0, 0, 0, 0.0f, 0.0f},
        {1, Handle_Z::Make(11, 1), 116, 0, 1, 0.0f, 0.0f},
        {2, Handle_Z::Make(7, 1), 0, 0, 1, 0.0f, 0.0f},
        {2, five, 0, 196, 1, 2.5f, 0.0f},
        {3, five, 0, 0, 1, 0.0f, 0.0f},
        {1, five, 0, 0, 1, 0.0f, 0.5f},
        {1, Handle_Z(), 0, 0, 1, 0.0f, 0.0f},
    };
    // Has to be fatal, because the loop indexes the recorded requests by the length of the
    // expected list. The count also shows that the unknown key 77 still produced a request, with a
    // null handle.
    ASSERT_EQ(mixer.requests.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& got = mixer.requests[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.entryPoint, expected[i].entryPoint);
        EXPECT_EQ(got.request.animation, expected[i].animation);
        EXPECT_EQ(got.request.channel, expected[i].channel);
        EXPECT_EQ(got.request.event, expected[i].event);
        EXPECT_EQ(got.request.loop, expected[i].loop);
        EXPECT_FLOAT_EQ(got.request.time, expected[i].time);
        EXPECT_FLOAT_EQ(got.request.value, expected[i].value);
        // These three fields are the same for every kind of request, so they are not part of the
        // table.
        EXPECT_FLOAT_EQ(got.request.blend, 0.1f);
        EXPECT_FLOAT_EQ(got.request.factorA, 1.0f);
        EXPECT_FLOAT_EQ(got.request.spare, 0.0f);
    }
    // The 3 passed to PlayAnim travels beside the request as a separate argument and not in one of
    // its fields.
    EXPECT_EQ(mixer.requests[0].argument, 3);
}

TEST_F(AnimatedAgentTest, ResetStopsResetsThePlayerAndPlaysTheDefaultAnimation)
{
    auto& plain = NewAgent<AnimatedAgent_Z>("AnimatedAgent_Z");
    plain.SetAnimLink(Handle_Z::Make(3, 1));
    plain.PostMsg(kPing, Handle_Z(), 1.0f);
    plain.SetFlags(AgentFlags::Busy);
    plain.Reset();      // no player: behaviours, messages and the busy flag only
    EXPECT_EQ(plain.GetFlags() & AgentFlags::Busy, 0u);
    EXPECT_FALSE(plain.GetMsg(kPing));
    Handle_Z link;
    // The link set earlier is cleared as well, so resetting reaches it even on an agent that has
    // no player.
    EXPECT_FALSE(plain.GetAnimLink(link));

    auto& agent = NewAgent<AnimatedAgent_Z>("AnimatedAgent_Z");
    agent.SetNode(FlagNode(true).GetHandle());
    auto& mixer = *Get<RecordingSequenceMixer>(agent.GetSequence());
    auto& player = *Get<RecordingAnimPlayer>(agent.GetPlayer());
    agent.Reset();
    EXPECT_EQ(mixer.stops, 1);
    // The "bind" comes from SetNode and only "reset" from Reset, so resetting does not bind the
    // node again.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"bind", "reset"}));
    ASSERT_EQ(mixer.requests.size(), 1u);
    // Handle (7, 1) belongs to key 0, the animation that a reset agent falls back to.
    EXPECT_EQ(mixer.requests[0].request.animation, Handle_Z::Make(7, 1));
}

TEST_F(AnimatedAgentTest, AnimLinkAnswersFalseOnceCleared)
{
    auto& agent = NewAgent<AnimatedAgent_Z>("AnimatedAgent_Z");
    Handle_Z link;
    agent.SetAnimLink(Handle_Z::Make(4, 2));
    EXPECT_TRUE(agent.GetAnimLink(link));
    EXPECT_EQ(link, Handle_Z::Make(4, 2));
    // There is no separate call for clearing: setting a null handle is how a link is removed.
    agent.SetAnimLink(Handle_Z());
    EXPECT_FALSE(agent.GetAnimLink(link));
}

TEST_F(AnimatedAgentTest, MessageValueSelectsTheSymbolBanks)
{
    SymbolReader::RegisterBehaviors();
    classes->RegisterClass("AnimatedMsgAgent_Z", "SymbolReader", &Construct<SymbolReader>);
    // The first table has 100 entries and the second 700, so the same message value can be inside
    // one and outside the other.
    animations.symbolBanks[0].assign(100, 0);
    animations.symbolBanks[0][88] = 4242;
    animations.symbolBanks[1].assign(700, 1);
    animations.defaultSymbolBank = -7;

    auto& reader = NewAgent<SymbolReader>("SymbolReader");
    reader.PostMsg(kAnimMsg, Handle_Z(), 600.0f);
    scripts.Update(0.1f);
    // 600 & 511 = 88, the one entry that was set to 4242.
    EXPECT_EQ(reader.bank, 4242);        // 600 masked to 9 bits
    // The second table does have an entry 600, yet the default is answered: the limit is 511 here,
    // not the size of the table.
    EXPECT_EQ(reader.bank2, -7);         // unmasked and above 511
    EXPECT_FALSE(reader.carries);

    reader.PostMsg(kAnimMsg, Handle_Z(), 150.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(reader.bank, -7);          // past the first table
    // 150 stays 150 after masking. That is beyond the 100 entries of the first table but inside
    // the second, whose entries are all 1.
    EXPECT_EQ(reader.bank2, 1);
    EXPECT_TRUE(reader.carries);
    SymbolReader::UnregisterBehaviors(scripts);
}

TEST_F(AnimatedAgentTest, ActivationDistanceIsTheFirstDistActiveValueOfTheUserDefine)
{
    const struct {
        const char* text;
        float distanceSq;
    } cases[] = {
        {"NAME x\nDISTACTIVE_30_40\n", 900.0f},
        {"DISTACTIVE_-5\nDISTACTIVE_12\n", 144.0f},   // negative values are skipped
        {"DISTACTIVE_far\n", -1.0f},                   // nothing read: the distance stays
    };
    for (const auto& c : cases) {
        auto& agent = NewAgent<AnimatedAgent_Z>("AnimatedAgent_Z");
        // No square can be -1, so this value shows whether SetNode wrote a distance at all.
        agent.activationDistanceSq = -1.0f;
        Node_Z& node = FlagNode(false);
        auto& text = *Get<UserDefine_Z>(classes->NewObject(NameKeyOf("UserDefine_Z"), 0));
        text.SetText(c.text);
        // The text hangs on the node's object and must be attached before SetNode, which is when
        // it is read.
        node.object->type = 5;
        node.object->datas = text.GetHandle();
        agent.SetNode(node.GetHandle());
        EXPECT_FLOAT_EQ(agent.activationDistanceSq, c.distanceSq) << c.text;
    }
}

TEST_F(AnimatedAgentTest, SleepAndWakeFollowTheKeepAwakeAndNoAutoWakeFlags)
{
    auto& agent = NewAgent<AnimatedAgent_Z>("AnimatedAgent_Z");
    agent.SetNode(FlagNode(true).GetHandle());
    auto& player = *Get<RecordingAnimPlayer>(agent.GetPlayer());
    agent.WakeUp();
    EXPECT_TRUE(player.IsActive());
    // Keep-awake makes Sleep leave the player running. The flag is consulted at the call, so the
    // same Sleep works once it is cleared.
    agent.SetFlags(AnimatedAgent_Z::kFlagKeepAwake);
    agent.Sleep();
    EXPECT_TRUE(player.IsActive());
    agent.ClearFlags(AnimatedAgent_Z::kFlagKeepAwake);
    agent.Sleep();
    EXPECT_FALSE(player.IsActive());
    // Set while the player is already asleep, so the WakeUp that follows has something to refuse.
    agent.SetFlags(AgentFlags::NoAutoWake);
    agent.WakeUp();
    EXPECT_FALSE(player.IsActive());
}

} // namespace

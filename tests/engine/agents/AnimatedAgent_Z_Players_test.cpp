/*
 * Runs animated agents with the engine's own players and mixer, then follows a mover's push down
 * to the secondary dynamics of such a player. Both fixtures register classes by name, and an agent
 * given an animated node makes its player and mixer from those names. Requests go from the agent
 * through the mixer to a channel of the player, where the tests read them back. The second fixture
 * registers a subclass under the ordinary player's name, which lets a test attach recording
 * dynamics. Managers are reached through gData, so each fixture keeps its own instances in those
 * slots while it lives.
 */
#include "engine/agents/AgentMoverLink.h"
#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/anim/DynamicAnim2_Z.h"
#include "engine/anim/AnimRequest.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/PlayBlendAnim_Z.h"
#include "engine/anim/SequenceMixAnim_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/engine/agents/TestAgents.h"
#include "tests/support/ScopedSlot.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

/// Agents with the engine's own players and mixer, and a bank for "flag" of two animations.
class AgentPlayersTest : public AgentFixture {
protected:
    void SetUp() override
    {
        AgentFixture::SetUp();
        // The arguments are parent, name and factory. Names with a null factory serve as parents
        // for the classes registered under them.
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("ResourceObject_Z", "Animation_Z", &Construct<Animation_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "BasePlayAnim_Z", nullptr);
        classes->RegisterClass("BasePlayAnim_Z", "PlayAnim_Z", &Construct<PlayAnim_Z>);
        classes->RegisterClass("BasePlayAnim_Z", "PlayBlendAnim_Z", &Construct<PlayBlendAnim_Z>);
        classes->RegisterClass("BaseObject_Z", "SequenceAnim_Z", &Construct<SequenceAnim_Z>);
        classes->RegisterClass("SequenceAnim_Z", "SequenceMixAnim_Z", &Construct<SequenceMixAnim_Z>);
        idle = &MakeAnimation("IDLE", true);
        wave = &MakeAnimation("WAVE", false);
        // The bank key must equal the name given to the object in NewAnimatedAgent, since that
        // name links an agent to its animations.
        const int32_t bank = animations.AddBank(NameKeyOf("flag"));
        // Each entry pairs an animation key with a handle. Requests name the key and not the
        // position: PlayAnim(5) finds the second entry.
        animations.GetBank(bank)->animations = {{0, idle->GetHandle()}, {5, wave->GetHandle()}};
    }

    Animation_Z& MakeAnimation(const char* name, bool loops)
    {
        auto& made = *classes.Get<Animation_Z>(classes->NewNamedObject(NameKeyOf("Animation_Z"), NameKeyOf(name)));
        made.duration = 1.0f;
        // Bit 0 marks a looping animation; the other bits are kept. Flags of 6 become 7 for a
        // looping animation and stay 6 for one that does not loop.
        made.flags = loops ? made.flags | 1u : made.flags & ~1u;
        return made;
    }

    // The order of steps is fixed: SetNode chooses and makes the player, so the extra flags, the
    // node's object and the animated flag must all be in place before it.
    AnimatedAgent_Z& NewAnimatedAgent(uint32_t extraFlags)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName("AnimatedAgent_Z", nullptr, handle);
        auto& agent = *classes.Get<AnimatedAgent_Z>(handle);
        agent.SetFlags(extraFlags);
        Node_Z& node = *classes.Get<Node_Z>(classes->NewObject(NameKeyOf("Node_Z"), 0));
        Object_Z& object = *classes.Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("flag")));
        node.SetObject(&object);
        node.flags |= AnimatedAgent_Z::kNodeAnimated;
        agent.SetNode(node.GetHandle());
        return agent;
    }

    // Each object is declared ahead of the slot that points at it. Members are destroyed in
    // reverse, so the slot is gone before its object is.
    Mat4x4Buffer_Z nodePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    AnimationManager_Z animations;
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};
    Animation_Z* idle = nullptr;
    Animation_Z* wave = nullptr;
};

TEST_F(AgentPlayersTest, AnAnimatedNodeGetsAPlayerAndAMixerThatPlayTheAgentsRequests)
{
    AnimatedAgent_Z& agent = NewAnimatedAgent(0);
    auto* player = classes.Get<PlayAnim_Z>(agent.GetPlayer());
    auto* mixer = classes.Get<SequenceMixAnim_Z>(agent.GetSequence());
    ASSERT_NE(player, nullptr);
    ASSERT_NE(mixer, nullptr);
    // The three objects refer to each other by handle: the mixer knows its player and its owning
    // agent, and the player knows its mixer.
    EXPECT_EQ(mixer->player, agent.GetPlayer());
    EXPECT_EQ(mixer->owner, agent.GetHandle());
    EXPECT_EQ(player->GetSequenceHandle(), agent.GetSequence());

    agent.PlayAnim(0);
    EXPECT_EQ(player->GetChannel(0)->animation, idle->GetHandle());
    agent.PlayAnimOnce(5);
    EXPECT_EQ(player->GetChannel(0)->animation, wave->GetHandle());
    // The stop flag sits on the channel, so playing once is a property of this request and leaves
    // the animation's own flags alone.
    EXPECT_NE(player->GetChannel(0)->flags & PlayAnim_Z::kStopAtEnd, 0) << "played once";

    AnimRequest onSecond;
    onSecond.animation = idle->GetHandle();
    // A request built by hand carries its own channel, so this one lands on channel 1, while the
    // calls above used channel 0.
    onSecond.channel = 1;
    agent.StartAnimOnPlayer(onSecond, 0);
    EXPECT_EQ(player->GetChannel(1)->animation, idle->GetHandle());

    // Speed comes first and channel second; both are numbers, so swapped arguments would still
    // compile.
    agent.SetPlayerSpeed(2.0f, 1);
    EXPECT_FLOAT_EQ(player->GetChannelSpeed(1), 2.0f);
    agent.StopAnim();
    // Channel 0 held the wave and channel 1 the idle animation until the stop, so the loop shows
    // that stopping clears more than the first channel.
    for (int32_t channel = 0; channel < PlayAnim_Z::kChannelCount; ++channel)
        EXPECT_TRUE(player->GetChannel(channel)->animation.IsNull()) << channel;
    // A channel index past the end answers null, which callers have to check before following the
    // pointer.
    EXPECT_EQ(player->GetChannel(3), nullptr);
}

TEST_F(AgentPlayersTest, TheBlendFlagGivesTheBlendedPlayerAndQueuedRequestsFollowOnTheirChannel)
{
    AnimatedAgent_Z& agent = NewAnimatedAgent(AnimatedAgent_Z::kFlagBlendPlayer);
    auto* player = classes.Get<PlayBlendAnim_Z>(agent.GetPlayer());
    ASSERT_NE(player, nullptr);
    agent.PlayAnim(5);
    // Queueing leaves the current animation alone: the channel still shows the wave afterwards,
    // and the idle animation waits in the mixer.
    agent.QueueAnim(0);
    EXPECT_EQ(player->GetChannel(0)->animation, wave->GetHandle());
    auto* mixer = classes.Get<SequenceMixAnim_Z>(agent.GetSequence());
    // Called by hand in place of an animation reaching its end. The first call starts the queued
    // animation and answers true; the second finds the queue empty and answers false.
    EXPECT_TRUE(mixer->PlayNext(0));
    EXPECT_EQ(player->GetChannel(0)->animation, idle->GetHandle());
    EXPECT_FALSE(mixer->PlayNext(0)) << "nothing further queued";
}

TEST_F(AgentPlayersTest, ThePlayerBaseAnswersItsSpareChannelReference)
{
    // Built directly, without the class manager or an agent. The base player has no channels or
    // bone records of its own, so it answers null or false instead of failing.
    BasePlayAnim_Z base;
    EXPECT_EQ(base.GetChannel(0), nullptr);
    EXPECT_FALSE(base.BindNode(Handle_Z())) << "no node, no skeleton";
    EXPECT_EQ(base.GetBoneRecord(0), nullptr);
}

} // namespace

namespace {

/// Secondary dynamics that record the force spheres they are handed.
class RecordingDynamics : public DynamicAnim2_Z {
public:
    void AddSphereEmitter(const float sphere[4], float strength, float factor) override
    {
        // Flattened to centre, radius, strength and factor, so a test can compare a whole call at
        // once. The values are copied out because the array belongs to the caller.
        spheres.push_back({sphere[0], sphere[1], sphere[2], sphere[3], strength, factor});
    }
    std::vector<std::array<float, 6>> spheres;
};

/// The engine's player with its dynamics given by the test.
class PushedPlayer : public PlayAnim_Z {
public:
    // Stores the handle straight into the inherited field, bypassing whatever way a player
    // normally gets its dynamics.
    void UseDynamics(Handle_Z handle) { dynamics = handle; }
};

/// Animated agents whose players are pushed players; the movers' link to the agents.
class PushedAgentsTest : public AgentFixture {
protected:
    void SetUp() override
    {
        AgentFixture::SetUp();
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        classes->RegisterClass("Manipulator_Z", "BasePlayAnim_Z", nullptr);
        // An agent that asks for PlayAnim_Z by name receives a PushedPlayer, without knowing of
        // the subclass. The blended player is not registered here, so agents of this fixture must
        // not ask for it.
        classes->RegisterClass("BasePlayAnim_Z", "PlayAnim_Z", &Construct<PushedPlayer>);
        classes->RegisterClass("BaseObject_Z", "SequenceAnim_Z", &Construct<SequenceAnim_Z>);
        classes->RegisterClass("SequenceAnim_Z", "SequenceMixAnim_Z", &Construct<SequenceMixAnim_Z>);
        classes->RegisterClass("Manipulator_Z", "RecordingDynamics", &Construct<RecordingDynamics>);
    }

    // Without the animated flag the agent still gets its node and object but makes no player,
    // which is the second case of the test below.
    AnimatedAgent_Z& NewAnimatedAgent(bool animatedNode)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName("AnimatedAgent_Z", nullptr, handle);
        auto& agent = *classes.Get<AnimatedAgent_Z>(handle);
        Node_Z& node = *classes.Get<Node_Z>(classes->NewObject(NameKeyOf("Node_Z"), 0));
        Object_Z& object = *classes.Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("flag")));
        node.SetObject(&object);
        if (animatedNode)
            node.flags |= AnimatedAgent_Z::kNodeAnimated;
        agent.SetNode(node.GetHandle());
        return agent;
    }

    Mat4x4Buffer_Z nodePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    AnimationManager_Z animations;
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};
    AgentMoverLink link;
};

} // namespace

TEST_F(PushedAgentsTest, AMoversPushReachesTheSecondaryDynamicsOfAnAnimatedAgentsPlayer)
{
    AnimatedAgent_Z& pushed = NewAnimatedAgent(true);
    auto* player = classes.Get<PushedPlayer>(pushed.GetPlayer());
    ASSERT_NE(player, nullptr);
    auto* dynamics = classes.Get<RecordingDynamics>(classes->NewObjectAutoName("RecordingDynamics"));
    player->UseDynamics(dynamics->GetHandle());
    const Sphere sphere{Vec3f(1.0f, 2.0f, 3.0f), 0.5f};
    EXPECT_TRUE(link.PushAgentDynamics(pushed.GetHandle(), sphere, 60.0f));
    ASSERT_EQ(dynamics->spheres.size(), 1u);
    // The sphere and the strength of 60 arrive unchanged. The final 1.3 is not among the arguments
    // of the push; the link supplies it as the factor.
    EXPECT_EQ(dynamics->spheres[0], (std::array<float, 6>{1.0f, 2.0f, 3.0f, 0.5f, 60.0f, 1.3f}));

    AnimatedAgent_Z& playerless = NewAnimatedAgent(false);
    EXPECT_TRUE(playerless.GetPlayer().IsNull());
    // True does not mean that something was pushed. It tells the caller to go on to the next
    // agent, and an agent without a player is no reason to stop.
    EXPECT_TRUE(link.PushAgentDynamics(playerless.GetHandle(), sphere, 60.0f)) << "passed over";

    // The player and its dynamics still exist after this. Only the flag is gone, and that alone
    // turns the answer to false.
    pushed.ClearFlags(AnimatedAgent_Z::kFlagMakesPlayer);
    EXPECT_FALSE(link.PushAgentDynamics(pushed.GetHandle(), sphere, 60.0f)) << "no flag 0x80: the walk ends";
    EXPECT_FALSE(link.PushAgentDynamics(Handle_Z(), sphere, 60.0f));
    // Still the one sphere from the first push: none of the three later calls reached the
    // dynamics.
    EXPECT_EQ(dynamics->spheres.size(), 1u);
}

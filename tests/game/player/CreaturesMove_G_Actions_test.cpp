/*
 * Checks how a creature's mover starts, restarts and stops its action animations, and how it
 * grades its distance to the local player. The start time and the event window are static
 * functions, tested on plain values. The action tests wire a recording mixer and player into the
 * creature's agent, then read the requests and stops back from the mixer and the speed from the
 * player.
 */
#include "engine/anim/Animation_Z.h"
#include "tests/game/player/CreatureFixture.h"
#include "tests/support/RecordingAnimPlayers.h"

#include <memory>

namespace {

TEST(CreatureActionStart, AFractionPastTheEndWrapsOnceThenStopsAtTheEnd)
{
    struct Case {
        float fraction;
        float start;
    };
    // The length is 2, so 1.5 means 3.0, which wraps once to 1.0. 2.5 means 5.0, still past the
    // end after one wrap at 3.0, and is held at 2.0. A fraction of exactly 1 stays at the end and
    // does not wrap to 0.
    for (const Case& c : {Case{0.25f, 0.5f}, Case{1.0f, 2.0f}, Case{1.5f, 1.0f}, Case{2.0f, 2.0f}, Case{2.5f, 2.0f}})
        EXPECT_FLOAT_EQ(CreaturesMove_G::ActionStartTime(c.fraction, 2.0f), c.start) << c.fraction;
}

/// An animation whose root track holds events of those codes at those times.
std::unique_ptr<Animation_Z> WindowAnimation(std::initializer_list<std::pair<float, int32_t>> events)
{
    auto made = std::make_unique<Animation_Z>();
    Animation_Z& animation = *made;
    animation.duration = 2.0f;
    for (const auto& [time, code] : events)
        animation.pools.events.push_back({time, {AnimEvent{code, 0, 0, 0.0f, 0, Handle_Z()}}});
    BoneTrack track;
    // The events lie in the animation's pool and the track refers to them by count, so this is set
    // once the pool is filled.
    track.events.count = static_cast<uint16_t>(animation.pools.events.size());
    animation.boneTracks.push_back(track);
    return made;
}

TEST(CreatureEventWindow, TimesBetweenAnOpeningAndAClosingEventAreInside)
{
    const auto window = WindowAnimation({{0.5f, 210}, {1.0f, 7}, {1.5f, 211}});
    struct Case {
        float t;
        bool inside;
    };
    // Code 210 opens the window and 211 closes it, with both times counted as inside. Code 7 in
    // between changes nothing.
    for (const Case& c : {Case{0.4f, false}, Case{0.5f, true}, Case{1.0f, true}, Case{1.5f, true}, Case{1.6f, false}})
        EXPECT_EQ(CreaturesMove_G::AnimEventWindowContains(*window, c.t), c.inside) << c.t;
    EXPECT_FALSE(CreaturesMove_G::AnimEventWindowContains(*WindowAnimation({}), 1.0f)) << "no events";
    EXPECT_FALSE(CreaturesMove_G::AnimEventWindowContains(*WindowAnimation({{0.5f, 210}}), 1.0f)) << "never closed";
}

// Reaches the animated agent's player, mixer and bank, which only the agent itself sets.
struct AnimatedAgentAccess : AnimatedAgent_Z {
    // Naming the member through the derived class is what gives access to it, yet the pointer's
    // type belongs to AnimatedAgent_Z. It can therefore be applied to a real agent without casting
    // that agent to this struct.
    static constexpr Handle_Z AnimatedAgent_Z::*kSequence = &AnimatedAgentAccess::sequence;
    static constexpr Handle_Z AnimatedAgent_Z::*kPlayer = &AnimatedAgentAccess::player;
    static constexpr int32_t AnimatedAgent_Z::*kBank = &AnimatedAgentAccess::animBank;
};

class CreatureActionTest : public CreatureFixture {
protected:
    CreatureActionTest()
    {
        // AnimatedCreature makes both objects by these names, so they must be registered before it
        // runs.
        classes->RegisterClass("Manipulator_Z", "TestCreaturePlayer", &Construct<RecordingAnimPlayer>);
        classes->RegisterClass("Manipulator_Z", "TestCreatureMixer", &Construct<RecordingSequenceMixer>);
    }

    /// A creature whose bank holds action 4, an animation of length 2.
    RecordingCreatureMove& AnimatedCreature()
    {
        RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
        auto& agent = *Get<AnimatedAgent_Z>(move.GetOwner());
        mixer = Get<RecordingSequenceMixer>(classes->NewObjectAutoName("TestCreatureMixer"));
        player = Get<RecordingAnimPlayer>(classes->NewObjectAutoName("TestCreaturePlayer"));
        agent.*AnimatedAgentAccess::kSequence = mixer->GetHandle();
        agent.*AnimatedAgentAccess::kPlayer = player->GetHandle();
        const int32_t bank = animations.AddBank(NameKeyOf("CREATURE"));
        auto* action = Get<Animation_Z>(classes->NewObjectAutoName("Animation_Z"));
        action->duration = 2.0f;
        // Key 4 is the bank's one entry, so a key such as 9 finds no animation.
        animations.GetBank(bank)->animations = {{4, action->GetHandle()}};
        agent.*AnimatedAgentAccess::kBank = bank;
        actionAnimation = action->GetHandle();
        return move;
    }

    // These stay null until AnimatedCreature is called, so a test has to call it before reading
    // them.
    RecordingSequenceMixer* mixer = nullptr;
    RecordingAnimPlayer* player = nullptr;
    Handle_Z actionAnimation;
};

TEST_F(CreatureActionTest, SetActionRestartsThePlayingActionWithABlendAndKeepsItsSpeed)
{
    RecordingCreatureMove& move = AnimatedCreature();
    move.SetAction(4);
    move.SetAnimSpeed(1.7f);
    // Asking for the action already playing still sends a second request, unlike SetActionAt, and
    // leaves the speed alone.
    move.SetAction(4);
    ASSERT_EQ(mixer->requests.size(), 2u);
    const AnimRequest& again = mixer->requests[1].request;
    EXPECT_EQ(again.animation, actionAnimation);
    EXPECT_FLOAT_EQ(again.start, 0.0f);
    EXPECT_FLOAT_EQ(again.blend, 0.2f);
    EXPECT_EQ(again.loop, 1);
    EXPECT_FLOAT_EQ(player->speed, 1.7f);
    EXPECT_FLOAT_EQ(move.animSpeed, 1.7f);
    EXPECT_EQ(move.actionState, 4);
}

TEST_F(CreatureActionTest, SetActionAtStartsOnlyANewActionAtItsStartTimeAndSpeedOne)
{
    RecordingCreatureMove& move = AnimatedCreature();
    move.SetAnimSpeed(0.5f);
    move.SetActionAt(4);
    ASSERT_EQ(mixer->requests.size(), 1u);
    EXPECT_FLOAT_EQ(mixer->requests[0].request.start, 0.1f);
    EXPECT_FLOAT_EQ(mixer->requests[0].request.blend, 0.1f);
    EXPECT_FLOAT_EQ(player->speed, 1.0f);
    // Moves the speed away from 1 again, so that a call which wrongly restarted the action would
    // show up in the speed as well as in the request count.
    move.SetAnimSpeed(0.5f);
    move.SetActionAt(4);
    move.SetActionAt(0);
    EXPECT_EQ(mixer->requests.size(), 1u) << "the playing action and action 0 do nothing";
    EXPECT_FLOAT_EQ(player->speed, 0.5f);
}

TEST_F(CreatureActionTest, AFractionalStartReachesThePlayerAndAnUnknownKeyStillBecomesTheAction)
{
    RecordingCreatureMove& move = AnimatedCreature();
    // One and a half times the length of 2 is 3.0, which wraps to a start of 1.0.
    move.PlayActionAnim(4, 1.5f, 0.3f, false, 1);
    ASSERT_EQ(mixer->requests.size(), 1u);
    EXPECT_FLOAT_EQ(mixer->requests[0].request.start, 1.0f);
    EXPECT_EQ(mixer->requests[0].request.loop, 0);
    EXPECT_EQ(mixer->requests[0].request.flagA, 1);
    // With no animation for key 9 the mixer gets no request, but the mover's action state changes
    // all the same.
    move.SetAction(9);
    EXPECT_EQ(mixer->requests.size(), 1u);
    EXPECT_EQ(move.actionState, 9);
    move.StopAction();
    EXPECT_EQ(mixer->stops, 1);
    EXPECT_EQ(move.actionState, -1);
}

class CreatureProximityTest : public CreatureFixture {};

TEST_F(CreatureProximityTest, TheLevelAndBeyondFlagsFollowTheDistanceToTheLocalPlayer)
{
    AddLocalPlayer({0.0f, 0.0f, 0.0f});
    struct Case {
        float distance;
        bool measured;
        int32_t level;
        uint8_t beyond15, beyond20;
    };
    const Case cases[] = {
        {9.0f, true, 2, 0, 0},    {12.0f, true, 0, 0, 0},  {17.0f, true, 0, 1, 0},
        {25.0f, true, 0, 1, 1},   {9.0f, false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // The player stands at the origin, so x is the distance. Each case gets a new creature, so
        // no level or flag carries over from the one before.
        RecordingCreatureMove& move = NewCreature({c.distance, 0.0f, 0.0f});
        // Without this node flag the creature counts as far away whatever its real distance: the
        // last case stands at 9, like the first, but gets level 0 and both beyond flags.
        if (c.measured)
            move.GetNode()->flags |= CreaturesMove_G::kNodeProximity;
        move.Update(1.0f / 60.0f);
        move.UpdateProximity();
        EXPECT_EQ(move.proximityLevel, c.level) << c.distance;
        EXPECT_EQ(move.beyond15, c.beyond15) << c.distance;
        EXPECT_EQ(move.beyond20, c.beyond20) << c.distance;
    }
}

} // namespace

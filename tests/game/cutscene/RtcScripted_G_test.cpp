/*
 * Checks the player behind a cut-scene agent: jaw motion, links and followers, leaving a loop, and
 * the skip input. Most tests add a 20 s wait so that the action list stays busy, then step the
 * player by hand with chosen times. A skip passes through two stages, the player noticing the
 * press and the agent acting on it when RunScripts delivers the message, and the tests look at
 * both.
 */
#include "game/cutscene/RtcScripted_G.h"

#include "engine/kernel/DynamicsSwitches.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "game/career/LevelData_G.h"
#include "tests/support/RtcScriptFixture.h"

#include <cmath>

namespace {

using RtcScriptedTest = RtcScriptFixture;

// A level of -1 stands for silence. 200 steps of 0.05 s give the jaw 10 s to close from 0.4 to its
// base of 0.1. With a voice the widest angle is kept instead of the last one, so the check does
// not depend on where the jaw ends up.
TEST(RtcJawTest, ASilentJawSettlesAtItsBaseOpeningAndAVoiceOpensIt)
{
    RtcJawRecord jaw;
    jaw.base = 0.1f;
    jaw.amplitude = 0.5f;
    jaw.angle = 0.4f;
    for (int step = 0; step < 200; ++step)
        RtcScripted_G::UpdateJaw(jaw, -1.0f, 0.05f);
    EXPECT_NEAR(jaw.angle, 0.1f, 1e-4f);
    float widest = 0.0f;
    for (int step = 0; step < 40; ++step) {
        RtcScripted_G::UpdateJaw(jaw, 1.0f, 0.05f);
        widest = std::max(widest, jaw.angle);
    }
    EXPECT_GT(widest, 0.2f);
}

// The loop asks for one link more than kLinks. LinkActor's result is not looked at, so FindLink
// tells whether a link was made: index 15 has one, index 16 has none. AddFollower reports the full
// table through its return value instead.
TEST_F(RtcScriptedTest, ALinkWithANegativeDurationAttachesAtOnceAndA17thLinkOrFollowerIsNotMade)
{
    AddEvent(0.0f, 153, 20000);
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    RtcScripted_G& player = *agent.Scripted();
    Node_Z& object = MakeNode(RootOf(*game));
    object.SetPosition({3.0f, 1.0f, -2.0f});
    object.Update();
    std::vector<Node_Z*> carried;
    for (int i = 0; i < RtcScripted_G::kLinks + 1; ++i) {
        carried.push_back(&MakeNode(RootOf(*game)));
        player.LinkActor(carried.back()->GetHandle(), object.GetHandle(), -1.0f);
    }
    player.Update(0.01f);
    EXPECT_TRUE(player.Link(0).reached) << "at once";
    // The carried node takes over the object's position in its own update, so this must come
    // before its world matrix is read.
    carried[0]->Update();
    EXPECT_FLOAT_EQ(carried[0]->GetWorldMatrix().Translation().x, 3.0f);
    EXPECT_NE(player.FindLink(carried[15]->GetHandle()), nullptr);
    EXPECT_EQ(player.FindLink(carried[16]->GetHandle()), nullptr) << "the 17th is not made";

    for (int i = 0; i < RtcScripted_G::kFollowers; ++i)
        EXPECT_TRUE(player.AddFollower(object.GetHandle(), carried[static_cast<size_t>(i)]->GetHandle(), object.GetHandle()));
    EXPECT_FALSE(player.AddFollower(object.GetHandle(), carried[16]->GetHandle(), object.GetHandle()));
}

/// A generated world whose pending generation work the test sets.
int32_t rtcPendingTerrainWork = 0;
// The class registry builds this object from its name, so the amount of work sits in a global that
// the test can change from outside. The test sets it back to 0 after use.
class RtcPendingTerrain : public GenWorld_Z {
public:
    int32_t PendingGenerationWork() const override { return rtcPendingTerrainWork; }
};

TEST_F(RtcScriptedTest, LeavingALoopWaitsHalfASecondWithoutLoadsThenSeeksPastTheLoopBack)
{
    classes->RegisterClass("GenWorld_Z", "RtcPendingTerrain", &Construct<RtcPendingTerrain>);
    Get<World_Z>(game->GetWorld())->resources.generatedWorld = classes->NewObjectAutoName("RtcPendingTerrain");
    AddEvent(0.0f, 153, 20000);
    AddEvent(0.5f, 270);
    AddEvent(5.0f, RtcPlayer_Z::kLoopBackCode, 3);
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    RtcScripted_G& player = *agent.Scripted();
    player.AddPlayFlags(RtcPlayer_Z::kLoopControlOff);
    // This stops at 0.45 s, just before the command; the next 0.1 s crosses 0.5 s.
    player.Update(0.45f);
    player.Update(0.1f);               // command 270 at 0.5 s: the wait starts with this step
    ASSERT_TRUE(player.IsLeaveLoopPending());
    EXPECT_EQ(GetDynamicsSwitches().paused, 1);
    EXPECT_TRUE(IsRtcLeaveLoopPending());
    // The load is pending for a single step and then cleared, so the zero timer afterwards comes
    // from a restart and not from a load still under way.
    classes->loadingRecord.counters[1] = 1;
    player.Update(0.3f);
    classes->loadingRecord.counters[1] = 0;
    EXPECT_FLOAT_EQ(player.GetLeaveLoopTimer(), 0.0f) << "a pending load restarts the wait";
    rtcPendingTerrainWork = 1;
    player.Update(0.3f);
    rtcPendingTerrainWork = 0;
    EXPECT_FLOAT_EQ(player.GetLeaveLoopTimer(), 0.0f) << "so does pending terrain generation";
    // The timer restarts from 0 here: 0.3 s is short of the half second, and the next step makes
    // 0.6 s and ends the wait. The player then stands at 5.01 s, 0.01 past the loop-back event at
    // 5.0, so that event cannot send it back.
    player.Update(0.3f);
    EXPECT_TRUE(player.IsLeaveLoopPending());
    player.Update(0.3f);
    EXPECT_FALSE(player.IsLeaveLoopPending());
    EXPECT_NEAR(player.GetTime(), 5.01f, 1e-4f);
    EXPECT_EQ(GetDynamicsSwitches().paused, 0);
    EXPECT_EQ(module->stateWord & ScriptManager_G::kLeavingRtcLoop, 0u);
}

/// A cut-scene with the skip input: the game's cut-scene template with its two skip actions.
class RtcSkipInputTest : public RtcScriptFixture {
protected:
    // Templates are added until the index kRtcInputTemplate exists, since the next line reaches
    // into that slot. The level record must carry the skipable flag, which the agent gets in
    // PlayWithRecord before Play.
    RtcSkipInputTest()
    {
        for (int32_t i = 0; i <= ScriptManager_G::kRtcInputTemplate; ++i)
            input.templates.Add();
        input.templates[ScriptManager_G::kRtcInputTemplate].actions.resize(2);
        record.flags = RtcScriptAgent_G::kRecordSkipable;
        AddEvent(0.0f, 153, 20000);
        game->AddPlayer(1, NameKeyOf("Player_G"), 0);
    }

    RtcScriptAgent_G& PlayWithRecord()
    {
        RtcScriptAgent_G& agent = NewAgent();
        agent.SetLevelRecord(&record);
        agent.Play(0);
        return agent;
    }

    // Holds the second skip action down for exactly one update. The agent must have been played
    // first, because the input row is used as an index and has to be 0 or more.
    void PressSkip(RtcScripted_G& player, float dt)
    {
        input.activeContexts[player.GetInputRow()].actions[1].pressed = 1;
        player.Update(dt);
        input.activeContexts[player.GetInputRow()].actions[1].pressed = 0;
    }

    InputPlatForm_Z input;
    // Declared after the input object, so it is destroyed before the object it points to.
    ScopedSlot<InputPlatForm_Z> inputSlot{gData.inputManager, &input};
    LevelRtcEntry record;
};

// The first press comes at 0.1 s, inside the first quarter second. The second comes after 0.1 +
// 9.0 + 0.1 = 9.2 s of a 10 s cut-scene, inside its last second. RunScripts would deliver a skip
// message if one had been posted.
TEST_F(RtcSkipInputTest, SkipsAreIgnoredInTheFirstQuarterSecondAndTheLastSecond)
{
    RtcScriptAgent_G& agent = PlayWithRecord();
    RtcScripted_G& player = *agent.Scripted();
    ASSERT_GE(player.GetInputRow(), 0);
    PressSkip(player, 0.1f);
    EXPECT_TRUE(!player.IsSkipPressed()) << "too early";
    player.Update(9.0f);
    PressSkip(player, 0.1f);
    EXPECT_FALSE(player.IsSkipPressed()) << "in the last second";
    RunScripts(0.01f);
    EXPECT_FALSE(agent.IsEnded());
}

TEST_F(RtcSkipInputTest, ASkipEndsTheCutSceneOrJumpsToJustBeforeItsEnd)
{
    RtcScriptAgent_G& agent = PlayWithRecord();
    RtcScripted_G& player = *agent.Scripted();
    player.Update(1.0f);
    PressSkip(player, 0.1f);
    EXPECT_TRUE(player.IsSkipPressed());
    RunScripts(0.01f);
    EXPECT_TRUE(agent.IsEnded()) << "message 117";

    // Agents are handed the address of this shared record, so the flag is set before the second
    // one plays.
    record.flags |= RtcScriptAgent_G::kRecordSkipBeforeEnd;
    RtcScriptAgent_G& other = PlayWithRecord();
    RtcScripted_G& seeker = *other.Scripted();
    seeker.Update(1.0f);
    PressSkip(seeker, 0.1f);
    // The jump lands at 9.01 s, just inside the last second, where presses are ignored, and the
    // cut-scene plays out from there.
    EXPECT_NEAR(seeker.GetTime(), 10.0f - 0.99f, 1e-4f);
    RunScripts(0.01f);
    EXPECT_FALSE(other.IsEnded());
}

} // namespace

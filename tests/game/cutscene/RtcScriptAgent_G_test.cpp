/*
 * Drives a cut-scene agent through whole scripts of timed events and checks the action list, the
 * HUD state and the console lines that result. Play turns the events at time zero into a list of
 * actions; instant ones run through at once, while fades, waits and walks hold the list until a
 * message or elapsed time moves it on. Messages are delivered by RunScripts, whereas
 * Scripted()->Update advances the player that fires later events and watches the walkers. Tests
 * therefore call the two in that order when an arrival has to reach the agent.
 */
#include "game/cutscene/RtcScriptAgent_G.h"

#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/DynamicsSwitches.h"
#include "game/career/LevelData_G.h"
#include "game/level/MissionManager_G.h"
#include "game/level/ModuleClasses.h"
#include "game/level/ModuleManagers.h"
#include "game/cutscene/RtcScripted_G.h"
#include "game/player/CommandStatesMachine_G.h"
#include "game/player/CreaturesMove_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "tests/support/RtcScriptFixture.h"

#include <string>
#include <vector>

namespace {

using RtcScriptAgentTest = RtcScriptFixture;

// None of the actions made from these events has to wait, so Play runs the list to its end code
// before it returns. That is why the test sees an empty list and an ended agent without a single
// frame.
TEST_F(RtcScriptAgentTest, InstantActionsRunThroughInOneCallAndEndOfRtcStopsTheAgentOnce)
{
    AddEvent(0.0f, 134, 1);                    // STRIP ON: kind 13
    AddEvent(0.0f, 164, 0, 0.5f);              // CHANGESMOOTHANIM: kind 22
    AddEvent(0.0f, 167);                       // UNHIDEALLCREATURES: kind 24
    AddEvent(0.0f, RtcScriptAgent_G::kEndCode);
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    EXPECT_EQ(Kinds(agent), std::vector<int32_t>{}) << "the end clears the list";
    EXPECT_TRUE(agent.IsEnded());
    EXPECT_FALSE(agent.IsPlaying());
    EXPECT_FALSE(agent.Scripted()->IsActive());
    EXPECT_EQ(front->stripState, BaseInGameDatas_G::kStripsShown);
    EXPECT_FLOAT_EQ(agent.GetAnimationBlend(), 0.5f);
    EXPECT_EQ(RtcTestLines(), std::vector<std::string>{"PrintFreeMem"});

    // A second stop finds the end done: no second run of its steps.
    front->stripState = BaseInGameDatas_G::kStripsHidden;
    // The line count staying at 1 shows that the repeated stop prints nothing more.
    agent.Stop();
    EXPECT_EQ(agent.GetLoopCounter(), -1);
    EXPECT_EQ(RtcTestLines().size(), 1u);
}

// One fade event becomes two actions, 26 to black and 27 back from black, so three events give
// four actions. The agent names itself as the fade's target and kMsgResume as its key, which is
// how the end of a fade comes back as the message that advances the list.
TEST_F(RtcScriptAgentTest, FadesWaitsAndTheEndFollowEachOtherThroughMessage116)
{
    AddEvent(0.0f, 152, 4);        // FADE_B: 26 then 27
    AddEvent(0.0f, 153, 1500);     // WAIT_B 1.5 s
    AddEvent(0.0f, RtcScriptAgent_G::kEndCode);
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    EXPECT_EQ(Kinds(agent), (std::vector<int32_t>{26, 27, 30, 37}));
    EXPECT_EQ(agent.GetCurrentAction(), 0);
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingToBlack);
    EXPECT_EQ(front->fadeTarget, agent.GetHandle());
    EXPECT_EQ(front->fadeKey, RtcScriptAgent_G::kMsgResume);

    // Ending the fade does not move the list by itself: the message is handled in the RunScripts
    // call that follows.
    front->KillFade();
    RunScripts(0.01f);
    EXPECT_EQ(agent.GetCurrentAction(), 1);
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingFromBlack);
    front->KillFade();
    RunScripts(0.01f);
    EXPECT_EQ(agent.GetCurrentAction(), 2) << "waiting 1.5 s";
    // The event's 1500 is in milliseconds. About 1.0 s has passed after this call, short of 1.5;
    // the next 0.6 s brings it to about 1.6, and the end action runs in that same call.
    RunScripts(1.0f);
    EXPECT_FALSE(agent.IsEnded());
    RunScripts(0.6f);
    EXPECT_TRUE(agent.IsEnded());
}

// The event time decides the path: at 0 the command joins the list, at 0.002 it is carried out
// directly when the player passes it. The 5 s wait keeps the list busy, so the strips can appear
// here just by the direct path, and the list must still hold the wait alone.
TEST_F(RtcScriptAgentTest, ACommandAtTimeZeroIsQueuedAndTheSameOneLaterRunsAtOnce)
{
    AddEvent(0.0f, 153, 5000);
    AddEvent(0.002f, 134, 1);
    AddEvent(0.002f, 147);         // CLEARTEXT after the start: ignored
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    EXPECT_EQ(Kinds(agent), std::vector<int32_t>{30});
    agent.Scripted()->Update(0.1f);
    EXPECT_EQ(front->stripState, BaseInGameDatas_G::kStripsShown);
    EXPECT_EQ(Kinds(agent), std::vector<int32_t>{30});
}

// Code 130 stores a named object in a numbered slot and adds no action, so five events give three
// actions. Code 145 packs two numbers into its value: the low half, 1, is the slot holding the
// mark, and the high half, 50, is the speed, giving 0.5.
TEST_F(RtcScriptAgentTest, AWalkerReportsItsArrivalAndTheListGoesOn)
{
    AddObject("MARK", {4.0f, 0.0f, 2.0f});
    AddEvent(0.0f, 130, 1, 0.0f, NameKeyOf("MARK"));
    AddEvent(0.0f, 145, (50u << 16) | 1u, 0.0f, NameKeyOf("Creatures_G"));
    AddEvent(0.0f, 130, 2, 0.0f, NameKeyOf("Creatures_G"));
    AddEvent(0.0f, 161, 2);                    // WAITGOTO_B on slot 2
    AddEvent(0.0f, 153, 100);
    // The creature must exist before Play, because its walk commands are handed out during that
    // call.
    CreaturesMove_G& walker = NewCreature();
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    ASSERT_EQ(Kinds(agent), (std::vector<int32_t>{15, 36, 30}));
    EXPECT_FLOAT_EQ(agent.Actions()[0].f, 0.5f) << "speed in hundredths";
    ASSERT_EQ(walker.commands.GetCount(), 2u) << "the walk, then the arrival marker";
    EXPECT_EQ(walker.GetCurrentCommandKind(), CommandStatesMachine_G::kGotoAbsPos);
    EXPECT_FLOAT_EQ(walker.commands[0].position.x, 4.0f) << "the mark's position";
    EXPECT_FLOAT_EQ(walker.commands[0].position.z, 2.0f);
    EXPECT_FLOAT_EQ(walker.commands[0].speed, 0.5f);
    EXPECT_EQ(agent.GetCurrentAction(), 1) << "WAITGOTO_B waits";
    ASSERT_EQ(agent.Scripted()->Walkers().size(), 2u);

    ControlRecord controls;
    walker.RunCommand(0.01f, controls);
    EXPECT_GT(controls.directionA.x, 0.0f) << "steered toward the mark";
    // A full round of player update and message delivery while the creature is still on its way
    // shows that the wait does not end by time alone.
    agent.Scripted()->Update(0.01f);
    RunScripts(0.01f);
    EXPECT_EQ(agent.GetCurrentAction(), 1) << "still walking";

    // The offsets to the mark are 0.2 and 0.1, a distance of about 0.22, which counts as arrived
    // although the position is not exact.
    walker.PlaceAt(Vec3f(3.8f, 0.0f, 2.1f), Quat());
    walker.RunCommand(0.01f, controls);
    EXPECT_EQ(walker.GetCurrentCommandKind(), CreaturesMove_G::kArrivedCommand) << "within the goto's radius";
    walker.RunCommand(0.01f, controls);
    EXPECT_EQ(controls.directionA.LengthSq(), 0.0f) << "the marker steers no more";
    agent.Scripted()->Update(0.01f);            // arrived: 121
    RunScripts(0.01f);
    EXPECT_EQ(agent.GetCurrentAction(), 2);
    EXPECT_GE(walker.modelShows, 1);
}

// The command at 1.5 s falls within the first two seconds, so the start is held back. The agent is
// already active but not playing: 0.3 s is short of the 0.4 s delay, and 0.3 + 0.2 = 0.5 s is past
// it.
TEST_F(RtcScriptAgentTest, DialogueInTheFirstTwoSecondsDelaysTheStartBy0_4Seconds)
{
    AddEvent(1.5f, RtcPlayer_Z::kCommandCode, 12);
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    EXPECT_TRUE(agent.IsActiveRtc());
    EXPECT_FALSE(agent.IsPlaying());
    RunScripts(0.3f);
    EXPECT_FALSE(agent.IsPlaying());
    RunScripts(0.2f);
    EXPECT_TRUE(agent.IsPlaying());

    cutscene->data.globalEvents.clear();
    RtcScriptAgent_G& silent = NewAgent();
    silent.Play(0);
    EXPECT_TRUE(silent.IsPlaying()) << "no dialogue: started in the Play frame";
}

// The name is used up even when the lookup fails: the buffer is emptied, the anchor stays null,
// and the start is not held back.
TEST_F(RtcScriptAgentTest, AFatherDummyNameMatchingNothingIsClearedWithoutAnAnchor)
{
    std::snprintf(module->rtcFatherDummy, sizeof(module->rtcFatherDummy), "NO_SUCH_DUMMY");
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    EXPECT_EQ(module->rtcFatherDummy[0], '\0');
    EXPECT_EQ(agent.GetAnchor().Get(), nullptr);
    EXPECT_TRUE(agent.IsPlaying());
}

// The list stands at a 3 s wait followed by a fade, yet one frame of 0.01 s after the skip message
// finishes both. The script has no end code, so the stop comes from the skip itself.
TEST_F(RtcScriptAgentTest, SkipRunsTheRestFastPutsWalkersOnTheirMarksAndStops)
{
    AddObject("MARK", {4.0f, 0.0f, 2.0f});
    AddEvent(0.0f, 130, 1, 0.0f, NameKeyOf("MARK"));
    AddEvent(0.0f, 145, (50u << 16) | 1u, 0.0f, NameKeyOf("Creatures_G"));
    AddEvent(0.0f, 153, 3000);
    AddEvent(0.0f, 152, 4);
    CreaturesMove_G& walker = NewCreature();
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    game->AddPlayer(1, NameKeyOf("Player_G"), 0);
    ASSERT_EQ(agent.GetCurrentAction(), 1);
    EXPECT_EQ(walker.GetCurrentCommandKind(), CommandStatesMachine_G::kGotoAbsPos) << "on its way";
    // Counted beforehand so that the placement made by the skip can be told from earlier ones.
    const int32_t placementsBefore = walker.placements;
    agent.PostMsg(RtcScriptAgent_G::kMsgSkip, Handle_Z(), RtcScriptAgent_G::kNoValue);
    RunScripts(0.01f);
    EXPECT_TRUE(agent.IsEnded());
    EXPECT_TRUE(agent.IsFast());
    EXPECT_GT(walker.placements, placementsBefore) << "put on its mark";
    EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kNoFade) << "fast fades end at once";
}

// The sign of the float in code 163 switches the effect: 1 prints the on line, -1 the off line,
// and the unknown effect 9 between them prints nothing. The closing 5 s wait keeps the cut-scene
// running while commands are passed in by hand.
TEST_F(RtcScriptAgentTest, CommandsReachTheirServicesAndMissionCommandsWaitOutSeeks)
{
    AddEvent(0.0f, 163, 3, 1.0f);      // STARTRTCFX GLOW 1
    AddEvent(0.0f, 163, 9, 1.0f);      // an unknown effect: nothing
    AddEvent(0.0f, 163, 3, -1.0f);     // STARTRTCFX GLOW -1
    AddEvent(0.0f, 153, 5000);
    game->AddPlayer(1, NameKeyOf("Player_G"), 0);
    RtcScriptAgent_G& agent = NewAgent();
    agent.Play(0);
    EXPECT_EQ(RtcTestLines(), (std::vector<std::string>{"PrintFreeMem", "ebe on", "ebe off"}));
    RtcTestLines().clear();
    auto* missions = module->GameManagerAs<MissionManager_G>(GameManagerSlot::Mission);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions->lastRtcStarted, NameKeyOf("SCRIPTED"));
    FiredEventRecord record;
    record.time = 1.0f;
    for (const int32_t code : {268, 269}) {
        record.code = code;
        agent.OnCommand(record, false);
    }
    EXPECT_EQ(RtcTestLines(), (std::vector<std::string>{"SetHudsVisibleState on", "SetHudsVisibleState off"}));

    const int32_t calls = missions->rtcHookCalls;
    record.code = 254;
    // The second argument marks a seek. The hook count must not change for it, while the same
    // record without it reaches the mission manager.
    agent.OnCommand(record, true);
    EXPECT_EQ(missions->rtcHookCalls, calls) << "a seek fires no mission command";
    agent.OnCommand(record, false);
    EXPECT_EQ(missions->lastRtcCommand, 254);
}

// Sizes are compared with the count taken beforehand, so agents already listed do not matter. The
// second unregister finds nothing to remove and must leave the list as it is.
TEST_F(RtcScriptAgentTest, TheAgentListHoldsEachAgentOnceAndAnswersTheQueries)
{
    const size_t before = RtcAgentList().size();
    RtcScriptAgent_G& agent = NewAgent();
    EXPECT_EQ(RtcAgentList().size(), before + 1);
    EXPECT_EQ(std::count(RtcAgentList().begin(), RtcAgentList().end(), &agent), 1);
    EXPECT_EQ(FindRtcAgentOfObject(NameKeyOf("SCRIPTED")), &agent);
    EXPECT_FALSE(IsAnyRtcPlaying());
    AddEvent(0.0f, 153, 1000);
    agent.Play(0);
    EXPECT_TRUE(IsAnyRtcPlaying());
    EXPECT_TRUE(IsAnyRtcStarted());
    EXPECT_FALSE(IsRtcEndAhead());
    UnregisterRtcAgent(&agent);
    UnregisterRtcAgent(&agent);
    EXPECT_EQ(RtcAgentList().size(), before);
}

TEST_F(RtcScriptAgentTest, TheEndHandsPlayersBackOnlyWhenEveryListedAgentFreezesThem)
{
    // An agent without a level record counts as not freezing: the players stay as they are.
    LevelRtcEntry freezing;
    freezing.flags = RtcScriptAgent_G::kRecordFreezes;
    RtcScriptAgent_G& other = NewAgent();
    RtcScriptAgent_G& agent = NewAgent();
    agent.SetLevelRecord(&freezing);
    game->AddPlayer(1, NameKeyOf("Player_G"), 0);
    auto* player = Get<Creatures_G>(game->GetPlayer(0));
    ASSERT_NE(player, nullptr);
    // Resumes are counted on the player's move object, so the player needs one before the
    // cut-scene starts.
    auto* move = Get<CreaturesMove_G>(classes->NewObjectAutoName("CreaturesMove_G"));
    player->SetMove(move->GetHandle());
    agent.Play(0);
    agent.Stop();
    EXPECT_EQ(move->resumes, 1) << "unfreezing hands the first player back once";
    other.SetLevelRecord(&freezing);
    agent.Play(0);
    agent.Stop();
    // The first round gave one resume, since the other agent had no record. With both records
    // freezing, this round adds two, one from unfreezing and one from the end: 1 + 2 = 3.
    EXPECT_EQ(move->resumes, 3) << "then the end hands it back too";
}

} // namespace

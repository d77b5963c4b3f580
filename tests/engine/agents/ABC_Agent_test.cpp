/*
 * Checks how agents start, run, stop and reset their behaviours, and how messages reach them. A
 * typical test posts a message, advances the script manager with scripts.Update and compares the
 * events that the agents logged. TakeEvents also empties the log, so each comparison covers what
 * happened since the previous one. Flags and instances are inspected directly where an event would
 * not show the difference. The last test runs without the fixture, because it needs a process
 * state with no script manager.
 */
#include "engine/agents/ABC_Agent.h"

#include "tests/engine/agents/TestAgents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

/// Overrides the listening behaviour of its base: the table entry stays the base's.
class LoudEcho : public EchoAgent {
public:
    // Answers one code itself and leaves the rest to the base, so starting, stopping and state
    // queries behave as in EchoAgent.
    int32_t OnListen(BehaviorCode code, BehaviorInstance* instance) override
    {
        if (code == BehaviorCode::StateAction0) {
            AgentEvents().push_back(label + ":loud");
            return 1;
        }
        return EchoAgent::OnListen(code, instance);
    }
    static void RegisterBehaviors()
    {
        // The base registers kListen first and the second call adds the same entry again. That
        // repetition is what the instance-count test relies on.
        EchoAgent::RegisterBehaviors();
        LoudEcho prototype;
        RegisterMsgReactions(prototype, kListen);
    }
};

class AgentBehaviorTest : public AgentFixture {
protected:
    // Looks the instance up on each call; the result is null while the timer has none.
    const BehaviorInstance* Alarm(const TimerAgent& timer) const { return timer.FindBehavior(TimerAgent::kAlarmEntry); }
};

// Follows one instance through its flags: active, then ran, then started, then back to active
// without started.
TEST_F(AgentBehaviorTest, BehaviourLifeFollowsCanStartRunAndOnEnd)
{
    TimerAgent& timer = Timer("T");
    ASSERT_NE(Alarm(timer), nullptr);
    EXPECT_EQ(Alarm(timer)->flags, BehaviorInstance::kActive);
    EXPECT_EQ(timer.FindBehavior(TimerAgent::kHelperEntry), nullptr);     // key 50 is not applied at creation

    timer.PostMsgNoSender(kTick, 0.0f);        // no arm: CanStart refuses
    scripts.Update(0.25f);
    EXPECT_TRUE(TakeEvents().empty());
    // kRan is set although CanStart refused: it records that the behaviour was run, not that it
    // started.
    EXPECT_EQ(Alarm(timer)->flags, BehaviorInstance::kActive | BehaviorInstance::kRan);

    // The value sent with kArm is the waiting time. It equals the next update step, so the alarm
    // is due exactly one update after the waiting begins.
    timer.PostMsgNoSender(kArm, 0.25f);
    scripts.Update(0.25f);
    EXPECT_EQ(TakeEvents(), (Events{"T:armed", "T:waiting"}));
    EXPECT_EQ(Alarm(timer)->flags & BehaviorInstance::kStarted, BehaviorInstance::kStarted);
    scripts.Update(0.25f);
    EXPECT_EQ(TakeEvents(), (Events{"T:alarm"}));
    // Finished: rearmed and still active, so another arm starts it again.
    EXPECT_EQ(Alarm(timer)->flags & (BehaviorInstance::kStarted | BehaviorInstance::kActive), BehaviorInstance::kActive);
    // A wait of one second outlasts the update, so the behaviour is still waiting when Reset ends
    // the test.
    timer.PostMsgNoSender(kArm, 1.0f);
    scripts.Update(0.25f);
    EXPECT_EQ(TakeEvents(), (Events{"T:armed", "T:waiting"}));
    timer.Reset();
}

TEST_F(AgentBehaviorTest, BehaviourStartedDuringARunRunsInThatRun)
{
    TimerAgent& timer = Timer("T");
    timer.startsHelper = true;
    timer.PostMsgNoSender(kArm, 1.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"T:armed", "T:waiting", "T:helper"}));
    // The helper sits at the head of the list, ahead of the alarm that started it. A single pass
    // from the head that had reached the alarm would miss it, so its event above shows that the
    // run also covers new instances.
    EXPECT_EQ(timer.GetBehaviors()->entry, TimerAgent::kHelperEntry);      // newest first
    timer.Reset();
}

TEST_F(AgentBehaviorTest, StartingTwiceChangesNothingAndRestartingBeginsWithCanStart)
{
    TimerAgent& timer = Timer("T");
    timer.PostMsgNoSender(kArm, 1.0f);
    scripts.Update(0.1f);
    TakeEvents();
    // Keeps the flags of a behaviour in mid-wait, so that the second start can be shown to leave
    // them untouched.
    const uint16_t started = Alarm(timer)->flags;
    ASSERT_NE(started & BehaviorInstance::kStarted, 0);

    timer.StartBehavior(TimerAgent::kAlarmEntry, -1);
    EXPECT_EQ(Alarm(timer)->flags, started);

    timer.StopBehavior(TimerAgent::kAlarmEntry);
    EXPECT_FALSE(Alarm(timer)->IsActive());
    timer.StartBehavior(TimerAgent::kAlarmEntry, -1);
    // Stop followed by start drops kStarted, whereas a start on its own above did not.
    EXPECT_EQ(Alarm(timer)->flags & (BehaviorInstance::kStarted | BehaviorInstance::kActive), BehaviorInstance::kActive);
    // The tick gives the agent a reason to run without arming it; any event here would mean that
    // the old wait had survived.
    timer.PostMsgNoSender(kTick, 0.0f);
    scripts.Update(0.1f);
    EXPECT_TRUE(TakeEvents().empty());         // waits for CanStart again, not in the old state
    timer.Reset();
}

TEST_F(AgentBehaviorTest, WaitKeyMustBeDeclaredToStart)
{
    TimerAgent& timer = Timer("T");
    // The key 99 is refused, yet the instance is created and merely stays inactive. The later
    // start with kHelperKey acts on that same instance.
    timer.StartBehavior(TimerAgent::kHelperEntry, 99);
    const BehaviorInstance* helper = timer.FindBehavior(TimerAgent::kHelperEntry);
    ASSERT_NE(helper, nullptr);
    EXPECT_FALSE(helper->IsActive());
    timer.StartBehavior(TimerAgent::kHelperEntry, kHelperKey);
    EXPECT_TRUE(helper->IsActive());
}

TEST_F(AgentBehaviorTest, EventKeysStartWhatTheTablesList)
{
    TimerAgent& timer = Timer("T");
    // A key that no table lists does not even create an instance, unlike the refused start in the
    // test above.
    timer.ApplyBehaviorSets(777);
    EXPECT_EQ(timer.FindBehavior(TimerAgent::kHelperEntry), nullptr);
    timer.ApplyBehaviorSets(kHelperKey);
    const BehaviorInstance* helper = timer.FindBehavior(TimerAgent::kHelperEntry);
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->IsActive());
    EXPECT_TRUE(helper->HasKey(kHelperKey));
}

TEST_F(AgentBehaviorTest, EntryAnswersTheCommonCodes)
{
    TimerAgent& timer = Timer("T");
    const BehaviorEntry alarm = TimerAgent::kAlarmEntry;
    BehaviorInstance* instance = timer.FindBehavior(alarm);

    struct Case {
        BehaviorCode code;
        BehaviorInstance* instance;
        int32_t answer;
    };
    // The cases run in order and share the timer's state: Stop turns the answer of IsActive from 1
    // to 0, and Start turns it back. A null instance still gets answers about this timer's alarm.
    const Case cases[] = {
        {BehaviorCode::IsActive, nullptr, 1},   {BehaviorCode::IsStarted, nullptr, 0},
        {BehaviorCode::GetState, nullptr, kBehaviorNoState}, {BehaviorCode::GetState, instance, 0},
        {BehaviorCode::Created, instance, kBehaviorUnhandled}, {BehaviorCode::StateAction0, instance, kBehaviorUnhandled},
        {BehaviorCode::Stop, nullptr, 1},       {BehaviorCode::IsActive, nullptr, 0},
        {BehaviorCode::Start, nullptr, 1},      {BehaviorCode::IsActive, instance, 1},
        {BehaviorCode::Rearm, nullptr, 1},      {BehaviorCode::IsStarted, instance, 0},
    };
    for (const Case& c : cases) {
        // Adds the code's number to a failure message, as all cases fail at the same line.
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(alarm(timer, c.code, c.instance), c.answer);
    }
    EXPECT_EQ(TimerAgent::kHelperEntry(timer, BehaviorCode::IsStarted, nullptr), 0);   // no instance yet
    // The finished state is set by hand on the alarm's instance, which is passed to the helper's
    // entry; Run then answers 1. The state goes back to 0 afterwards.
    instance->state = BehaviorInstance::kFinished;
    EXPECT_EQ(TimerAgent::kHelperEntry(timer, BehaviorCode::Run, instance), 1);
    instance->state = 0;
}

TEST_F(AgentBehaviorTest, StopFamiliesSelectByKeys)
{
    TimerAgent& timer = Timer("T");
    timer.ApplyBehaviorSets(kHelperKey);
    const BehaviorInstance* alarm = Alarm(timer);
    const BehaviorInstance* helper = timer.FindBehavior(TimerAgent::kHelperEntry);
    // Makes both behaviours active again, so that the next stop call has something to stop.
    const auto restart = [&] {
        timer.StartBehavior(TimerAgent::kAlarmEntry, -1);
        timer.StartBehavior(TimerAgent::kHelperEntry, -1);
    };
    DynArray_Z<int32_t, 32> keys;
    keys.Add(kHelperKey);

    // The alarm is listed under key 0 and the helper under kHelperKey, so each call can be seen to
    // pick one and spare the other.
    timer.StopBehaviorsOnKey(0);
    EXPECT_FALSE(alarm->IsActive());
    EXPECT_TRUE(helper->IsActive());
    restart();
    // The same key is both the reason to stop and the exemption, and the exemption wins.
    timer.StopBehaviorsOnKeyUnless(0, 0);
    EXPECT_TRUE(alarm->IsActive());
    timer.StopBehaviorsExcept(keys);
    EXPECT_FALSE(alarm->IsActive());
    EXPECT_TRUE(helper->IsActive());
    restart();
    timer.StopBehaviorsOnKeyUnlessAny(kHelperKey, keys);
    EXPECT_TRUE(helper->IsActive());
    timer.StopAllBehaviors();
    EXPECT_FALSE(alarm->IsActive());
    EXPECT_FALSE(helper->IsActive());
    restart();
    // With an empty list nothing is exempt, so the call stops both behaviours.
    keys.SetCount(0, false);
    timer.StopBehaviorsExcept(keys);
    EXPECT_FALSE(alarm->IsActive());
    EXPECT_FALSE(helper->IsActive());
}

TEST_F(AgentBehaviorTest, ResetKeepsTheInstancesOfKeepKeysAsTheyAre)
{
    TimerAgent& timer = Timer("T");
    timer.startsHelper = true;
    timer.PostMsgNoSender(kArm, 1.0f);
    scripts.Update(0.1f);
    TakeEvents();
    const uint16_t alarmFlags = Alarm(timer)->flags;
    timer.AddKeepKey(0);
    // Adding the key twice leaves one entry, so the single removal further down is enough.
    timer.AddKeepKey(0);
    EXPECT_EQ(timer.keepKeys.GetCount(), 1u);
    timer.SetFlags(AgentFlags::Busy);
    // Leaves a message pending, so that Reset has one to discard; FlushMessages then finds
    // nothing.
    timer.PostMsgNoSender(kTick, 0.0f);

    timer.Reset();
    EXPECT_EQ(Alarm(timer)->flags, alarmFlags);
    const BehaviorInstance* helper = timer.FindBehavior(TimerAgent::kHelperEntry);
    // The helper's key is not kept, so its flags are cleared while the alarm keeps its own in
    // mid-wait.
    EXPECT_EQ(helper->flags, 0);
    EXPECT_EQ(timer.GetFlags() & AgentFlags::Busy, 0u);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 0u);
    EXPECT_FALSE(timer.FlushMessages(false));

    timer.RemoveKeepKey(0);
    timer.Reset();
    // With the keep key gone, Reset brings the alarm back to the flags it has after creation.
    EXPECT_EQ(Alarm(timer)->flags, BehaviorInstance::kActive);
}

TEST_F(AgentBehaviorTest, OverriddenBehaviourReplacesTheBaseOneWithOneInstance)
{
    // Must come before the agent is made, since its instances are built from the registered table.
    LoudEcho::RegisterBehaviors();     // the base table now lists the behaviour twice
    classes->RegisterClass("EchoAgent", "LoudEcho", &Construct<LoudEcho>);
    LoudEcho& loud = Make<LoudEcho>("LoudEcho", "L");
    int instances = 0;
    for (const BehaviorInstance* instance = loud.GetBehaviors(); instance; instance = instance->next)
        ++instances;
    EXPECT_EQ(instances, 1);
    loud.PostMsgNoSender(kPing, 1.0f);
    scripts.Update(0.1f);
    // One event, and it is the override's: the base behaviour did not run beside it.
    EXPECT_EQ(TakeEvents(), (Events{"L:loud"}));
}

TEST_F(AgentBehaviorTest, OlderMessageOfAKeyIsRead)
{
    EchoAgent& echo = Echo("E");
    echo.PostMsgNoSender(kPing, 1.0f);
    echo.PostMsgNoSender(kPing, 2.0f);
    scripts.Update(0.1f);
    // Both messages have the same key, and the value 1 shows that the one posted first is read.
    EXPECT_EQ(TakeEvents(), (Events{"E:10=1"}));
    EXPECT_FALSE(echo.GetMsg(kPing));      // a message lives for one run only
}

TEST_F(AgentBehaviorTest, SendMsgCarriesTheSenderAndTheClock)
{
    EchoAgent& a = Echo("A");
    EchoAgent& b = Echo("B");
    // Moves the clock off zero, so the time check below can tell a stamped message from an unset
    // field.
    scripts.Update(0.5f);
    const AgentMessage* message = a.SendMsg(kPong, b, 3.0f);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetSender(), a.GetHandle());
    EXPECT_FLOAT_EQ(message->time, 0.5f);
    // Sending alone schedules the receiver; it handles the message in the next update.
    EXPECT_EQ(b.GetRunList(), RunList::Scheduled);
    scripts.Update(0.5f);
    EXPECT_EQ(b.GetMsgSender(), a.GetHandle());
    EXPECT_EQ(TakeEvents(), (Events{"B:11=3"}));
}

TEST(AgentWithoutManager, PostsNothing)
{
    // The calls below are meaningful only with no manager alive, so the test stops here if one is.
    ASSERT_EQ(ABC_ScriptManager::Instance(), nullptr);
    EchoAgent echo;
    EXPECT_EQ(echo.PostMsgNoSender(kPing, 1.0f), nullptr);
    echo.SendTimedMsg(kPing, 1.0f, 1.0f);
    echo.StartBehavior(EchoAgent::kListen, -1);
    // Starting a behaviour without a manager creates no instance.
    EXPECT_EQ(echo.GetBehaviors(), nullptr);
}

} // namespace

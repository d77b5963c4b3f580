/*
 * Drives the script manager through whole updates and compares what the test agents log, written
 * as label:message=parameter, with an exact event list. Posting a message schedules its target,
 * Update runs the scheduled agents and brings due timed messages into their queues, and TakeEvents
 * hands over and clears the log, so a check covers just the updates since the last one. A second
 * fixture feeds header text through an in-memory file layer and checks which names become message
 * symbols and which ids they get.
 */
#include "engine/agents/ABC_ScriptManager.h"

#include "engine/agents/CameraAgent_Z.h"
#include "tests/engine/agents/TestAgents.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Derives from the object base directly, so the class manager can create it while the script
// manager has to refuse it as an agent.
class PlainObject : public BaseObject_Z {
};

class ScriptSchedulerTest : public AgentFixture {
};

TEST_F(ScriptSchedulerTest, RunsScheduledAgentsInOrderPausedSetFirst)
{
    EchoAgent& a = Echo("A");
    EchoAgent& b = Echo("B");
    EchoAgent& c = Echo("C");
    EchoAgent& p = Echo("P", true);
    // Gets no message, so it must not show up in the events.
    Echo("idle");
    // The normal agents are scheduled as C, A, B. The second post to A moves it behind B, which
    // gives C, B, A, and A then reports both of its messages in one turn. P is posted to after C
    // and A but still runs first, because the paused set goes ahead of the normal one.
    c.PostMsgNoSender(kPing, 1.0f);
    a.PostMsgNoSender(kPing, 2.0f);
    p.PostMsgNoSender(kPing, 3.0f);
    b.PostMsgNoSender(kPing, 4.0f);
    a.PostMsgNoSender(kTick, 5.0f);    // posting schedules again: to the tail

    scripts.Update(0.25f);
    EXPECT_EQ(TakeEvents(), (Events{"P:10=3", "C:10=1", "B:10=4", "A:10=2", "A:12=5"}));
    for (const EchoAgent* agent : {&a, &b, &c, &p})
        EXPECT_EQ(agent->GetRunList(), RunList::Waiting);

    // The queues were emptied by the first pass, so this one logs nothing but still counts: two
    // updates of 0.25 put the clock at 0.5.
    scripts.Update(0.25f);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(scripts.GetFrameCounter(), 2u);
    EXPECT_FLOAT_EQ(scripts.GetClock(), 0.5f);
}

TEST_F(ScriptSchedulerTest, MessageToALaterAgentIsReadInTheSamePassAndToAnEarlierOneInTheNext)
{
    EchoAgent& a = Echo("A");
    EchoAgent& b = Echo("B");
    // An echo agent answers a ping by posting a pong with the same parameter to its partner. A
    // runs first, so its pong reaches B before B's turn and B logs 2 and 1 in this pass. B's pong
    // comes after A's turn and has to wait.
    a.partner = b.GetHandle();
    b.partner = a.GetHandle();
    a.PostMsgNoSender(kPing, 1.0f);
    b.PostMsgNoSender(kPing, 2.0f);

    scripts.Update(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"A:10=1", "B:10=2", "B:11=1"}));
    // The pong put A back on the scheduled list after it had already run.
    EXPECT_EQ(a.GetRunList(), RunList::Scheduled);
    scripts.Update(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"A:11=2"}));
}

TEST_F(ScriptSchedulerTest, AgentThatPostsToItselfRunsAgainInTheNextUpdate)
{
    EchoAgent& a = Echo("A");
    // A tick of 1 makes the agent post itself a tick of 2, and that one ends the chain. The second
    // tick must not be read in the pass that posted it, or an agent that keeps posting to itself
    // would never let the update end.
    a.PostMsgNoSender(kTick, 1.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"A:12=1"}));
    scripts.Update(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"A:12=2"}));
    scripts.Update(0.1f);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ScriptSchedulerTest, TimedMessageArrivesInTheUpdateWhoseStepsReachItsDelay)
{
    TimerAgent& timer = Timer("T");
    EchoAgent& echo = Echo("E");
    timer.PostMsgNoSender(kArm, 0.5f);
    // Posted before any update, so all four steps count: 4 times 0.25 reaches the delay of 1.0.
    // Quarter steps are exact in binary floating point, so the sums meet the delays without
    // rounding.
    echo.SendTimedMsg(kPing, 1.0f, 7.0f);

    scripts.Update(0.25f);      // the posting update's step does not count: the timer is armed
    EXPECT_EQ(TakeEvents(), (Events{"T:armed", "T:waiting"}));
    scripts.Update(0.25f);
    EXPECT_TRUE(TakeEvents().empty());
    scripts.Update(0.25f);      // 0.5 reached for the alarm
    EXPECT_EQ(TakeEvents(), (Events{"T:alarm"}));
    scripts.Update(0.25f);      // 1.0 for the ping posted before the first update
    EXPECT_EQ(TakeEvents(), (Events{"E:10=7"}));
    EXPECT_EQ(scripts.GetTimedMsgCount(), 0u);
}

TEST_F(ScriptSchedulerTest, TimedMessageWithNoDelayArrivesAtTheNextUpdateEvenWithoutStep)
{
    EchoAgent& echo = Echo("E");
    echo.SendTimedMsg(kPing, 0.0f, 1.0f);
    // The step adds nothing, so a delay of 0 must count as due by itself and not wait for time to
    // pass.
    scripts.Update(0.0f);
    EXPECT_EQ(TakeEvents(), (Events{"E:10=1"}));
}

TEST_F(ScriptSchedulerTest, TimedMessagesDueTogetherReachTheQueueNewestFirst)
{
    EchoAgent& echo = Echo("E");
    echo.SendTimedMsg(kPing, 0.5f, 1.0f);
    echo.SendTimedMsg(kPing, 0.25f, 2.0f);
    // One step of 0.5 makes both delays due, although they differ. The ping posted last gets to
    // the queue first, and it is the one that the agent logs.
    scripts.Update(0.5f);
    EXPECT_EQ(TakeEvents(), (Events{"E:10=2"}));
}

TEST_F(ScriptSchedulerTest, PauseRunsOnlyThePausedSetAndHoldsTheOthersClockAndTimers)
{
    EchoAgent& normal = Echo("N");
    EchoAgent& paused = Echo("P", true);
    normal.SendTimedMsg(kTick, 0.25f, 3.0f);
    paused.SendTimedMsg(kTick, 0.25f, 4.0f);
    normal.PostMsgNoSender(kPing, 1.0f);
    paused.PostMsgNoSender(kPing, 2.0f);
    // With the pause on, the 0.25 step serves P alone: its timer runs out and it logs both
    // messages. N stays scheduled with its ping unread, and the clock stays at 0.
    scripts.Pause();

    scripts.Update(0.25f);
    EXPECT_EQ(TakeEvents(), (Events{"P:10=2", "P:12=4"}));
    EXPECT_EQ(normal.GetRunList(), RunList::Scheduled);
    EXPECT_FLOAT_EQ(scripts.GetClock(), 0.0f);
    // The one left is N's tick, whose delay has not moved.
    EXPECT_EQ(scripts.GetTimedMsgCount(), 1u);

    scripts.Unpause();
    scripts.Update(0.0f);       // the held timer kept its whole delay
    EXPECT_EQ(TakeEvents(), (Events{"N:10=1"}));
    scripts.Update(0.25f);
    EXPECT_EQ(TakeEvents(), (Events{"N:12=3"}));
    EXPECT_FLOAT_EQ(scripts.GetClock(), 0.25f);
    EXPECT_FLOAT_EQ(scripts.GetLastStep(), 0.25f);
}

TEST_F(ScriptSchedulerTest, MessagesAreStampedWithTheUnpausedClock)
{
    EchoAgent& echo = Echo("E");
    scripts.Update(0.5f);
    scripts.Pause();
    scripts.Update(0.5f);
    // The clock stands at 0.5 here, not 1.0, because the second step was made during the pause.
    const AgentMessage* message = echo.PostMsgNoSender(kPing, 0.0f);
    ASSERT_NE(message, nullptr);
    EXPECT_FLOAT_EQ(message->time, 0.5f);
    EXPECT_EQ(message->GetSender(), Handle_Z());
    scripts.Unpause();
    // This update lets the agent consume the ping, so the message pointer must not be read after
    // it.
    scripts.Update(0.0f);
}

TEST_F(ScriptSchedulerTest, CameraAgentSleepsInWaitingAndWakesScheduled)
{
    Handle_Z handle;
    scripts.NewAgentByClassName("CameraAgent_Z", "CameraAgent", handle);
    auto* camera = classes.Get<CameraAgent_Z>(handle);
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetFlags() & CameraAgent_Z::kCameraFlag, 0u);

    camera->Sleep();
    EXPECT_EQ(camera->GetRunList(), RunList::Dormant);      // parking spares a dormant agent
    camera->WakeUp();
    EXPECT_EQ(camera->GetRunList(), RunList::Scheduled);
    scripts.Update(0.1f);
    EXPECT_EQ(camera->GetRunList(), RunList::Waiting);
    // WakeUp schedules the camera again and Sleep parks it in Waiting before any update runs. The
    // earlier Sleep met a dormant camera and left its list unchanged.
    camera->WakeUp();
    camera->Sleep();
    EXPECT_EQ(camera->GetRunList(), RunList::Waiting);

    EchoAgent& echo = Echo("E");     // a plain engine agent's sleep and wake-up leave it alone
    echo.WakeUp();
    echo.Sleep();
    EXPECT_EQ(echo.GetRunList(), RunList::Dormant);
}

TEST_F(ScriptSchedulerTest, TimedMessageWhoseTargetIsGoneIsDropped)
{
    EchoAgent& removed = Echo("R");
    EchoAgent& deleted = Echo("D");
    removed.SendTimedMsg(kPing, 0.5f, 1.0f);
    deleted.SendTimedMsg(kPing, 0.5f, 1.0f);
    classes->RegisterClass("BaseObject_Z", "PlainObject", &Construct<PlainObject>);
    const Handle_Z plain = classes->NewObject(NameKeyOf("PlainObject"), 0);
    ASSERT_NE(plain.Get(), nullptr);
    // A timed message may be addressed to an object that is no agent. It is counted like the
    // others until an update looks at it.
    scripts.PostTimedMsg(kPing, *plain.Get(), 0.5f, 1.0f);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 3u);

    scripts.RemoveAgent(removed.GetHandle());
    EXPECT_EQ(scripts.GetTimedMsgCount(), 2u);
    EXPECT_TRUE(classes->Delete(deleted.GetHandle(), false));
    EXPECT_EQ(scripts.GetTimedMsgCount(), 1u);

    scripts.Update(0.0f);       // no agent reads a message to a plain object: it goes at once
    EXPECT_EQ(scripts.GetTimedMsgCount(), 0u);
    // Dropped messages have to give their storage back to the pool, whichever of the three ways
    // they were dropped.
    EXPECT_EQ(scripts.MessagePool().GetUsedCount(), 0u);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(scripts.GetAgentCount(), 0);
    // RemoveAgent takes the agent out of the manager without destroying it, so this reference
    // still works. The reference to the deleted agent must not be used any more.
    EXPECT_EQ(removed.GetRunList(), RunList::Dormant);
}

TEST_F(ScriptSchedulerTest, AgentDeletedByAnEarlierAgentInThePassIsNotRun)
{
    EchoAgent& first = Echo("first");
    EchoAgent& second = Echo("second");
    EchoAgent& third = Echo("third");
    first.PostMsgNoSender(kPing, 1.0f);
    second.PostMsgNoSender(kPing, 2.0f);
    third.PostMsgNoSender(kPing, 3.0f);
    // The first agent's pong goes to a partner that is gone by then: nothing is posted.
    const Handle_Z victim = second.GetHandle();
    // The hook fires in the middle of the pass, so the manager has to cope with an agent vanishing
    // from the list it is working through and still reach the third one. It captures a handle,
    // which reads as null once the object is gone.
    first.onRun = [this, victim](EchoAgent&) { classes->Delete(victim, false); };
    scripts.Update(0.1f);
    EXPECT_EQ(TakeEvents(), (Events{"first:10=1", "third:10=3"}));
    EXPECT_EQ(victim.Get(), nullptr);
}

TEST_F(ScriptSchedulerTest, NewAgentRefusesWhatIsNoAgentClass)
{
    classes->RegisterClass("BaseObject_Z", "PlainObject", &Construct<PlainObject>);
    // Counted after the registration, so an object left behind by a refused call would show up in
    // the comparison at the end.
    const uint32_t live = classes.LiveCount();
    for (const char* name : {static_cast<const char*>(nullptr), "PlainObject", "Unknown_Z", "ABC_Agent"}) {
        SCOPED_TRACE(name ? name : "no class");
        // Starts out as a handle that is not null, so the check proves that a refused call
        // overwrites it.
        Handle_Z handle = Handle_Z::Make(5, 1);
        scripts.NewAgentByClassName(name, "named", handle);
        EXPECT_EQ(handle, Handle_Z());
    }
    Handle_Z handle = Handle_Z::Make(5, 1);
    scripts.NewAgent(0, nullptr, handle);
    EXPECT_EQ(handle, Handle_Z());
    EXPECT_EQ(classes.LiveCount(), live);
    EXPECT_FALSE(scripts.IsAgentClass(NameKeyOf("PlainObject")));
    EXPECT_TRUE(scripts.IsAgentClass(NameKeyOf("EchoAgent")));
}

TEST_F(ScriptSchedulerTest, NewAgentAppliesEventKeyZeroAndKeepsTheClassKey)
{
    Handle_Z handle;
    scripts.NewAgentByClassName("EchoAgent", "Echo1", handle);
    auto* echo = classes.Get<EchoAgent>(handle);
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->GetClassKey(), NameKeyOf("EchoAgent"));
    EXPECT_EQ(echo->GetNameKey(), NameKeyOf("Echo1"));
    EXPECT_EQ(echo->GetRunList(), RunList::Dormant);
    const BehaviorInstance* listen = echo->FindBehavior(EchoAgent::kListen);
    ASSERT_NE(listen, nullptr);
    // No update has run and the agent is still dormant, so the active flag can only have been set
    // while the agent was being created.
    EXPECT_EQ(listen->flags, BehaviorInstance::kActive);
    EXPECT_EQ(scripts.GetAgentCount(), 1);
}

TEST_F(ScriptSchedulerTest, ListAgentsGoesListByListPausedSetFirst)
{
    EchoAgent& waiting = Echo("W");
    EchoAgent& dormant = Echo("D");
    EchoAgent& pausedDormant = Echo("PD", true);
    EchoAgent& scheduled = Echo("S");
    EchoAgent& pausedWaiting = Echo("PW", true);
    waiting.PostMsgNoSender(kTick, 0.0f);
    pausedWaiting.PostMsgNoSender(kTick, 0.0f);
    scripts.Update(0.0f);
    // Scheduled after the update, so it is still on the scheduled list when the agents are listed.
    // The two agents posted to above have run by now and are in Waiting.
    scheduled.Schedule();

    DynArray_Z<Handle_Z, 32> agents;
    scripts.ListAgents(agents);
    // Dormant comes first, then waiting, then scheduled. Within the first two lists the paused
    // agent precedes the normal one, regardless of the order of creation.
    const Handle_Z expected[] = {pausedDormant.GetHandle(), dormant.GetHandle(), pausedWaiting.GetHandle(),
                                 waiting.GetHandle(), scheduled.GetHandle()};
    // Has to stop the test on a mismatch, since the loop below indexes the expected array with the
    // count of the listed agents.
    ASSERT_EQ(agents.GetCount(), std::size(expected));
    for (uint32_t i = 0; i < agents.GetCount(); ++i)
        EXPECT_EQ(agents[i], expected[i]) << i;
    TakeEvents();
}

TEST_F(ScriptSchedulerTest, CancelsTimedMessagesByTargetAndByKey)
{
    EchoAgent& a = Echo("A");
    EchoAgent& b = Echo("B");
    a.SendTimedMsg(kPing, 1.0f, 0.0f);
    a.SendTimedMsg(kTick, 1.0f, 0.0f);
    b.SendTimedMsg(kPing, 1.0f, 0.0f);
    b.SendTimedMsg(kTick, 1.0f, 0.0f);
    // Four messages are pending. Cancelling A's tick leaves three, cancelling pings for every
    // target leaves only B's tick, and key 0 stands for any message to B, which clears the last
    // one.
    scripts.CancelTimedMsgs(a, kTick);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 3u);
    scripts.CancelTimedMsgsByKey(kPing);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 1u);
    scripts.CancelTimedMsgs(b, 0);
    EXPECT_EQ(scripts.GetTimedMsgCount(), 0u);
}

TEST_F(ScriptSchedulerTest, UpdateGivesEmptyPoolBlocksBack)
{
    EchoAgent& echo = Echo("E");
    for (int i = 0; i < 300; ++i)
        echo.PostMsgNoSender(kPing, 0.0f);
    // 300 unread messages fill one block and part of a second, so a block holds at least 150 and
    // fewer than 300 of them. Once the update has read them all, no block may remain.
    EXPECT_EQ(scripts.MessagePool().GetBlockCount(), 2u);
    scripts.Update(0.0f);
    EXPECT_EQ(scripts.MessagePool().GetBlockCount(), 0u);
    TakeEvents();
}

TEST_F(ScriptSchedulerTest, CompanionIsKeptWhileItIsOfTheAskedClass)
{
    const Handle_Z first = scripts.EnsureCompanion(NameKeyOf("EchoAgent"));
    ASSERT_NE(classes.Get<EchoAgent>(first), nullptr);
    EXPECT_EQ(scripts.EnsureCompanion(NameKeyOf("EchoAgent")), first);
    const Handle_Z other = scripts.EnsureCompanion(NameKeyOf("TimerAgent"));
    EXPECT_NE(other, first);
    EXPECT_NE(classes.Get<TimerAgent>(other), nullptr);
    classes->Delete(other, false);
    // The companion was deleted, so a new one is made. Even if it took over the freed place, its
    // handle has to differ from the stale one.
    EXPECT_NE(scripts.EnsureCompanion(NameKeyOf("TimerAgent")), other);
}

struct SymbolCase {
    const char* name;
    int32_t id;         ///< -1: not a symbol
};

/// The committed header fixtures served through the engine's file layer from an in-memory back end.
class ScriptSymbolsTest : public ::testing::Test {
protected:
    static constexpr const char* kFolder = "/engine/Includes/";

    // Keeps the former back end so that TearDown can put it back. Otherwise the file layer would
    // go on pointing to a member of a destroyed fixture.
    void SetUp() override { previous = SetPlatformFile(&files); }
    void TearDown() override { SetPlatformFile(previous); }

    /// Serves the fixture folder's message header as the engine's one and loads the symbols.
    void LoadFixture(const char* folder)
    {
        // The fixture is read from disk with a standard stream, because the engine's file layer
        // sees only the in-memory files at this point.
        std::ifstream fixture(TestDataPath(std::string("agents/") + folder + "/ABC_Message_Engine.h"), std::ios::binary);
        ASSERT_TRUE(fixture);
        const std::string text{std::istreambuf_iterator<char>(fixture), std::istreambuf_iterator<char>()};
        files.AddTextFile(std::string(kFolder) + "ABC_Message_Engine.h", text);
        // Reading a header adds to the table and does not replace it, so earlier symbols have to
        // be cleared first.
        scripts.MessageSymbols().Clear();
        scripts.SetSymbolFolder(kFolder);
        scripts.LoadSymbols();
    }

    void ExpectSymbols(std::initializer_list<SymbolCase> cases, uint32_t count)
    {
        EXPECT_EQ(scripts.MessageSymbols().GetCount(), count);
        for (const SymbolCase& c : cases) {
            SCOPED_TRACE(c.name);
            const NameKey_Z key = NameKeyOf(c.name);
            // GetMsgId gives 0 for an unknown name, which is also the id of the first symbol. Only
            // the lookup in the table tells the two apart.
            EXPECT_EQ(scripts.MessageSymbols().Find(key) != nullptr, c.id >= 0);
            EXPECT_EQ(scripts.GetMsgId(key), c.id < 0 ? 0 : c.id);
            NameKey_Z found = 0;
            if (c.id >= 0) {
                EXPECT_TRUE(scripts.FindMsgName(c.id, found));
                EXPECT_EQ(found, key);
            }
        }
    }

    FakeFileSystem files;
    PlatformFile* previous = nullptr;
    TestClassManager classes;
    ABC_ScriptManager scripts;
};

TEST_F(ScriptSymbolsTest, CommentsTakeNoId)
{
    LoadFixture("symbols_comments");
    // Seven names take the ids 0 to 6 without a gap. A comment that used up an id would shift each
    // name behind it.
    ExpectSymbols({{"MSG_NONE", 0}, {"MSG_START", 1}, {"MSG_STOP", 2}, {"MSG_ENTER", 3}, {"MSG_LEAVE", 4},
                   {"MSG_HIDE", 5}, {"MSG_LAST", 6}, {"MSG_NOT_A_SYMBOL", -1}, {"MSG_OUTSIDE", -1}, {"enum", -1}},
                  7);
}

TEST_F(ScriptSymbolsTest, ValuesAfterEqualsTakeNoId)
{
    LoadFixture("symbols_values");
    // Ids follow the position in the list, not the value after the equals sign: MSG_TEN is the
    // third name and so gets 2. The values are looked up as names to show that they were not taken
    // for symbols.
    ExpectSymbols({{"MSG_NONE", 0}, {"MSG_ONE", 1}, {"MSG_TEN", 2}, {"MSG_ELEVEN", 3}, {"MSG_TWELVE", 4},
                   {"MSG_AFTER", 5}, {"0", -1}, {"10", -1}},
                  6);
}

TEST_F(ScriptSymbolsTest, RepeatedNameKeepsItsFirstIdAndShiftsNothing)
{
    LoadFixture("symbols_repeats");
    ExpectSymbols({{"MSG_A", 0}, {"MSG_B", 1}, {"MSG_C", 2}, {"MSG_D", 3}}, 4);
}

TEST_F(ScriptSymbolsTest, MissingHeaderLeavesTheTableAsItWas)
{
    HashTable_Z& table = scripts.MessageSymbols();
    // Puts one symbol in directly, so a load that emptied the table before it failed to find the
    // header would be noticed.
    ABC_ScriptManager::ReadSymbolHeader("enum { MSG_KEPT };", table);
    scripts.SetSymbolFolder("/nowhere/");
    scripts.LoadSymbols();
    EXPECT_EQ(table.GetCount(), 1u);
    EXPECT_NE(table.Find(NameKeyOf("MSG_KEPT")), nullptr);
    EXPECT_EQ(scripts.GetMsgId(NameKeyOf("MSG_UNKNOWN")), 0);
}

TEST(ScriptSymbols, HeaderWithoutBraceOrEndStopsSafely)
{
    HashTable_Z table;
    // The table is carried through all three calls, so the counts add up. With no opening brace
    // nothing is read and it stays at 0.
    ABC_ScriptManager::ReadSymbolHeader("MSG_A, MSG_B", table);
    EXPECT_EQ(table.GetCount(), 0u);
    // The unclosed comment swallows the rest of the text, so MSG_A is the only name added.
    ABC_ScriptManager::ReadSymbolHeader("{ MSG_A, /* open comment MSG_B", table);
    EXPECT_EQ(table.GetCount(), 1u);
    // The name is taken before its value is looked for, so it counts although the text ends at the
    // equals sign.
    ABC_ScriptManager::ReadSymbolHeader("{ MSG_X = ", table);
    EXPECT_EQ(table.GetCount(), 2u);
}

} // namespace

/*
 * Drives a throwable agent and its mover through messages, flags and direct calls, and checks what
 * each leaves behind. A test posts messages and then runs scripts.Update, which is when the agent
 * reacts; the logged events, the flags and the two links are then compared. The mover can pretend
 * to carry something, so a test decides between updates whether a drop finds it busy. The later
 * tests cover the default throw values, the mover that each agent class makes, and how waking and
 * sleeping pass from agent to mover.
 */
#include "engine/agents/Throwable_Z.h"

#include "engine/agents/LodAgent_Z.h"
#include "engine/agents/MovingAgent_Z.h"
#include "tests/engine/agents/AnimAgentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A thrown mover that still carries an object while its carried handle is set.
class CarryingThrow : public ObjectThrow_Z {
public:
    // Index 0 is steered by the test through carried; other indices answer with an empty handle.
    Handle_Z GetTargetHandle(int32_t index) override { return index == 0 ? carried : Handle_Z(); }
    Handle_Z carried;
};

/// Logs the start and the end of its throws.
class LoggingThrowable : public OwnBehaviorTable<LoggingThrowable, Throwable_Z> {
public:
    void OnThrowStart() override { events.push_back("start"); }
    void OnThrowEnd() override { events.push_back("end"); }
    std::vector<std::string> events;
};

class ThrowableTest : public AnimAgentFixture {
protected:
    // The base comes first because the classes below name parents that it has to have registered.
    // The behaviour table is filled before its class can be constructed.
    void SetUp() override
    {
        AnimAgentFixture::SetUp();
        classes->RegisterClass("ObjectMove_Z", "CarryingThrow", &Construct<CarryingThrow>);
        LoggingThrowable::RegisterBehaviors();
        classes->RegisterClass("Throwable_Z", "LoggingThrowable", &Construct<LoggingThrowable>);
    }
    void TearDown() override
    {
        // The base teardown still runs with the behaviour table registered; the table is released
        // after it.
        AnimAgentFixture::TearDown();
        LoggingThrowable::UnregisterBehaviors(scripts);
    }
    // Swaps the agent's mover for a CarryingThrow and sets both links, so a later HasLinks of
    // false is the work of the message or reset under test.
    LoggingThrowable& Thrown()
    {
        auto& agent = NewAgent<LoggingThrowable>("LoggingThrowable");
        agent.SetMove(classes->NewObjectAutoName("CarryingThrow"));
        agent.SetLinkA(Handle_Z::Make(21, 1));
        agent.SetLinkB(Handle_Z::Make(22, 1));
        return agent;
    }
    static bool HasLinks(const Throwable_Z& agent)
    {
        // True only when both getters succeed, so a false result shows that at least one link is
        // gone.
        Handle_Z a;
        Handle_Z b;
        return agent.GetLinkA(a) && agent.GetLinkB(b);
    }
};

TEST_F(ThrowableTest, StartAndEndInOneRunClearTheThrownFlag)
{
    auto& agent = Thrown();
    // Both messages are queued before the single update, so start and end are handled in that
    // order in one run, and the flag that the start sets must not outlive it.
    agent.PostMsg(Throwable_Z::kMsgThrowStart, Handle_Z(), 0.0f);
    agent.PostMsg(Throwable_Z::kMsgThrowEnd, Handle_Z(), 0.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(agent.events, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(agent.GetFlags() & MovingAgent_Z::kFlagThrown, 0u);
}

TEST_F(ThrowableTest, DropMessagesKeepTheLinksWhileTheMoverCarries)
{
    auto& agent = Thrown();
    agent.PostMsg(Throwable_Z::kMsgThrowStart, Handle_Z(), 0.0f);
    scripts.Update(0.1f);
    EXPECT_NE(agent.GetFlags() & MovingAgent_Z::kFlagThrown, 0u);

    auto& mover = *Get<CarryingThrow>(agent.GetMove());
    // The mover now reports the thrown agent as still carried, so drop A leaves both links. Once
    // carried is emptied, drop B makes HasLinks false.
    mover.carried = agent.GetHandle();
    agent.PostMsg(Throwable_Z::kMsgDropA, Handle_Z(), 0.0f);
    scripts.Update(0.1f);
    EXPECT_TRUE(HasLinks(agent));

    mover.carried = Handle_Z();
    agent.PostMsg(Throwable_Z::kMsgDropB, Handle_Z(), 0.0f);
    scripts.Update(0.1f);
    EXPECT_FALSE(HasLinks(agent));
}

TEST_F(ThrowableTest, ResetOfAThrownAgentClearsTheFlagAndLinksAndRearms)
{
    auto& agent = Thrown();
    agent.PostMsg(Throwable_Z::kMsgThrowStart, Handle_Z(), 0.0f);
    scripts.Update(0.1f);
    // Reset takes effect without an update. It logs no end, and the next start message is answered
    // again, which gives start, start.
    agent.Reset();
    EXPECT_EQ(agent.GetFlags() & MovingAgent_Z::kFlagThrown, 0u);
    EXPECT_FALSE(HasLinks(agent));
    agent.PostMsg(Throwable_Z::kMsgThrowStart, Handle_Z(), 0.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(agent.events, (std::vector<std::string>{"start", "start"}));
}

TEST_F(ThrowableTest, ThrowParametersHoldTheThrownValues)
{
    auto& agent = NewAgent<Throwable_Z>("Throwable_Z");
    EXPECT_NE(Get<ObjectThrow_Z>(agent.GetMove()), nullptr);
    const ThrowParams& p = agent.throwParams;
    // Pairs of word index and expected value; words 12 to 21 and 23 to 34 are not checked.
    const std::vector<std::pair<int, float>> words{{0, -9.8f}, {1, 0.0f}, {2, -1.0f}, {3, 0.0f}, {4, 12.0f},
                                                   {5, 12.0f}, {6, 0.0f}, {7, 0.0f}, {8, -1.0f}, {9, 0.0f},
                                                   {10, 1.1f}, {11, 2.0f}, {22, 1.0f}, {35, 0.0f}, {36, 0.0f}};
    for (const auto& [word, value] : words)
        EXPECT_FLOAT_EQ(p.words[word], value) << "word " << word;
    EXPECT_EQ(p.integerWord, -1);

    // A separate object, as InitCommon gives other values: word 1 is 0.8 here against 0.0 in the
    // agent, and word 4 is 5 against 12.
    ThrowParams common;
    common.InitCommon();
    EXPECT_FLOAT_EQ(common.words[1], 0.8f);
    EXPECT_FLOAT_EQ(common.words[4], 5.0f);
    EXPECT_FLOAT_EQ(common.words[6], -1.3962634f);
}

TEST_F(ThrowableTest, EachMovingClassMakesItsOwnMover)
{
    auto& moving = NewAgent<MovingAgent_Z>("MovingAgent_Z");
    // Get answers null for an object of another type, so one found and one null result together
    // pin the mover down: an ObjectMove_Z that is not an ObjectThrow_Z.
    auto* plain = Get<ObjectMove_Z>(moving.GetMove());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Get<ObjectThrow_Z>(moving.GetMove()), nullptr);
    EXPECT_EQ(plain->GetOwner(), moving.GetHandle());
    EXPECT_NE(moving.GetFlags() & MovingAgent_Z::kFlagHasMove, 0u);

    auto& lod = NewAgent<LodAgent_Z>("LodAgent_Z");
    EXPECT_NE(Get<LodMove_Z>(lod.GetMove()), nullptr);
    EXPECT_EQ(Get<VehiculeMove_Z>(lod.GetMove()), nullptr);
    EXPECT_FLOAT_EQ(lod.activationDistanceSq, -1.0f);
    // The mask keeps the low 16 bits, so flags above them do not affect this check.
    EXPECT_EQ(lod.GetFlags() & 0xFFFFu, 0x4490u);

    // The vehicle flag must be set before Init: make one by hand and initialise it.
    Handle_Z handle;
    scripts.NewAgentByClassName("LodAgent_Z", nullptr, handle);
    auto& vehicle = *Get<LodAgent_Z>(handle);
    vehicle.SetFlags(LodAgent_Z::kFlagVehicleMove);
    vehicle.Init();
    EXPECT_NE(Get<VehiculeMove_Z>(vehicle.GetMove()), nullptr);
}

TEST_F(ThrowableTest, MoveSleepsUnlessThrownOrKeptAwake)
{
    auto& agent = NewAgent<MovingAgent_Z>("MovingAgent_Z");
    agent.SetNode(FlagNode(true).GetHandle());
    auto& mover = *Get<ObjectMove_Z>(agent.GetMove());
    auto& player = *Get<RecordingAnimPlayer>(agent.GetPlayer());
    agent.WakeUp();
    EXPECT_TRUE(mover.IsActive());
    EXPECT_TRUE(player.IsActive());

    // Sleep on a thrown agent stops the player but leaves the mover running; with the flag
    // cleared, the same call stops the mover too.
    agent.SetFlags(MovingAgent_Z::kFlagThrown);
    agent.Sleep();
    EXPECT_TRUE(mover.IsActive());
    EXPECT_FALSE(player.IsActive());
    agent.ClearFlags(MovingAgent_Z::kFlagThrown);
    agent.Sleep();
    EXPECT_FALSE(mover.IsActive());

    // The mover is asleep here, so a WakeUp that ignored NoAutoWake would show up as an active
    // mover.
    agent.SetFlags(AgentFlags::NoAutoWake);
    agent.WakeUp();
    EXPECT_FALSE(mover.IsActive());
    agent.ClearFlags(AgentFlags::NoAutoWake);
    agent.WakeUp();
    EXPECT_TRUE(mover.IsActive());
    EXPECT_EQ(*mover.GetNodeHandle(), agent.GetNode());
}

} // namespace

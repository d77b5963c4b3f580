/*
 * Creates game agents through the class manager and checks which mover their flags give them and
 * how they react to the restart message. The fixture registers the engine, script and agent
 * classes, and Made creates an agent by class name. One test uses classes whose factories preset
 * the flags; the other swaps in a counting mover, posts messages and runs the script manager to
 * have them handled.
 */
#include "game/agents/BaseAgent_G.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/main/EngineClasses.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/physics/VehiculeMove_Z.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

namespace {

/// A game agent that counts its resets; its mover counts its re-initialisations.
class CountingAgent : public GameAgentClass<CountingAgent, BaseAgent_G> {
public:
    // The base reset still runs, so the agent behaves as usual and is merely counted.
    void Reset() override
    {
        BaseAgent_G::Reset();
        ++resets;
    }
    int32_t resets = 0;
};

class CountingLodMove : public LodMove_Z {
public:
    void Reinit() override
    {
        LodMove_Z::Reinit();
        ++reinits;
    }
    int32_t reinits = 0;
};

/// A game agent whose flags the test chooses before its Init (which the class manager runs).
template <uint32_t Set, uint32_t Cleared>
BaseObject_Z* MakeFlagged()
{
    // Clearing as well as setting makes the result independent of the flags the constructor
    // leaves. The flags have to be in place when the factory returns, as Init reads them during
    // NewObject.
    auto* agent = new BaseAgent_G();
    agent->SetFlags(Set);
    agent->ClearFlags(Cleared);
    return agent;
}

class GameAgentBaseTest : public ::testing::Test {
protected:
    GameAgentBaseTest()
    {
        RegisterEngineClasses(*classes);
        scripts.RegisterClasses();
        BaseAgent_G::RegisterBehaviors();
        CountingAgent::RegisterBehaviors();
        // BaseAgent_G is registered ahead of the classes that name it as their parent.
        classes->RegisterClass("LodAgent_Z", "BaseAgent_G", &Construct<BaseAgent_G>);
        classes->RegisterClass("BaseAgent_G", "CountingAgent", &Construct<CountingAgent>);
        classes->RegisterClass("BaseAgent_G", "LodBase", &MakeFlagged<0x10, 0x20>);
        classes->RegisterClass("BaseAgent_G", "VehicleBase", &MakeFlagged<0x30, 0>);
        classes->RegisterClass("BaseAgent_G", "StillBase", &MakeFlagged<0, 0x30>);
    }
    ~GameAgentBaseTest() override
    {
        // Agents go first, while their behaviours are still registered; the rest is undone in
        // reverse order of the constructor. This has to happen in the destructor body, because
        // scripts is declared last and so is destroyed before classes.
        classes.DeleteAll();
        CountingAgent::UnregisterBehaviors(scripts);
        BaseAgent_G::UnregisterBehaviors(scripts);
        scripts.UnregisterClasses();
    }

    template <class T = BaseAgent_G>
    T& Made(const char* className)
    {
        auto* agent = dynamic_cast<T*>(classes->NewObject(NameKeyOf(className), 0).Get());
        EXPECT_NE(agent, nullptr);
        return *agent;
    }

    TestClassManager classes;
    ABC_ScriptManager scripts;
};

TEST_F(GameAgentBaseTest, TheFlagsChooseTheMoverThatInitMakes)
{
    struct Case {
        const char* cls;
        const char* mover;
    };
    // Flags 0x10, 0x10 with 0x20, neither.
    const Case cases[] = {{"LodBase", "LodMove_Z"}, {"VehicleBase", "VehiculeMove_Z"}, {"StillBase", nullptr}};
    for (const Case& c : cases) {
        const BaseAgent_G& agent = Made(c.cls);
        const BaseObject_Z* mover = agent.GetMove().Get();
        if (c.mover == nullptr) {
            EXPECT_EQ(mover, nullptr);
            continue;
        }
        ASSERT_NE(mover, nullptr) << c.mover;
        // The equality works both ways: for VehicleBase the cast must succeed, for LodBase it must
        // fail.
        EXPECT_EQ(std::string(c.mover) == "VehiculeMove_Z", dynamic_cast<const VehiculeMove_Z*>(mover) != nullptr);
        EXPECT_EQ(dynamic_cast<const ObjectMove_Z*>(mover)->GetOwner(), agent.GetHandle());
        EXPECT_NE(agent.GetFlags() & MovingAgent_Z::kFlagHasMove, 0u);
    }
    const BaseAgent_G& plain = Made("BaseAgent_G");
    // Comparing with the mask itself asks for all its bits, where a test against zero would accept
    // a single one.
    EXPECT_EQ(plain.kindFlags & BaseAgent_G::kGameAgentKind, BaseAgent_G::kGameAgentKind) << "a game agent";
    EXPECT_FALSE(plain.IsSpecialState());
}

TEST_F(GameAgentBaseTest, MessageOneHundredFifteenResetsTheAgentAndReinitialisesItsMover)
{
    classes->RegisterClass("LodMove_Z", "CountingLodMove", &Construct<CountingLodMove>);
    CountingAgent& agent = Made<CountingAgent>("CountingAgent");
    auto* mover = dynamic_cast<CountingLodMove*>(classes->NewObjectAutoName("CountingLodMove").Get());
    ASSERT_NE(mover, nullptr);
    // The counting mover takes the place of whatever Init made, so the restart has to reach it
    // through the agent's move handle.
    agent.SetMove(mover->GetHandle());
    // Without this behaviour nothing would answer the message, so the test stops here if it is not
    // attached.
    ASSERT_NE(agent.FindBehavior(BaseAgent_G::kRestartBehavior), nullptr);

    agent.PostMsgNoSender(114, 0.0f);
    scripts.Update(0.1f);
    EXPECT_EQ(agent.resets, 0) << "other messages leave it waiting";
    for (int round = 1; round <= 2; ++round) {
        agent.PostMsgNoSender(BaseAgent_G::kMsgRestart, 0.0f);
        scripts.Update(0.1f);
        // The counters are never cleared, so each round must add exactly one: 1 after the first
        // message, 2 after the second. That also requires that creating the agent and calling
        // SetMove add nothing.
        EXPECT_EQ(agent.resets, round);
        EXPECT_EQ(mover->reinits, round) << "and it waits again after a restart";
    }
}

} // namespace

/*
 * Times the script manager on a frame in which n agents are posted one message apiece and then
 * updated. A class manager local to the bench takes the gData slot, the script classes and the
 * agent class are registered with it, and the agents are created by class name. The timed loop
 * posts and updates. Afterwards the first agent's count is compared with the iterations, which
 * fails on a lost ping as well as on one read twice.
 */
#include "engine/agents/ABC_ScriptManager.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "tests/support/OwnTableAgent.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int32_t kPing = 10;

/// Counts the pings it reads: one behaviour started at creation that tests for the message.
class PingAgent : public OwnTableAgent<PingAgent> {
public:
    static int32_t Count(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
    {
        return static_cast<PingAgent&>(self).OnCount(code, instance);
    }
    static constexpr BehaviorEntry kCount{&Count};

    int32_t OnCount(BehaviorCode code, BehaviorInstance* instance)
    {
        // The counting sits in the action and not in the test, so asking the test again adds
        // nothing to pings.
        switch (code) {
        case BehaviorCode::DeclareKeys:
            DeclareKey(*instance, 0, 1);
            return 1;
        case BehaviorCode::StateTest0:
            return GetMsg(kPing) ? 1 : 0;
        case BehaviorCode::StateAction0:
            ++pings;
            return 1;
        default:
            return AnswerCommonCode(kCount, code, instance);
        }
    }

    static void RegisterBehaviors()
    {
        Agent_Z::RegisterBehaviors();
        PingAgent prototype;
        RegisterMsgReactions(prototype, kCount);
    }

    int64_t pings = 0;
};

// One frame of a scene of n agents, each of which gets one message and runs once.
void BM_AgentsOneMessagePerFrame(benchmark::State& state)
{
    ClassManager_Z classes;
    classes.Init();
    // Kept so that the slot gets its former value back once the inner block has destroyed the
    // script manager.
    ClassManager_Z* previous = gData.classManager;
    gData.classManager = &classes;
    {
        ABC_ScriptManager scripts;
        scripts.RegisterClasses();
        PingAgent::RegisterBehaviors();
        classes.RegisterClass("Agent_Z", "PingAgent", &Construct<PingAgent>);

        std::vector<PingAgent*> agents;
        for (int64_t i = 0; i < state.range(0); ++i) {
            Handle_Z handle;
            scripts.NewAgentByClassName("PingAgent", nullptr, handle);
            agents.push_back(static_cast<PingAgent*>(handle.Get()));
        }
        for (auto _ : state) {
            for (PingAgent* agent : agents)
                agent->PostMsgNoSender(kPing, 1.0f);
            scripts.Update(1.0f / 60.0f);
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
        // empty() is asked first because front() is undefined on an empty vector, so an argument
        // of 0 ends in the error and not in a bad read.
        if (agents.empty() || agents.front()->pings != static_cast<int64_t>(state.iterations()))
            state.SkipWithError("an agent missed its message");

        classes.CheckHandles();
        scripts.UnregisterClasses();
        PingAgent::UnregisterBehaviors(scripts);
    }
    gData.classManager = previous;
}
BENCHMARK(BM_AgentsOneMessagePerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

#pragma once

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/Agent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "tests/support/OwnTableAgent.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Message keys of the test agents.
constexpr int32_t kPing = 10;
constexpr int32_t kPong = 11;
constexpr int32_t kTick = 12;
constexpr int32_t kArm = 20;
constexpr int32_t kAlarm = 21;
constexpr int32_t kHelperKey = 50;

/// What the test agents saw, in order: "<label>:<what>".
inline std::vector<std::string>& AgentEvents()
{
    static std::vector<std::string> events;
    return events;
}

/// Reads ping, pong and tick on every run (one listening behaviour started by key 0) and logs
/// them; answers ping with pong to its partner, and a tick with value 1 with a tick to itself.
class EchoAgent : public OwnTableAgent<EchoAgent> {
public:
    static int32_t Listen(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
    {
        return static_cast<EchoAgent&>(self).OnListen(code, instance);
    }
    static constexpr BehaviorEntry kListen{&Listen};

    virtual int32_t OnListen(BehaviorCode code, BehaviorInstance* instance)
    {
        switch (code) {
        case BehaviorCode::DeclareKeys:
            DeclareKey(*instance, 0, 1);
            return 1;
        case BehaviorCode::StateTest0:
            return GetMsg(kPing) || GetMsg(kPong) || GetMsg(kTick) ? 1 : 0;
        case BehaviorCode::StateAction0:
            Record();
            if (onRun)
                onRun(*this);
            return 1;
        default:
            return AnswerCommonCode(kListen, code, instance);
        }
    }

    static void RegisterBehaviors()
    {
        Agent_Z::RegisterBehaviors();
        EchoAgent prototype;
        RegisterMsgReactions(prototype, kListen);
    }

    std::string label;
    Handle_Z partner;
    std::function<void(EchoAgent&)> onRun;

private:
    void Record()
    {
        for (const int32_t key : {kPing, kPong, kTick}) {
            if (!GetMsg(key))
                continue;
            AgentEvents().push_back(label + ":" + std::to_string(key) + "=" + std::to_string(static_cast<int>(GetMsgValue())));
            auto* other = dynamic_cast<ABC_Agent*>(partner.Get());
            if (key == kPing && other)
                SendMsg(kPong, *other, GetMsgValue());
            if (key == kTick && GetMsgValue() == 1.0f)
                PostMsg(kTick, GetHandle(), 2.0f);
        }
    }
};

/// An alarm clock: an "arm" message starts its alarm behaviour, which sends itself a timed
/// "alarm" with the armed value as delay and finishes when it arrives. A helper behaviour
/// (started by the alarm on start, under key 50) logs in the same run.
class TimerAgent : public OwnTableAgent<TimerAgent> {
public:
    static int32_t Alarm(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
    {
        return static_cast<TimerAgent&>(self).OnAlarm(code, instance);
    }
    static int32_t Helper(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
    {
        return static_cast<TimerAgent&>(self).OnHelper(code, instance);
    }
    static constexpr BehaviorEntry kAlarmEntry{&Alarm};
    static constexpr BehaviorEntry kHelperEntry{&Helper};

    virtual int32_t OnAlarm(BehaviorCode code, BehaviorInstance* instance)
    {
        switch (code) {
        case BehaviorCode::DeclareKeys:
            DeclareKey(*instance, 0, 1);
            return 1;
        case BehaviorCode::CanStart:
            return GetMsg(kArm) ? 1 : 0;
        case BehaviorCode::OnStart:
            Log("armed");
            SendTimedMsg(kAlarm, GetMsgValue(), 0.0f);
            if (startsHelper)
                StartBehavior(kHelperEntry, -1);
            return 1;
        case BehaviorCode::Run:
            return GetMsg(kAlarm) ? 1 : 0;
        case BehaviorCode::OnEnd:
            Log("alarm");
            return 1;
        case BehaviorCode::StateTest0:
            return 0;
        case BehaviorCode::Idle:
            Log("waiting");
            return 1;
        default:
            return AnswerCommonCode(kAlarmEntry, code, instance);
        }
    }

    virtual int32_t OnHelper(BehaviorCode code, BehaviorInstance* instance)
    {
        switch (code) {
        case BehaviorCode::DeclareKeys:
            DeclareKey(*instance, kHelperKey, 1);
            return 1;
        case BehaviorCode::StateAction0:
            Log("helper");
            return 1;
        default:
            return AnswerCommonCode(kHelperEntry, code, instance);
        }
    }

    static void RegisterBehaviors()
    {
        Agent_Z::RegisterBehaviors();
        TimerAgent prototype;
        RegisterMsgReactions(prototype, kAlarmEntry);
        RegisterMsgReactions(prototype, kHelperEntry);
    }

    std::string label;
    bool startsHelper = false;

private:
    void Log(const char* what) { AgentEvents().push_back(label + ":" + what); }
};

/// A class manager with the engine agent classes and the two test classes, one script manager,
/// and a check at teardown that every agent went and every pooled node came back.
class AgentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AgentEvents().clear();
        ASSERT_EQ(ABC_ScriptManager::Instance(), &scripts);
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        scripts.RegisterClasses();
        EchoAgent::RegisterBehaviors();
        classes->RegisterClass("Agent_Z", "EchoAgent", &Construct<EchoAgent>);
        TimerAgent::RegisterBehaviors();
        classes->RegisterClass("Agent_Z", "TimerAgent", &Construct<TimerAgent>);
    }

    void TearDown() override
    {
        classes->CheckHandles();
        EXPECT_EQ(classes.LiveCount(), 0u);
        EXPECT_EQ(scripts.GetAgentCount(), 0);
        EXPECT_EQ(scripts.MessagePool().GetUsedCount(), 0u);
        EXPECT_EQ(scripts.InstancePool().GetUsedCount(), 0u);
        EXPECT_EQ(scripts.KeyPool().GetUsedCount(), 0u);
        scripts.UnregisterClasses();
        EchoAgent::UnregisterBehaviors(scripts);
        TimerAgent::UnregisterBehaviors(scripts);
        EXPECT_EQ(scripts.TablePool().GetUsedCount(), 0u);
        EXPECT_EQ(scripts.RefPool().GetUsedCount(), 0u);
    }

    template <class T>
    T& Make(const char* className, const char* label, bool runWhilePaused = false)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName(className, nullptr, handle);
        T* agent = classes.Get<T>(handle);
        EXPECT_NE(agent, nullptr);
        agent->label = label;
        if (runWhilePaused) {
            // The set is chosen when the agent is linked: relink it after setting the flag.
            agent->SetFlags(AgentFlags::RunWhilePaused);
            agent->SetRunList(RunList::Dormant);
        }
        return *agent;
    }
    EchoAgent& Echo(const char* label, bool runWhilePaused = false)
    {
        return Make<EchoAgent>("EchoAgent", label, runWhilePaused);
    }
    TimerAgent& Timer(const char* label) { return Make<TimerAgent>("TimerAgent", label); }

    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> events;
        events.swap(AgentEvents());
        return events;
    }

    TestClassManager classes;
    ABC_ScriptManager scripts;
};

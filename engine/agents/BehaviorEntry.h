#pragma once

#include <cstdint>

class ABC_Agent;
struct BehaviorInstance;

/// The request codes a behaviour entry answers. Codes 14 + 2s and 15 + 2s are the test and the
/// action of state s (every behaviour of this system has the single state 0).
enum class BehaviorCode : int32_t {
    Start = 0,
    Stop = 1,
    Rearm = 2,
    IsActive = 3,
    IsStarted = 4,
    Created = 5,
    GetState = 6,
    Create = 7,
    DeclareKeys = 8,
    CanStart = 9,
    OnStart = 10,
    Run = 11,
    OnEnd = 12,
    Idle = 13,
    StateTest0 = 14,
    StateAction0 = 15,
};

/// The answer of a code that the behaviour does not handle.
constexpr int32_t kBehaviorUnhandled = 2;
/// GetState's answer when no instance is given.
constexpr int32_t kBehaviorNoState = -9999;

constexpr BehaviorCode StateTestCode(int32_t state)
{
    return static_cast<BehaviorCode>(14 + 2 * state);
}

constexpr BehaviorCode StateActionCode(int32_t state)
{
    return static_cast<BehaviorCode>(15 + 2 * state);
}

/// A behaviour of an agent class: a small forwarding function that calls the agent's virtual
/// operation of that behaviour with the request code, so a derived class that overrides the
/// operation replaces the behaviour. Two entries are equal when they forward to the same
/// operation. Plain value; kept in pooled records.
struct BehaviorEntry {
    using Function = int32_t (*)(ABC_Agent& agent, BehaviorCode code, BehaviorInstance* instance);

    Function function;

    int32_t operator()(ABC_Agent& agent, BehaviorCode code, BehaviorInstance* instance) const
    {
        return function(agent, code, instance);
    }
    friend bool operator==(const BehaviorEntry& a, const BehaviorEntry& b) { return a.function == b.function; }
};

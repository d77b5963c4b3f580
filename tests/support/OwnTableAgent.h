#pragma once

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/Agent_Z.h"

#include <cstdint>

/// An agent class of a test or benchmark with a behaviour table of its own (one per Derived),
/// which its RegisterBehaviors fills and UnregisterBehaviors frees.
template <class Derived>
class OwnTableAgent : public Agent_Z {
public:
    BehaviorTable* GetBehaviorTable() const override { return table; }
    void SetBehaviorTable(BehaviorTable* newTable) override { table = newTable; }
    void ApplyBehaviorSets(int32_t key) override
    {
        ApplyBehaviorSet(table, *this, key);
        Agent_Z::ApplyBehaviorSets(key);
    }
    static void UnregisterBehaviors(ABC_ScriptManager& manager) { manager.FreeBehaviorTable(table); }

private:
    static inline BehaviorTable* table = nullptr;
};

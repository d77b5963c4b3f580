#pragma once

#include "engine/agents/ABC_Agent.h"
#include "engine/agents/ABC_ScriptManager.h"

#include <cstdint>

/// The class-wide behaviour table of an engine agent class: the operations that reach it, the
/// application of its table before its base's, and the class initialiser (the base's first,
/// then the class's declarations on a temporary agent). Self is the class, Base its C++ base; a
/// class with behaviours defines `static void DeclareBehaviors(ABC_Agent& prototype)`. Main thread.
template <class Self, class Base>
class OwnBehaviorTable : public Base {
public:
    BehaviorTable* GetBehaviorTable() const override { return table; }
    void SetBehaviorTable(BehaviorTable* head) override { table = head; }
    /// The class's own table, then the base's operation, which continues upwards.
    void ApplyBehaviorSets(int32_t key) override
    {
        ApplyBehaviorSet(table, *this, key);
        Base::ApplyBehaviorSets(key);
    }
    int32_t GetClassTag(int32_t) const override { return -1; }

    /// The class initialiser: initialisers run from the top of the chain down, so an ancestor's
    /// declarations are made again into each descendant's table.
    static void RegisterBehaviors()
    {
        Base::RegisterBehaviors();
        Self prototype;
        Self::DeclareBehaviors(prototype);
    }
    /// Hands the class's table back to the script manager's banks and empties it; nothing when
    /// it is already empty.
    static void UnregisterBehaviors(ABC_ScriptManager& manager) { manager.FreeBehaviorTable(table); }
    static BehaviorTable* ClassTable() { return table; }

    /// No behaviour of its own: a class with behaviours hides this.
    static void DeclareBehaviors(ABC_Agent&) {}

private:
    static inline BehaviorTable* table = nullptr;
};

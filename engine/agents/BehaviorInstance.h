#pragma once

#include "engine/agents/BehaviorEntry.h"

#include <cstdint>

/// One event key that a behaviour declared; flag 1 means that applying the key starts it.
struct BehaviorKey {
    BehaviorKey* next;
    int32_t key;
    uint8_t flag;
};

/// The running state of one behaviour of one agent: which keys it declared, whether it is active
/// and started, and the state it resumes in. Pooled in the script manager's instance bank; owned
/// by its agent from the first start until the agent is destroyed. Main thread.
struct BehaviorInstance {
    static constexpr uint16_t kStarted = 0x1;
    static constexpr uint16_t kRan = 0x2;       ///< ran in the agent's current run
    static constexpr uint16_t kActive = 0x4;
    static constexpr int16_t kFinished = -1;

    BehaviorInstance* next;
    BehaviorKey* keys;
    BehaviorEntry entry;
    uint16_t flags;
    int16_t state;

    /// The key node of key, or null.
    const BehaviorKey* FindKey(int32_t key) const
    {
        for (const BehaviorKey* node = keys; node; node = node->next) {
            if (node->key == key)
                return node;
        }
        return nullptr;
    }
    bool HasKey(int32_t key) const { return FindKey(key) != nullptr; }
    bool IsActive() const { return (flags & kActive) != 0; }
};

struct BehaviorKeyPolicy {
    using Node = BehaviorKey;
    static Node*& Link(Node& node) { return node.next; }
    static void Fresh(Node& node) { node = BehaviorKey{nullptr, 0, 0}; }
    static void ReleaseOwned(Node&) {}
};

struct BehaviorInstancePolicy {
    using Node = BehaviorInstance;
    static Node*& Link(Node& node) { return node.next; }
    static void Fresh(Node& node) { node = BehaviorInstance{nullptr, nullptr, BehaviorEntry{nullptr}, 0, 0}; }
    static void ReleaseOwned(Node&) {}
};

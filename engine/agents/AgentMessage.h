#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// A message posted to an agent: pooled in the script manager's message bank, queued on the
/// target agent (or on the script manager's timed list while its delay runs). Main thread.
/// Plain record: the node bank hands it out with the values of AgentMessagePolicy::Fresh.
struct AgentMessage {
    /// The sender's handle value (0 for none); on the timed list the target's. Kept as a plain
    /// word so that the record stays trivially constructible for the node bank.
    uint32_t sender;
    int32_t key;
    AgentMessage* next;
    float time;             ///< the script manager's clock when posted; on the timed list the delay left
    float value;

    Handle_Z GetSender() const { return Handle_Z(sender); }
    void SetSender(Handle_Z handle) { sender = handle.Value(); }
};

/// Node bank policy of AgentMessage: a fresh node holds time -1.0 and value -1612.0 until filled.
struct AgentMessagePolicy {
    using Node = AgentMessage;
    static Node*& Link(Node& node) { return node.next; }
    static void Fresh(Node& node)
    {
        node.sender = 0;
        node.key = 0;
        node.next = nullptr;
        node.time = -1.0f;
        node.value = -1612.0f;
    }
    static void ReleaseOwned(Node&) {}
};

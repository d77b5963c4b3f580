#pragma once

#include "engine/scene/MoverAgentLink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

/// Keeps the messages that movers, players and node animations post to agents; every non-null
/// handle is an agent, and no agent has links.
class RecordingAgentLink : public MoverAgentLink {
public:
    struct Message {
        Handle_Z agent;
        int32_t key;
        Handle_Z sender;
        float value;
    };
    bool IsAgent(Handle_Z agent) override { return !agent.IsNull(); }
    void Post(Handle_Z agent, int32_t key, Handle_Z sender, float value) override
    {
        posts.push_back({agent, key, sender, value});
    }
    bool GetLinkA(Handle_Z, uint32_t&) override { return false; }
    bool GetLinkB(Handle_Z, uint32_t&) override { return false; }
    /// Messages posted with this key.
    int32_t Count(int32_t key) const
    {
        return static_cast<int32_t>(std::count_if(posts.begin(), posts.end(), [&](const Message& m) { return m.key == key; }));
    }
    std::vector<Message> posts;
};

#pragma once

#include "engine/world/NodeAnimAgentLink.h"

/// The agents' side of node animation events: particle agents, animated owners and the script
/// manager. One object, put into NodeAnimAgentLink::current at start-up and taken out at
/// shutdown. Main thread.
class AgentNodeAnimLink : public NodeAnimAgentLink {
public:
    void ParticleEvent(Handle_Z owner, int32_t code) override;
    void PlayOwnerAnim(Handle_Z owner, Handle_Z animation) override;
    void NotifyScript(int32_t code, int32_t index, Handle_Z node) override;
};

#pragma once

#include "engine/scene/MoverAgentLink.h"

/// The agents' side of the movers' messages: resolves the handles to agents, queues the
/// messages and asks the agents for their hit links. One object, put into the movers' slot at
/// start-up and taken out at shutdown. Main thread.
class AgentMoverLink : public MoverAgentLink {
public:
    bool IsAgent(Handle_Z agent) override;
    void Post(Handle_Z agent, int32_t key, Handle_Z sender, float value) override;
    bool GetLinkA(Handle_Z agent, uint32_t& word) override;
    bool GetLinkB(Handle_Z agent, uint32_t& word) override;
    void ResetAgent(Handle_Z agent) override;
    void StartNodeAnimOf(Handle_Z node) override;
    void CallVolumeHook(Handle_Z volumeAgent, VolumeHook hook, Handle_Z moverAgent) override;
    bool GetActionSymbol(Handle_Z agent, bool enter, int32_t& symbol) override;
    int32_t QueryContactMode(Handle_Z agent, Handle_Z other, int32_t kind) override;
    bool HasMover(Handle_Z agent) override;
    Handle_Z MoverOf(Handle_Z agent) override;
    bool PushAgentDynamics(Handle_Z agent, const Sphere& sphere, float strength) override;
    void HandDrawExtra(Handle_Z agent, DrawContext& context, Handle_Z extraData) override;
};

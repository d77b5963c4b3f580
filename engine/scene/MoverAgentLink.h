#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Sphere.h"

#include <cstdint>

class DrawContext;

/// What the movers (and the objects drawn on the agents' nodes) need of the agents that own their
/// nodes: the agents live above the scene, so they are reached through this slot, which the
/// agents' library fills at start-up (ObjectMove_Z::agentLink). Without a link the movers post
/// nothing. Main thread.
class MoverAgentLink {
public:
    virtual ~MoverAgentLink() = default;
    /// True when the handle resolves to an agent.
    virtual bool IsAgent(Handle_Z agent) = 0;
    /// Queues the message (key, value) from sender on the agent.
    virtual void Post(Handle_Z agent, int32_t key, Handle_Z sender, float value) = 0;
    /// The agent's first and second hit links: may rewrite the word; true when it should be sent.
    virtual bool GetLinkA(Handle_Z agent, uint32_t& word) = 0;
    virtual bool GetLinkB(Handle_Z agent, uint32_t& word) = 0;
    /// The agent's contact mode toward the other agent for that kind (1 refuses a pick-up).
    virtual int32_t QueryContactMode(Handle_Z, Handle_Z, int32_t) { return 2; }
    /// True when a mover is bound to the agent.
    virtual bool HasMover(Handle_Z) { return false; }
    /// The handle of the mover bound to the agent (none without).
    virtual Handle_Z MoverOf(Handle_Z) { return Handle_Z(); }
    /// The trigger-volume hooks of a volume's agent, with the agent of the mover concerned.
    enum class VolumeHook { Enter, Stay, Leave, ObjectEvent };
    virtual void CallVolumeHook(Handle_Z, VolumeHook, Handle_Z) {}
    /// The agent's action symbol for entering (enter true) or leaving a volume; false when it
    /// gives none.
    virtual bool GetActionSymbol(Handle_Z, bool, int32_t&) { return false; }
    /// Starts the node animation of the node's world that targets the node.
    virtual void StartNodeAnimOf(Handle_Z) {}
    /// Resets the agent's behaviours and applies its behaviour sets again (the respawn path).
    virtual void ResetAgent(Handle_Z) {}
    /// Hands a mover's push sphere, with that strength, to the secondary dynamics of the agent's
    /// animation player. False when the handle is not an agent with flag 0x80, which ends the
    /// mover's walk over its hits; an agent without a player is passed over (true).
    virtual bool PushAgentDynamics(Handle_Z, const Sphere&, float) { return false; }
    /// Hands the agent, while its node draws, the extra data of the node's level-of-detail data
    /// with the draw's context; nothing when the handle is not an agent.
    virtual void HandDrawExtra(Handle_Z, DrawContext&, Handle_Z) {}
};

#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// What node animations need of the agents and the script manager, which live above the world:
/// the agents' library fills the slot NodeAnimAgentLink::current at start-up. Without a link
/// the particle, owner-animation and script effects of node animation events do nothing. Main
/// thread.
class NodeAnimAgentLink {
public:
    static constexpr int32_t kResetParticleAgent = 23;
    static constexpr int32_t kStartParticles = 24;
    static constexpr int32_t kParticleCommand = 25;
    static constexpr int32_t kResetEmitters = 26;

    virtual ~NodeAnimAgentLink() = default;
    /// A particle event (codes 23 to 26) for the particle agent owning the node; nothing when
    /// the owner is no particle agent.
    virtual void ParticleEvent(Handle_Z owner, int32_t code) = 0;
    /// Plays animation from time 0, blended, on the first channel of the owner's player; nothing
    /// when the owner is no animated agent.
    virtual void PlayOwnerAnim(Handle_Z owner, Handle_Z animation) = 0;
    /// Hands a fired record (its code and its index in the fired list) to the script manager,
    /// when one exists.
    virtual void NotifyScript(int32_t code, int32_t index, Handle_Z node) = 0;

    static NodeAnimAgentLink* current;
};

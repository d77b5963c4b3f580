#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>
#include <vector>

/// What one marker class shares: the nodes of its agents that are in a world and the one
/// "PlayAnim_Z" that animates the first of them.
struct SharedAnimState {
    std::vector<Handle_Z> nodes;
    Handle_Z player;
};

/// The base of the course markers (checkpoint flags, flag skin, floating spotlight): many
/// identical animated props of which only one player per class runs, bound to the first
/// marker of the class in a world; the other markers show the same animation. Created by the
/// class manager (its six classes; the base has no creator); main thread.
class BaseSharingPlayAnimAgent_G : public GameAgentClass<BaseSharingPlayAnimAgent_G, Agent_Z> {
public:
    /// Joins the class's node list; the first node of an empty list gets the shared player.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Leaves the list: the player moves to the next node, or is released with the last one.
    void RemoveFromWorld() override;
    bool Mark() override;

    /// Empties the node lists of the six marker classes.
    static void ResetSharedLists();

protected:
    /// The class-wide state of the agent's own class (the base's own is never in a world: the
    /// base has no creator).
    virtual SharedAnimState& Shared() const;

private:
    void BindSharedPlayer(SharedAnimState& state);
};

/// One marker class: its class-wide shared state. Self is the class.
template <class Self>
class SharingMarker : public GameAgentClass<Self, BaseSharingPlayAnimAgent_G> {
public:
    static SharedAnimState& ClassShared() { return state; }
    /// Empties this class's node list.
    static void ResetSharedList() { state.nodes.clear(); }

protected:
    SharedAnimState& Shared() const override { return state; }

private:
    static inline SharedAnimState state;
};

#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/BehaviorEntry.h"
#include "engine/agents/OwnBehaviorTable.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class CollisionVol_Z;

/// The agent of a collision volume. The volume does not look for what is inside it: the movers'
/// presence update calls its hooks with the handle of the agent that owns the mover when that
/// agent enters, stays inside, leaves, or is placed inside again by a forced update, and posts
/// the enter and leave messages. Message 61 switches the collision volume off. The trigger-volume
/// classes override the hooks. Created by the class manager; main thread.
class VolumeAgent_Z : public OwnBehaviorTable<VolumeAgent_Z, Agent_Z> {
public:
    /// The message that switches the collision volume off.
    static constexpr int32_t kMsgDisable = 61;
    /// Object type bit of the nodes that carry a collision volume: the answers to an enter or a
    /// leave skip them when they go down the volume node's tree.
    static constexpr uint32_t kCollisionVolumeTypeMask = 0x4000u;

    /// Starts the collision volume's node animations at its start value and restarts its
    /// material animations that are not already running forward.
    virtual void Activate();
    /// One evaluation of each node animation of the collision volume onto its node.
    virtual void Deactivate();
    /// An agent enters; the default switches the volume on.
    virtual void OnEnter(Handle_Z moverAgent);
    /// A forced presence update finds the agent inside; the default does nothing.
    virtual void OnReenter(Handle_Z moverAgent);
    /// An agent leaves; the default does nothing.
    virtual void OnLeave(Handle_Z moverAgent);
    /// The agent is still inside at a presence update; the default does nothing.
    virtual void OnInside(Handle_Z moverAgent);

    /// The collision volume of the agent's node, or null.
    CollisionVol_Z* GetCollisionVolume() const;
    /// The world-space volume of the last box of the collision volume (each box is measured in
    /// turn), also kept in boxVolume; 0 when the volume has no box or the agent no node.
    float GetBoxVolume();
    float boxVolume = 0.0f;

    /// Reacts to message 61 with Deactivate, once per message.
    int32_t BehaviorDisableOnMsg(BehaviorCode code, BehaviorInstance* instance);
    static int32_t DisableEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kDisableBehavior{&DisableEntry};
    static void DeclareBehaviors(ABC_Agent& prototype);
};

#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/agents/VolumeAgent_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"

#include <cstdint>
#include <vector>

/// The volumes a mover is inside: at most eight volume node handles.
struct VolumeInsideList {
    static constexpr int32_t kCapacity = 8;
    Handle_Z nodes[kCapacity];
    int32_t count = 0;
};

/// Drives the trigger-volume hooks and messages as the movers' presence update does, for tests
/// that run before the mover's own update calls them: hits are the volume nodes that the
/// mover's probe overlaps this frame (at most eight, in query order), moverAgent the agent that
/// owns the mover. Forced is the spawn point's placement of a new creature.
class VolumePresence {
public:
    static constexpr int32_t kDefaultEnterKey = 58;
    static constexpr int32_t kDefaultLeaveKey = 59;
    static constexpr int32_t kForcedEnterKey = 60;

    static void Update(Handle_Z moverAgent, VolumeInsideList& inside, const std::vector<Handle_Z>& hits, bool forced)
    {
        auto* mover = dynamic_cast<Agent_Z*>(moverAgent.Get());
        if (mover == nullptr)
            return;
        std::vector<bool> known(hits.size(), false);
        for (int32_t entry = inside.count - 1; entry >= 0; --entry) {
            const Handle_Z nodeHandle = inside.nodes[entry];
            int32_t found = -1;
            for (size_t h = 0; h < hits.size(); ++h)
                if (hits[h] == nodeHandle)
                    found = static_cast<int32_t>(h);
            if (found >= 0) {
                known[static_cast<size_t>(found)] = true;
                if (VolumeAgent_Z* volume = VolumeOf(nodeHandle))
                    volume->OnInside(moverAgent);
                continue;
            }
            for (int32_t k = entry; k + 1 < inside.count; ++k)
                inside.nodes[k] = inside.nodes[k + 1];
            inside.nodes[--inside.count] = Handle_Z();
            Leave(*mover, nodeHandle);
        }
        for (size_t h = 0; h < hits.size(); ++h) {
            if (!forced && known[h])
                continue;
            if (!known[h]) {
                // A full list lets a new volume overwrite its last entry.
                const int32_t slot = inside.count < VolumeInsideList::kCapacity ? inside.count++ : inside.count - 1;
                inside.nodes[slot] = hits[h];
            }
            Enter(*mover, hits[h], forced);
        }
    }

private:
    static Node_Z* NodeOf(Handle_Z handle) { return dynamic_cast<Node_Z*>(handle.Get()); }
    static VolumeAgent_Z* VolumeOf(Handle_Z nodeHandle)
    {
        const Node_Z* node = NodeOf(nodeHandle);
        return node != nullptr ? dynamic_cast<VolumeAgent_Z*>(node->ownerHandle.Get()) : nullptr;
    }
    static const CollisionVol_Z* CollisionOf(Handle_Z nodeHandle)
    {
        const Node_Z* node = NodeOf(nodeHandle);
        return node != nullptr ? dynamic_cast<const CollisionVol_Z*>(node->object) : nullptr;
    }

    // The mover's answer goes to the volume and to the agents under its node, collision-volume
    // nodes (the volume's own among them) skipped.
    static void Answer(Agent_Z& mover, VolumeAgent_Z& volume, Handle_Z nodeHandle, int32_t answer, bool tree)
    {
        volume.PostMsg(answer, mover.GetHandle(), 0.0f);
        if (Node_Z* node = NodeOf(nodeHandle); tree && node != nullptr)
            mover.SendMsgToNodeTree(*node, answer, VolumeAgent_Z::kCollisionVolumeTypeMask, 0.0f, false);
    }

    static void Leave(Agent_Z& mover, Handle_Z nodeHandle)
    {
        VolumeAgent_Z* volume = VolumeOf(nodeHandle);
        if (volume == nullptr)
            return;
        volume->OnLeave(mover.GetHandle());
        const CollisionVol_Z* collision = CollisionOf(nodeHandle);
        const uint32_t key = collision != nullptr ? collision->GetData().leaveKey : 0;
        mover.PostMsg(key != 0 ? static_cast<int32_t>(key) : kDefaultLeaveKey, volume->GetHandle(), 0.0f);
        int32_t answer = 0;
        if (mover.GetActionSymbolB(answer))
            Answer(mover, *volume, nodeHandle, answer, true);
    }

    static void Enter(Agent_Z& mover, Handle_Z nodeHandle, bool forced)
    {
        VolumeAgent_Z* volume = VolumeOf(nodeHandle);
        if (volume == nullptr)
            return;
        const CollisionVol_Z* collision = CollisionOf(nodeHandle);
        const uint32_t key = collision != nullptr ? collision->GetData().enterKey : 0;
        int32_t answer = 0;
        if (!forced) {
            volume->OnEnter(mover.GetHandle());
            mover.PostMsg(key != 0 ? static_cast<int32_t>(key) : kDefaultEnterKey, volume->GetHandle(), 0.0f);
            if (mover.GetActionSymbolA(answer))
                Answer(mover, *volume, nodeHandle, answer, true);
            return;
        }
        volume->OnReenter(mover.GetHandle());
        mover.PostMsg(key != 0 ? static_cast<int32_t>(key) : kForcedEnterKey, volume->GetHandle(), 0.0f);
        if (key != 0 && mover.GetActionSymbolA(answer))
            Answer(mover, *volume, nodeHandle, answer, false);
    }
};

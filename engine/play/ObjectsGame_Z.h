#pragma once

#include "engine/anim/TouchRecord.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/play/ObjectGame_Z.h"

#include <cstdint>
#include <vector>

/// The game object lists of one game: its movers (stepped once per frame, in descending order of
/// their update groups), its drawn agents, the nodes of its animated agents, its agents and its
/// spawned trees; it also holds the game's viewport count and first viewport index. Agents join
/// and leave while the lists are walked, so changes asked while the object step or the clipping
/// runs wait in fixed pending arrays until the start of the next update. One per game, made by
/// the game's Init; group 11. Main thread; dt in seconds.
class ObjectsGame_Z : public ObjectGame_Z {
public:
    static constexpr uint32_t kPendingObjects = 128;
    static constexpr uint32_t kPendingDrawObjects = 32;
    static constexpr uint32_t kSpawnedNodeFlag = 0x40000000;
    static constexpr int32_t kQueryCapacity = 1024;

    /// A mover and what it moves.
    struct ObjectRecord {
        Handle_Z move;
        Handle_Z node;
        Handle_Z owner;
        NameKey_Z nodeKey;
    };
    /// A drawn agent, its node, the node's owner and attached object.
    struct DrawRecord {
        Handle_Z agent;
        Handle_Z node;
        Handle_Z owner;
        Handle_Z attached;
        NameKey_Z nodeKey;
    };
    /// A fixed array of handles waiting for the next update; a full one takes a new handle in its
    /// last place.
    template <uint32_t Capacity>
    struct Pending {
        Handle_Z handles[Capacity];
        uint32_t count = 0;
        void Push(Handle_Z handle)
        {
            if (count == Capacity) {
                handles[Capacity - 1] = handle;
                return;
            }
            handles[count++] = handle;
        }
    };

    /// A node whose sphere set the touch pass compares with the other watched nodes', and the
    /// touch message key its agent answers (from 31 up).
    struct TouchWatch {
        Handle_Z node;
        const TouchSphereSet* spheres = nullptr;
        int32_t messageKey = kFirstTouchMessage;
    };
    static constexpr int32_t kFirstTouchMessage = 31;
    static constexpr uint32_t kAgentTouches = 0x400;
    static constexpr int32_t kTouchPairsPerNodePair = 32;

    ObjectsGame_Z();
    /// Puts itself in group 11 and clears the updating and clipping bytes.
    void Init() override;
    void Reinit() override;
    void Activated() override;
    void Deactivated() override;
    /// Applies what is pending, then steps the movers and runs the touch pass.
    void Update(float dt) override;
    /// Watches a node's sphere set (the set stays the caller's while watched); a node already
    /// watched takes the new set and key.
    void WatchTouches(Handle_Z node, const TouchSphereSet* spheres, int32_t messageKey = kFirstTouchMessage);
    void StopWatchingTouches(Handle_Z node);
    /// Compares the watched nodes pairwise: nodes whose world bounding spheres overlap and whose
    /// owner agents have flag 0x400 record each overlapping pair of enabled spheres (at most 32 a
    /// node pair) as a TouchRecord in the chain of each side whose side bit is set, in the
    /// animation manager's touch list (cleared first); for each such chain of a pair the node's
    /// agent posts its touch message to the other node's agent, the value the index of the
    /// chain's first record. The updating byte is set meanwhile.
    void TouchPass();
    void AddObject(Handle_Z move) override;
    void RemoveObject(Handle_Z object) override;

    void AddPlayerObject(Handle_Z move);
    void AddDrawObject(Handle_Z agent);
    void RemoveDrawObject(Handle_Z agent);
    void AddNode(Handle_Z node);
    void RemoveNode(Handle_Z node);
    void AddAgent(Handle_Z agent);
    void RemoveAgent(Handle_Z agent);
    void AddSpawned(Handle_Z node);
    void RemoveSpawned(Handle_Z node);

    /// Set by the clipped object lists while they walk these lists.
    void SetClipping(bool on) { clipping = on ? 1 : 0; }
    bool IsUpdating() const { return updating != 0; }
    bool IsDeferring() const { return updating != 0 || clipping != 0; }

    const DynArray_Z<ObjectRecord, 8>& GetObjects() const { return objects; }
    const DynArray_Z<DrawRecord, 8>& GetDrawObjects() const { return drawObjects; }
    const DynArray_Z<Handle_Z, 32>& GetNodes() const { return nodes; }
    const DynArray_Z<Handle_Z, 32>& GetAgents() const { return agents; }
    const DynArray_Z<Handle_Z, 32>& GetDormantSpawned() const { return dormantSpawned; }
    const DynArray_Z<Handle_Z, 32>& GetLiveSpawned() const { return liveSpawned; }
    const Pending<kPendingObjects>& GetPendingAdds() const { return pendingAdds; }
    const Pending<kPendingObjects>& GetPendingRemoves() const { return pendingRemoves; }
    uint32_t GetAgentDataCount() const { return agentData1.GetCount(); }
    /// Object steps running anywhere.
    static int32_t RunningSteps() { return runningSteps; }

private:
    /// The clipped object lists apply the pending changes first and move nodes between the two
    /// spawned-tree lists.
    friend class ObjectsGameClip_Z;

    void ApplyPending();
    void StepObjects(float dt);
    void StepObject(ObjectRecord& record, float dt);
    void SizeAgentData();
    int32_t FindObject(Handle_Z move) const;
    int32_t FindDrawObject(Handle_Z agent) const;

    static int32_t runningSteps;

    std::vector<TouchWatch> touchWatches;

    uint8_t updating = 0;
    uint8_t clipping = 0;
    DynArray_Z<ObjectRecord, 8> objects;
    DynArray_Z<DrawRecord, 8> drawObjects;
    DynArray_Z<Handle_Z, 32> nodes;
    DynArray_Z<Handle_Z, 32> agents;
    Pending<kPendingObjects> pendingAdds;
    Pending<kPendingDrawObjects> pendingDrawAdds;
    Pending<kPendingObjects> pendingRemoves;
    Pending<kPendingDrawObjects> pendingDrawRemoves;
    DynArray_Z<Handle_Z, 32> dormantSpawned;
    DynArray_Z<Handle_Z, 32> liveSpawned;
    DynArray_Z<uint32_t, 32> agentData1;
    DynArray_Z<uint32_t, 32> agentData2;
    DynArray_Z<uint32_t, 32> agentData3;
};

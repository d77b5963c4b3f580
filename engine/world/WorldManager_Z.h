#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <vector>

class HandleManager_Z;
class Node_Z;

/// Keeps the loaded worlds, one slot per world index; a removed world's slot is taken by the next
/// world added. Holds handles only. One object, created at start-up in gData.worldManager with
/// every field zero; it marks its worlds in the handle check. Main thread.
class WorldManager_Z {
public:
    WorldManager_Z() = default;
    virtual ~WorldManager_Z();
    WorldManager_Z(const WorldManager_Z&) = delete;
    WorldManager_Z& operator=(const WorldManager_Z&) = delete;

    /// The world's slot: the one it already holds, else the lowest free slot, else a new one.
    /// The slot index becomes the world index of every node of its root tree.
    int32_t AddWorld(Handle_Z world);
    /// The first used slot whose world has that name key, or -1.
    int32_t FindWorld(NameKey_Z key) const;
    /// Frees the slot of the world (first match); with flush, runs the synchronous handle check.
    void RemoveWorld(Handle_Z world, bool flush);
    /// The world handle in the slot of the node's world index; the null handle when none.
    Handle_Z GetWorldOfNode(const Node_Z& node) const;
    /// Handle-check stage of the world manager: marks every world of a used slot.
    void Mark(HandleManager_Z& handles) const;
    /// Stops the terrain generation of every world whose handle carries no check mark (at close,
    /// after the marks are cleared, every world's), so that no generation thread outlives what it reads.
    void SweepGenerated();

    int32_t GetSlotCount() const { return slotCount; }
    int32_t GetLiveCount() const { return liveCount; }
    bool IsSlotUsed(int32_t slot) const;
    Handle_Z GetSlot(int32_t slot) const;

private:
    /// The first slot at or after start whose used bit equals used, within the slots ever used;
    /// -1 when none.
    int32_t FindSlot(int32_t start, bool used) const;
    void SetUsed(int32_t slot, bool used);

    int32_t slotCount = 0;
    std::vector<Handle_Z> slots;
    DynArray_Z<uint32_t> usedBits;
    int32_t bitsInUse = 0;
    int32_t liveCount = 0;
};

#pragma once

#include "engine/agents/VolumeAgent_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/SlotPool.h"
#include "engine/scene/CellGrid2D.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>
#include <memory>



/// A record of the tornado index: a volume node, chained with the records in use.
struct TornadoEventRecord {
    Handle_Z node;
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// An area where a passing tornado throws trees instead of stones. The volume has no hook of its
/// own: added to a world it enters a class-wide horizontal index, so that the tornado asks
/// cheaply whether a sphere touches any such volume. The index lives from the first instance to
/// the destruction of the last. Created by the class manager; main thread.
class TornadoEventVolumeAgent_G : public GameAgentClass<TornadoEventVolumeAgent_G, VolumeAgent_Z> {
public:
    /// The index covers x and z from -kIndexExtent to kIndexExtent in kIndexCells² cells.
    static constexpr float kIndexExtent = 5000.0f;
    static constexpr int32_t kIndexCells = 64;
    static constexpr int32_t kQueryCapacity = 256;

    TornadoEventVolumeAgent_G();
    ~TornadoEventVolumeAgent_G() override;
    /// Applies the behaviour sets of key 0, then sets the index up unless it is.
    void Init() override;
    /// Hides the node and files it in the cells that its volume's square covers.
    void AddToWorld(Handle_Z worldHandle) override;
    /// Takes the node out of the cells that its volume's square now covers.
    void RemoveFromWorld() override;

    /// True when the sphere touches the collision volume of a tornado event volume.
    static bool OverlapsSphere(float x, float y, float z, float radius);
    static int32_t InstanceCount() { return instanceCount; }
    /// Records in use in the index (they stay until the index is released).
    static int32_t IndexedRecordCount() { return records.GetUsedCount(); }
    static bool IsIndexReady() { return grid != nullptr; }

private:
    /// The node's volume's world square: centre (x, z) and half side r; false without a volume.
    bool VolumeSquare(float& x, float& z, float& r) const;
    static void ReleaseIndex();

    static inline int32_t instanceCount = 0;
    static inline std::unique_ptr<CellGrid2D> grid;
    static inline SlotPool<TornadoEventRecord> records;
};

#pragma once

#include "engine/kernel/SlotPool.h"
#include "engine/maths/Quat.h"
#include "worldgen/terrain/DecorLayers.h"

#include <array>
#include <cstdint>
#include <memory>

class GenWorldContext;
class cA_BaseDecorObject;
struct WorldPrimitive;

/// One cell of a mesh cell grid: the mesh it holds (rule index -1: none) and where.
struct MeshCell {
    Quat rotation;
    float position[4] = {};
    uint32_t colour = 0xFFFFFFFFu;
    int16_t ruleIndex = -1;
    int16_t keyX = 32767;
    int16_t keyZ = 32767;
};

/// One shared mesh instance: a primitive that every object placing that mesh there uses.
struct MeshInstanceRecord {
    float x;
    float z;
    int16_t meshId;
    int16_t primitiveId;
    int16_t users;
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// A context's rule-placed mesh state: the three wrapping 64 × 64 grids of lists 0, 1 and 2 and
/// the 1024-bucket table of shared instances. The generation thread only.
class MeshCellStore : public DecorMeshCells {
public:
    static constexpr int kGridSide = 64;
    static constexpr int kBuckets = 1024;
    /// Records nearer than this in x and z with the same mesh id are one instance.
    static constexpr float kSamePlace = 0.1f;

    MeshCellStore();
    MeshCell& Slot(int list, int32_t ix, int32_t iz)
    {
        return grids[list][static_cast<size_t>((iz & (kGridSide - 1)) * kGridSide + (ix & (kGridSide - 1)))];
    }
    static int BucketOf(float x, float z);

    /// Finds the record of primitive's mesh id within kSamePlace of its sphere's centre and adds
    /// a user, else posts a create of primitive through context's queue and links a new record.
    /// The primitive id is appended to object's list either way. A full bucket posts nothing
    /// (logged once). Returns the primitive id (0 when nothing was posted).
    uint16_t Register(GenWorldContext& context, WorldPrimitive& primitive, cA_BaseDecorObject& object);
    /// Takes a user from the record of id; the last user's release posts a delete (none while
    /// the context is bulk-clearing) and unlinks the record.
    void Release(GenWorldContext& context, uint16_t primitiveId);
    /// The records of a bucket (for reports and tests).
    const SlotPool<MeshInstanceRecord>& Bucket(int index) const { return buckets[static_cast<size_t>(index)]; }
    uint32_t InstanceCount() const;

private:
    std::array<std::array<MeshCell, kGridSide * kGridSide>, 3> grids;
    std::unique_ptr<SlotPool<MeshInstanceRecord>[]> ownedBuckets;
    SlotPool<MeshInstanceRecord>* buckets;
    bool fullLogged = false;
};

/// The store of context (null when its decor is off or it was never made).
MeshCellStore* MeshCellsOf(GenWorldContext& context);
/// (Re)creates context's store when its decor is on.
void AllocMeshCells(GenWorldContext& context);

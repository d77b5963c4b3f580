#pragma once

#include "engine/kernel/SlotPool.h"
#include "worldgen/decor/cA_ContainerObject.h"
#include "worldgen/terrain/cA_BaseDecorStructure.h"

#include <cstdint>

/// The decor tree of a generation context: a ring of top-level cells of 12288 units (the 49 with
/// dx² + dz² <= 16 around the camera cell) in a pool of cells shared with their sub-cells. Made
/// through DecorMaker for each context; generation thread (teardown on the main thread once that
/// thread has stopped).
class cA_ContainerDecorStructure : public cA_BaseDecorStructure {
public:
    static constexpr float kTopSize = 12288.0f;
    static constexpr int32_t kRingRadius = 4;
    static constexpr int32_t kGridSide = 2 * kRingRadius + 1;

    /// One top-level cell of the ring: its centre and its cell's pool index.
    struct Entry {
        float centre[4];
        uint32_t cell;
        uint16_t poolNext;
        uint16_t poolPrev;
    };

    cA_ContainerDecorStructure() = default;
    /// Forgets every cell's ids (nothing is posted), then destroys the cells.
    ~cA_ContainerDecorStructure() override;

    cA_BaseDecorObject* GetObject(uint16_t index) override;
    uint16_t AllocObject() override;
    void FreeObject(uint16_t index) override;
    void ReleaseInSphere(const Vec3f& point, float radius) override;
    void Reserve(int32_t count) override;
    /// Also copies the split factor and binds every top-level cell.
    void SetContext(GenWorldContext& context) override;
    /// Frees the cells that left the ring, makes the new ones, then runs UpdateTree on each.
    void UpdateAroundCamera(const ViewVolume& camera) override;
    void Clear() override;

    /// The ring's cell of (dx, dz) around the camera cell after the last update, or null.
    cA_ContainerObject* RingCell(int32_t dx, int32_t dz);
    const int32_t* CameraCell() const { return cameraCell; }
    uint16_t CellCount() const { return cells.GetUsedCount(); }
    uint16_t EntryCount() const { return entries.GetUsedCount(); }
    /// What the last update did to the ring.
    uint32_t FreedLastUpdate() const { return freed; }
    uint32_t CreatedLastUpdate() const { return created; }
    float SplitFactor() const { return splitFactor; }

private:
    /// A cell of the pool; the cell itself is on the heap so that growing the pool moves no cell
    /// under the traversal's feet.
    struct CellSlot {
        cA_ContainerObject* cell;
        uint16_t poolNext;
        uint16_t poolPrev;
    };

    void MakeTopCell(int32_t dx, int32_t dz);

    SlotPool<Entry> entries;
    SlotPool<CellSlot> cells;
    uint32_t grid[kGridSide * kGridSide] = {};
    int32_t cameraCell[4] = {};
    float splitFactor = 2.0625f;
    uint32_t freed = 0;
    uint32_t created = 0;
};

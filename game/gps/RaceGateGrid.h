#pragma once

#include "engine/scene/CellGrid2D.h"

#include <cstdint>
#include <mutex>
#include <vector>

struct MissionInfo;
class StockRoads;

/// The grid of every race gate of the level: start, checkpoint and finish squares filed by gate
/// record id in a 64 x 64 wrapping grid of 156.25-unit cells over -5000 to 5000, and the pool of
/// gate records (16-bit slots linked both ways, slot 0 none). The decor placement asks it from the
/// generation thread while the race list build refills it on the main thread: every operation
/// holds the grid's lock, and a record keeps what the question needs (its point, its reach and the
/// road's half width), so that a question reads nothing of the race list. Metres.
class RaceGateGrid {
public:
    static constexpr int32_t kCells = 64;
    static constexpr float kExtent = 5000.0f;
    static constexpr uint16_t kMaxCapacity = 65531;
    /// A checkpoint's square and reach.
    static constexpr float kCheckpointReach = 25.0f;
    /// The half width taken for a gate without a road.
    static constexpr float kNoRoadHalfWidth = 20.0f;

    struct Record {
        int32_t row = 0;
        /// 0 the start, k + 1 checkpoint k, N + 1 the finish.
        int32_t gate = 0;
        float x = 0.0f;
        float z = 0.0f;
        /// The gate's own reach (the start's and finish's half size, 25 for a checkpoint) and the
        /// half width of its road's type; roadsKnown 0: no road store, the gate blocks everything.
        float reach = 0.0f;
        float roadHalfWidth = kNoRoadHalfWidth;
        uint8_t roadsKnown = 0;
        uint16_t next = 0;
        uint16_t previous = 0;
    };

    RaceGateGrid();
    /// The start and finish half size of a race with that many AI drivers: ((n + 1) / 2 + 1) x 10.
    static float StartReach(int32_t aiCount);
    /// Files the race's start (gate 0), each checkpoint and its finish (also when it ends where it
    /// starts). roads null: no road store.
    void AddMissionGates(int32_t row, const MissionInfo& race, const StockRoads* roads);
    /// Every record back to the free list, every cell emptied.
    void Clear();
    /// Whether a sphere of radius r at (x, z) keeps off every gate: a gate blocks when the
    /// horizontal distance is below its reach + r + its road's half width.
    bool IsClear(float x, float z, float r) const;

    /// Records in use and the pool's capacity.
    uint16_t Count() const;
    uint16_t Capacity() const;
    /// The records in use, head first (a copy made under the lock).
    std::vector<Record> UsedRecords() const;

private:
    uint16_t AllocRecord();
    void Grow();
    void Insert(const Record& record, float half);

    mutable std::mutex lock;
    CellGrid2D grid;
    uint16_t freeHead = 0;
    uint16_t nextUnused = 1;
    uint16_t usedHead = 0;
    uint16_t usedTail = 0;
    uint16_t usedCount = 0;
    uint16_t capacity = 0;
    /// Slot i at records[i - 1].
    std::vector<Record> records;
};

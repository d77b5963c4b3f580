#pragma once

#include "worldgen/terrain/cA_RoadSegment.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/// The records of every road surface of the program, shared by the road forms of both
/// generation contexts (the generation thread builds and mirrors; the main thread indexes the
/// same records and frees them when it runs the removals). Ids run from 1 to kCapacity, handed
/// out in increasing order from a fresh pool; 0 is never an id, since the forms and the mirror
/// queue read it as "no surface". Taking and giving back ids holds the pool lock; a record is
/// written only by the thread that took it, before it is published through the mirror queue.
class RoadSurfacePool {
public:
    static constexpr uint16_t kCapacity = 32000;
    /// What NewSurface answers when every record is in use.
    static constexpr uint16_t kExhausted = 0xFFFF;

    RoadSurfacePool();
    RoadSurfacePool(const RoadSurfacePool&) = delete;
    RoadSurfacePool& operator=(const RoadSurfacePool&) = delete;

    /// The program's pool: created when no road form holds one, kept while any does.
    static std::shared_ptr<RoadSurfacePool> Acquire();

    /// A reset record's id, or kExhausted.
    uint16_t NewSurface();
    /// Destroys the record (its profile reference goes) and gives the id back; ids not in use
    /// are ignored.
    void FreeSurface(uint16_t id);
    /// Every record in use freed.
    void FreeAll();
    /// The record of an id in use, else null.
    cA_RoadSegment* Get(uint16_t id);
    bool IsLive(uint16_t id) const;
    /// The id of a record of this pool (the records are one array).
    uint16_t IdOf(const cA_RoadSegment* record) const { return static_cast<uint16_t>(record - records.get() + 1); }

    uint32_t LiveCount() const;
    uint32_t PeakCount() const;

private:
    void FreeLocked(uint16_t id);

    mutable std::mutex lock;
    std::unique_ptr<cA_RoadSegment[]> records;
    /// Read without the lock by the forms' lookups: atomic per record.
    std::unique_ptr<std::atomic<bool>[]> live;
    std::vector<uint16_t> freeIds;
    uint32_t liveCount = 0;
    uint32_t peakCount = 0;
};

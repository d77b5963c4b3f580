#pragma once

#include "engine/kernel/SlotPool.h"
#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/TileSurfaceIds.h"

#include <array>
#include <cstdint>
#include <memory>

class AGW_TerraForms;

/// A 16 x 16 ring of square tiles that follows a form's focus point. A tile entering the window
/// queues its build jobs; a tile leaving it has every surface built for it released. Jobs run a
/// few per step, newest first. Used by the thread that steps the form's context; no lock.
class TerraTileWindow {
public:
    static constexpr int32_t kSide = 16;
    static constexpr int32_t kTileCount = kSide * kSide;
    /// The key of an empty slot and of no window position.
    static constexpr int32_t kNoTile = 100000000;
    /// A step runs this many jobs while at most kFewPendingJobs are pending, else all of them.
    static constexpr int32_t kJobsPerStep = 2;
    static constexpr int32_t kFewPendingJobs = 48;

    struct Tile {
        int32_t x = kNoTile;
        int32_t z = kNoTile;
        TileSurfaceIds ids;
    };
    struct Job {
        int32_t slot;
        int32_t job;
        uint16_t poolNext;
        uint16_t poolPrev;
    };

    /// Every tile empty, no job, no size and no owner.
    TerraTileWindow();

    /// Tile size in world units (its inverse 1 when the size is not above 1e-6) and jobs per new
    /// tile; every tile emptied (ids kept by the form), the window position forgotten.
    void Configure(AGW_TerraForms* windowOwner, float size, int32_t jobs);
    /// Centres the window on the tile of position: tiles that leave are released, tiles that
    /// enter get their jobs queued.
    void MoveTo(const Vec3f& position);
    /// SetFocus on the owner, MoveTo, then kJobsPerStep jobs (all when many are pending).
    void Step(const Vec3f& position);
    /// MoveTo, then every pending job.
    void RunAll(const Vec3f& position);
    /// Every tile emptied without releasing its ids, every job dropped, no window position.
    void Clear();
    /// Every tile's ids released and its overflow freed, no window position, job storage freed.
    void ReleaseAll();

    /// The slot of tile (x, z) in the ring.
    static int32_t SlotOf(int32_t x, int32_t z) { return (x & (kSide - 1)) + (z & (kSide - 1)) * kSide; }
    /// The tile holding a world coordinate: floor(v x inverse tile size).
    int32_t TileOf(float v) const;

    const Tile& TileAt(int32_t slot) const { return (*tiles)[slot]; }
    int32_t PendingJobs() const { return jobs.GetUsedCount(); }
    /// The job at the head of the list (run next): its slot, or -1 when none is pending.
    int32_t NextJobSlot() const { return jobs.GetHead() != 0 ? jobs[jobs.GetHead()].slot : -1; }
    float TileSize() const { return tileSize; }
    int32_t JobsPerTile() const { return jobsPerTile; }
    int32_t WindowX() const { return windowX; }
    int32_t WindowZ() const { return windowZ; }

private:
    void EvictSlot(int32_t slot);
    void DropJobsOf(int32_t slot);
    void QueueJobs(int32_t slot);
    void RunJobs(int32_t budget);

    std::unique_ptr<std::array<Tile, kTileCount>> tiles;
    float tileSize = 0.0f;
    float inverseTileSize = 1.0f;
    int32_t jobsPerTile = 0;
    int32_t windowX = kNoTile;
    int32_t windowZ = kNoTile;
    AGW_TerraForms* owner = nullptr;
    SlotPool<Job> jobs;
};

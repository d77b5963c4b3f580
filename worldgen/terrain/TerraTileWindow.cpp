/*
 * Keeps a 16 x 16 block of tiles around a position and builds their surfaces through a queue of
 * small jobs. MoveTo hands slots to the tiles that came into range, once EvictSlot has given the
 * old tile's ids back to the owner, and QueueJobs adds their work. RunJobs then has the owner fill
 * each tile's id list. Step spreads that work over calls, while RunAll finishes it at once and
 * sets no focus.
 */
#include "worldgen/terrain/TerraTileWindow.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/AGW_TerraForms.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<bool> gTileJobsFullLogged{false};

constexpr float kSmallestTileSize = 1.0e-6f;
constexpr int32_t kUnlimitedJobs = 100000000;
constexpr float kTileProductLimit = 1.0e9f;

} // namespace

TerraTileWindow::TerraTileWindow() : tiles(std::make_unique<std::array<Tile, kTileCount>>())
{
    Configure(nullptr, 0.0f, 0);
}

void TerraTileWindow::Configure(AGW_TerraForms* windowOwner, float size, int32_t jobCount)
{
    owner = windowOwner;
    tileSize = size;
    inverseTileSize = size > kSmallestTileSize ? 1.0f / size : 1.0f;
    jobsPerTile = jobCount;
    for (Tile& tile : *tiles) {
        tile.x = tile.z = kNoTile;
        tile.ids.Clear(false);
    }
    windowX = windowZ = kNoTile;
}

int32_t TerraTileWindow::TileOf(float v) const
{
    const float product = v * inverseTileSize;   // stored as a 32-bit float first
    // The negated test also catches NaN, and the limit keeps the cast within int32_t; such input
    // lands on tile 0.
    if (!(std::fabs(product) < kTileProductLimit))
        return 0;
    return static_cast<int32_t>(std::floor(product));
}

void TerraTileWindow::MoveTo(const Vec3f& position)
{
    const int32_t tileX = TileOf(position.x);
    const int32_t tileZ = TileOf(position.z);
    if (tileX == windowX && tileZ == windowZ)
        return;
    windowX = tileX;
    windowZ = tileZ;
    for (int32_t row = 0; row < kSide; ++row) {
        const int32_t z = tileZ - kSide / 2 + row;
        for (int32_t column = 0; column < kSide; ++column) {
            const int32_t x = tileX - kSide / 2 + column;
            // Sixteen neighbouring coordinates differ in their low four bits, so each tile of the
            // window has its own slot. Moving from tileX 20 to 21 turns x 12..27 into 13..28: tile
            // 28 takes column 12 from tile 12 and the other columns stay.
            const int32_t slot = SlotOf(x, z);
            Tile& tile = (*tiles)[slot];
            if (tile.x == x && tile.z == z)
                continue;
            if (tile.x < kNoTile)
                EvictSlot(slot);
            tile.ids.Clear(false);
            tile.x = x;
            tile.z = z;
            QueueJobs(slot);
        }
    }
}

void TerraTileWindow::EvictSlot(int32_t slot)
{
    if (owner)
        (*tiles)[slot].ids.ForEach([this](uint16_t id) { owner->ReleaseSurface(id); });
    // A job holds only a slot number, so one left pending would build for whichever tile takes the
    // slot next.
    DropJobsOf(slot);
}

void TerraTileWindow::DropJobsOf(int32_t slot)
{
    for (uint16_t job = jobs.GetHead(); job != 0;) {
        // Read before Free, which may relink the job.
        const uint16_t next = jobs.Next(job);
        if (jobs[job].slot == slot)
            jobs.Free(job);
        job = next;
    }
}

void TerraTileWindow::QueueJobs(int32_t slot)
{
    for (int32_t k = 0; k < jobsPerTile; ++k) {
        const uint16_t job = jobs.Take();
        if (job == 0) {
            if (!gTileJobsFullLogged.exchange(true))
                LogF(kLogChannel, 0, ">? TerraTileWindow: 65530 tile jobs pending, a tile job is skipped");
            return;
        }
        jobs[job].slot = slot;
        jobs[job].job = k;
    }
}

void TerraTileWindow::RunJobs(int32_t budget)
{
    while (jobs.GetHead() != 0 && budget-- > 0) {
        const uint16_t job = jobs.GetHead();
        const Job taken = jobs[job];
        Tile& tile = (*tiles)[taken.slot];
        if (owner)
            owner->BuildTile(tile.ids, tile.x, tile.z, taken.job);
        jobs.Free(job);
    }
}

void TerraTileWindow::Step(const Vec3f& position)
{
    if (owner)
        owner->SetFocus(position);
    MoveTo(position);
    // With one job per tile, a first placement queues 256 jobs and runs them all, while a move by
    // one column queues 16 and runs 2 per step.
    RunJobs(PendingJobs() <= kFewPendingJobs ? kJobsPerStep : kUnlimitedJobs);
}

void TerraTileWindow::RunAll(const Vec3f& position)
{
    MoveTo(position);
    RunJobs(kUnlimitedJobs);
}

void TerraTileWindow::Clear()
{
    for (Tile& tile : *tiles) {
        tile.x = tile.z = kNoTile;
        tile.ids.Clear(false);
    }
    jobs.Clear(false);
    windowX = windowZ = kNoTile;
}

void TerraTileWindow::ReleaseAll()
{
    for (int32_t slot = 0; slot < kTileCount; ++slot) {
        Tile& tile = (*tiles)[slot];
        if (tile.x < kNoTile)
            EvictSlot(slot);
        tile.ids.Clear(true);
        tile.x = tile.z = kNoTile;
    }
    windowX = windowZ = kNoTile;
    jobs.Clear(true);
}

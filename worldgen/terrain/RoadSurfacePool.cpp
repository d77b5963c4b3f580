/*
 * Hands out 16-bit ids for a fixed array of road records, using a stack of free ids and one atomic
 * flag per record. The pool lock guards the stack and the counts, while Get and IsLive read only
 * the flag. Id n lives at index n - 1, which leaves 0 free to mean no surface.
 */
#include "worldgen/terrain/RoadSurfacePool.h"

namespace {

// The program's pool while any road form holds it.
std::mutex gRoadSurfacePoolLock;
// Weak, so this global does not keep the records alive: they go with the last shared pointer, and
// the next Acquire makes a new pool.
std::weak_ptr<RoadSurfacePool> gRoadSurfacePool;

} // namespace

std::shared_ptr<RoadSurfacePool> RoadSurfacePool::Acquire()
{
    std::lock_guard<std::mutex> guard(gRoadSurfacePoolLock);
    std::shared_ptr<RoadSurfacePool> pool = gRoadSurfacePool.lock();
    if (!pool) {
        pool = std::make_shared<RoadSurfacePool>();
        gRoadSurfacePool = pool;
    }
    return pool;
}

RoadSurfacePool::RoadSurfacePool()
    : records(std::make_unique<cA_RoadSegment[]>(kCapacity)), live(std::make_unique<std::atomic<bool>[]>(kCapacity))
{
    freeIds.reserve(kCapacity);
    // Popped from the back: ids come out 1, 2, 3, ...
    for (uint32_t id = kCapacity; id >= 1; --id)
        freeIds.push_back(static_cast<uint16_t>(id));
    for (uint32_t i = 0; i < kCapacity; ++i)
        live[i].store(false, std::memory_order_relaxed);
}

uint16_t RoadSurfacePool::NewSurface()
{
    std::lock_guard<std::mutex> guard(lock);
    if (freeIds.empty())
        return kExhausted;
    const uint16_t id = freeIds.back();
    freeIds.pop_back();
    records[id - 1].ResetRecord();
    // Set after the reset and with release order: a thread that reads true in IsLive also sees the
    // reset record.
    live[id - 1].store(true, std::memory_order_release);
    ++liveCount;
    if (liveCount > peakCount)
        peakCount = liveCount;
    return id;
}

void RoadSurfacePool::FreeLocked(uint16_t id)
{
    // Without the flag test a second free would push the id twice, and two owners would get one
    // record. kExhausted (65535) lies above kCapacity and is dropped here too.
    if (id == 0 || id > kCapacity || !live[id - 1].load(std::memory_order_relaxed))
        return;
    live[id - 1].store(false, std::memory_order_release);
    records[id - 1].ResetRecord();
    // The last id freed is the first reused: free 5, then 9, and NewSurface answers 9.
    freeIds.push_back(id);
    --liveCount;
}

void RoadSurfacePool::FreeSurface(uint16_t id)
{
    std::lock_guard<std::mutex> guard(lock);
    FreeLocked(id);
}

void RoadSurfacePool::FreeAll()
{
    std::lock_guard<std::mutex> guard(lock);
    // Rebuilt as a fresh pool's stack, so that ids come out 1, 2, 3, ... again.
    freeIds.clear();
    for (uint32_t id = kCapacity; id >= 1; --id) {
        if (live[id - 1].load(std::memory_order_relaxed)) {
            live[id - 1].store(false, std::memory_order_release);
            records[id - 1].ResetRecord();
        }
        freeIds.push_back(static_cast<uint16_t>(id));
    }
    // peakCount is kept, so it still tells the highest use since the pool was made.
    liveCount = 0;
}

cA_RoadSegment* RoadSurfacePool::Get(uint16_t id)
{
    return IsLive(id) ? &records[id - 1] : nullptr;
}

bool RoadSurfacePool::IsLive(uint16_t id) const
{
    return id != 0 && id <= kCapacity && live[id - 1].load(std::memory_order_acquire);
}

uint32_t RoadSurfacePool::LiveCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return liveCount;
}

uint32_t RoadSurfacePool::PeakCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return peakCount;
}

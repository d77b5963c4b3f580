#pragma once

#include "engine/kernel/LinkedPool.h"
#include "worldgen/terrain/cA_BaseSurface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class GenWorldContext;

/// The surface mirror queue: the bounded, locked queue through which the forms of the first
/// generation context (generation thread) send the surfaces they create and release to the same
/// forms of the second context (main thread). Keeps, for every mirrored surface, a handle entry
/// that records where its copy lives. Every access to either list holds Lock(); producers wait in
/// WaitForRoom while the queue is over its limit, leaving the lock so that the consumer drains it.
class AGW_TerraCache {
public:
    static constexpr uint32_t kRequestLimit = 4096;
    /// Surfaces keep their handle in 16 bits: a creation whose handle would not fit is refused.
    static constexpr uint32_t kMaxHandle = 0xFFFF;
    /// The consumer leaves at most this much request storage behind.
    static constexpr uint32_t kKeptRequestCapacity = 256;

    enum class Kind : uint32_t { None = 0, Create = 1, Remove = 2 };

    struct MirrorRequest {
        std::unique_ptr<cA_BaseSurface> copy;   ///< owned by the request until it is applied or dropped
        Kind kind = Kind::None;
        uint32_t handle = 0;
    };
    struct MirrorHandle {
        const cA_BaseSurface* prototype = nullptr;   ///< performs the removal
        uint32_t value = 0;                         ///< the copy's id in the second context; 0 before
        uint32_t tag = 0;                           ///< handed to AddToForms
    };

    AGW_TerraCache();
    virtual ~AGW_TerraCache();
    AGW_TerraCache(const AGW_TerraCache&) = delete;
    AGW_TerraCache& operator=(const AGW_TerraCache&) = delete;

    std::mutex& Lock() { return lock; }
    /// With the lock held: while more than kRequestLimit requests are queued, leaves the lock,
    /// sleeps 10 ms and takes it again.
    void WaitForRoom(std::unique_lock<std::mutex>& held);
    /// With the lock held: queues a creation carrying a clone of surface; answers its handle, or 0
    /// (nothing queued, one log line per run) when the handle would not fit 16 bits.
    uint32_t QueueCreate(uint32_t tag, const cA_BaseSurface& prototype, const cA_BaseSurface& surface);
    /// With the lock held: queues the removal of a handle's copy.
    void QueueRemove(uint32_t handle);
    /// With the lock held: unlinks a request, deleting its copy; answers the next older request.
    uint32_t RemoveRequest(uint32_t request);
    /// The discard path: under the lock, from the oldest, a creation's handle value becomes 0 and a
    /// removal frees its handle; every request is removed and the request storage freed.
    void DropAll();
    /// The consumer: under the lock, from the oldest, a creation adds its copy to the target's
    /// forms and keeps the new id in its handle, a removal removes the handle's id through its
    /// prototype and frees the handle; then the request storage is cut to kKeptRequestCapacity.
    /// The number of requests applied.
    uint32_t ApplyAll(const MirrorTarget& target);
    /// Under the lock: more than kRequestLimit requests queued.
    bool IsOverLimit();

    /// With the lock held.
    uint32_t RequestCount() const { return requests.Count(); }
    uint32_t HandleCount() const { return handles.Count(); }
    uint32_t RequestCapacity() const { return requests.Capacity(); }
    const MirrorHandle& Handle(uint32_t index) const { return handles[index]; }
    bool IsHandleInUse(uint32_t index) const { return handles.IsUsed(index); }

    /// Replaces the 10 ms sleep of WaitForRoom (tests count the waits instead).
    void SetRoomSleep(std::function<void()> sleep) { roomSleep = std::move(sleep); }

private:
    using RequestList = LinkedPool<MirrorRequest, uint32_t, 0xFFFFFFFEu>;
    using HandleList = LinkedPool<MirrorHandle, uint32_t, 0xFFFFFFFEu>;

    uint32_t TakeRequest(Kind kind, uint32_t handle);

    std::mutex lock;
    /// Guarded by lock; the generation thread produces, the main thread consumes.
    RequestList requests;
    HandleList handles;
    std::function<void()> roomSleep;
};

/// The forms' way in: 0 when the context's mirror switch is off; else, under the lock of the
/// context's first mirror queue and after WaitForRoom, QueueCreate. The answer fits 16 bits.
uint16_t QueueCreateIfMirrored(GenWorldContext& context, const cA_BaseSurface& surface, uint32_t tag,
                               const cA_BaseSurface& prototype);

/// Applies a thread context's mirror queue to the main context (main thread). Surfaces that came
/// or went change the ground: the main context's cached heights and normals are dropped then, and
/// the triangle cache is emptied, its terrain cells having been built from those heights.
void ApplyMirrorRequests(GenWorldContext& mainContext, AGW_TerraCache& queue);

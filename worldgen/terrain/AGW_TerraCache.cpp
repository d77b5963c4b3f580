/*
 * Carries surface creations and removals from one generation context to another through a locked
 * first-in, first-out list of requests. A creation reserves a handle and stores a clone; applying
 * it puts the copy into the target's forms and notes the new id in the handle, which the later
 * removal uses to find the copy. QueueCreateIfMirrored is the producer's entry, and
 * ApplyMirrorRequests is the consumer's, which also drops data computed from the old ground.
 */
#include "worldgen/terrain/AGW_TerraCache.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Thread_Z.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <atomic>

namespace {

std::atomic<bool> gMirrorHandleRefusedLogged{false};

constexpr uint64_t kRoomSleepMicroseconds = 10000;

} // namespace

AGW_TerraCache::AGW_TerraCache() : roomSleep([] { Thread_Z::Sleep(kRoomSleepMicroseconds); }) {}

AGW_TerraCache::~AGW_TerraCache()
{
    std::lock_guard<std::mutex> guard(lock);
    handles.Clear(true);
    requests.Clear(true);
}

void AGW_TerraCache::WaitForRoom(std::unique_lock<std::mutex>& held)
{
    // The lock must be free during the sleep, because ApplyAll takes the same one to drain the
    // list. The test is for more than the limit: with 4096 requests queued a creation still goes
    // in, and with 4097 it waits.
    while (requests.Count() > kRequestLimit) {
        held.unlock();
        roomSleep();
        held.lock();
    }
}

uint32_t AGW_TerraCache::TakeRequest(Kind kind, uint32_t handle)
{
    const uint32_t request = requests.Take();
    if (request != 0) {
        requests[request].kind = kind;
        requests[request].handle = handle;
    }
    return request;
}

uint32_t AGW_TerraCache::QueueCreate(uint32_t tag, const cA_BaseSurface& prototype, const cA_BaseSurface& surface)
{
    // The handle index is checked before anything is taken, so a refusal leaves both lists
    // unchanged.
    const uint32_t next = handles.NextIndex();
    if (next == 0 || next > kMaxHandle) {
        // exchange returns the previous value, so the first refusal logs and later ones, from any
        // queue, stay silent.
        if (!gMirrorHandleRefusedLogged.exchange(true))
            LogF(kLogChannel, 0, ">? AGW_TerraCache: 65535 surfaces mirrored, a surface is not mirrored");
        return 0;
    }
    // The request is taken before the handle, so a failure here leaves no handle behind; its
    // handle number is filled in below.
    const uint32_t request = TakeRequest(Kind::Create, 0);
    if (request == 0)
        return 0;
    const uint32_t handle = handles.Take();
    // The prototype is kept by address and must outlive the handle, whereas the surface is cloned
    // and may change or go afterwards.
    handles[handle].prototype = &prototype;
    handles[handle].tag = tag;
    handles[handle].value = 0;
    requests[request].handle = handle;
    requests[request].copy = surface.Clone();
    return handle;
}

void AGW_TerraCache::QueueRemove(uint32_t handle)
{
    TakeRequest(Kind::Remove, handle);
}

uint32_t AGW_TerraCache::RemoveRequest(uint32_t request)
{
    // Read before Free, which unlinks the request.
    const uint32_t older = requests.Older(request);
    requests.Free(request);   // deletes the copy
    return older;
}

void AGW_TerraCache::DropAll()
{
    std::lock_guard<std::mutex> guard(lock);
    for (uint32_t request = requests.Tail(); request != 0; request = requests.Tail()) {
        const MirrorRequest& r = requests[request];
        if (handles.IsUsed(r.handle)) {
            // The handle stays in use with value 0, so a removal applied later frees it without
            // calling any form.
            if (r.kind == Kind::Create)
                handles[r.handle].value = 0;
            else if (r.kind == Kind::Remove)
                handles.Free(r.handle);
        }
        RemoveRequest(request);
    }
    requests.Clear(true);
}

uint32_t AGW_TerraCache::ApplyAll(const MirrorTarget& target)
{
    std::lock_guard<std::mutex> guard(lock);
    uint32_t applied = 0;
    // Going from the oldest matters: if a creation stores id 7 in its handle, the removal queued
    // after it finds 7 there and frees the handle.
    for (uint32_t request = requests.Tail(); request != 0; request = requests.Tail()) {
        const MirrorRequest& r = requests[request];
        if (handles.IsUsed(r.handle)) {
            MirrorHandle& handle = handles[r.handle];
            if (r.kind == Kind::Create && r.copy) {
                handle.value = r.copy->AddToForms(target, handle.tag);
            } else if (r.kind == Kind::Remove) {
                if (handle.value != 0 && handle.prototype)
                    handle.prototype->RemoveFromForms(target, static_cast<uint16_t>(handle.value));
                handles.Free(r.handle);
            }
        }
        RemoveRequest(request);
        // Requests whose handle is no longer in use are counted too.
        ++applied;
    }
    requests.Clear(false);
    requests.ShrinkEmpty(kKeptRequestCapacity);
    return applied;
}

bool AGW_TerraCache::IsOverLimit()
{
    std::lock_guard<std::mutex> guard(lock);
    return requests.Count() > kRequestLimit;
}

uint16_t QueueCreateIfMirrored(GenWorldContext& context, const cA_BaseSurface& surface, uint32_t tag,
                               const cA_BaseSurface& prototype)
{
    if (!context.MirrorRequests())
        return 0;
    AGW_TerraCache& queue = context.MirrorQueue();
    std::unique_lock<std::mutex> held(queue.Lock());
    queue.WaitForRoom(held);
    return static_cast<uint16_t>(queue.QueueCreate(tag, prototype, surface));
}

void ApplyMirrorRequests(GenWorldContext& mainContext, AGW_TerraCache& queue)
{
    // Heights read before a road or a flat reached the main context would stay without it, and so
    // would the terrain cells that the collision built from them: a vehicle put down before the
    // world's flats arrived would go on resting on the ground as it was.
    if (queue.ApplyAll(MirrorTarget{&mainContext}) == 0)
        return;
    if (mainContext.Altitude().IsSetUp())
        mainContext.Altitude().SetupLatticeTables();
    if (gData.colTriangleCache != nullptr)
        gData.colTriangleCache->Reset();
}

#pragma once

#include "engine/render/BufferLockStats.h"

#include <cstdint>

/// A system-memory buffer (Fake is the fake vertex or index buffer) whose locks and unlocks are
/// counted in a back end's statistics, which must outlive it; size is the fake buffer's own
/// constructor argument.
template <class Fake>
class LockCountedBuffer : public Fake {
public:
    LockCountedBuffer(uint32_t size, int32_t bufferId, BufferLockStats& lockStats)
        : Fake(size), id(bufferId), stats(lockStats)
    {
    }

    void* Lock(uint32_t offset, uint32_t size, uint32_t lockFlags) override
    {
        void* storage = Fake::Lock(offset, size, lockFlags);
        if (storage)
            stats.CountLock(lockDepth);
        return storage;
    }

    void Unlock() override
    {
        Fake::Unlock();
        stats.CountUnlock(lockDepth);
    }

    int32_t GetId() const { return id; }
    int32_t GetLockDepth() const { return lockDepth; }

private:
    int32_t id;
    BufferLockStats& stats;
    int32_t lockDepth = 0;
};

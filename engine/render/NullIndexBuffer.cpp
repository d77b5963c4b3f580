/*
 * Forwards locks and unlocks to the system-memory buffer and reports them to the shared
 * statistics, leaving out a lock that returned null and so gave no storage.
 */
#include "engine/render/NullIndexBuffer.h"

NullIndexBuffer::NullIndexBuffer(uint32_t indexCount, int32_t bufferId, BufferLockStats& lockStats)
    : FakeIndexBuffer_Z(indexCount), id(bufferId), stats(lockStats)
{
}

void* NullIndexBuffer::Lock(uint32_t offset, uint32_t size, uint32_t lockFlags)
{
    void* storage = FakeIndexBuffer_Z::Lock(offset, size, lockFlags);
    if (storage)
        stats.CountLock(lockDepth);
    return storage;
}

void NullIndexBuffer::Unlock()
{
    FakeIndexBuffer_Z::Unlock();
    stats.CountUnlock(lockDepth);
}

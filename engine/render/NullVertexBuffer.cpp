/*
 * Backs a vertex buffer with system memory and reports its locks and unlocks to shared statistics;
 * a lock that yields no storage is not counted.
 */
#include "engine/render/NullVertexBuffer.h"

NullVertexBuffer::NullVertexBuffer(uint32_t size, int32_t bufferId, BufferLockStats& lockStats)
    : FakeVertexBuffer_Z(size), id(bufferId), stats(lockStats)
{
}

void* NullVertexBuffer::Lock(uint32_t offset, uint32_t size, uint32_t lockFlags)
{
    void* storage = FakeVertexBuffer_Z::Lock(offset, size, lockFlags);
    if (storage)
        stats.CountLock(lockDepth);
    return storage;
}

void NullVertexBuffer::Unlock()
{
    FakeVertexBuffer_Z::Unlock();
    stats.CountUnlock(lockDepth);
}

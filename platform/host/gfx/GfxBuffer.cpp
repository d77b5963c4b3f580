/*
 * Hands out pointers into its own byte copy and reports the written range to the sink on unlock.
 * One lock can be open at a time, and destruction tells the sink to let go of the resource.
 */
#include "platform/host/gfx/GfxBuffer.h"

namespace host {

GfxBuffer::GfxBuffer(GfxResourceSink& sink, GfxResourceKind kind, uint32_t id, uint32_t size, uint32_t usage,
                     GfxPool pool)
    : sink(sink), kind(kind), id(id), usage(usage), pool(pool), bytes(size)
{
}

GfxBuffer::~GfxBuffer()
{
    sink.ResourceReleased(kind, id, backendName);
}

GfxResult GfxBuffer::Lock(uint32_t offset, uint32_t size, void*& data, uint32_t lockFlags)
{
    const uint32_t total = Size();
    if (locked || offset > total)
        return GfxResult::InvalidCall;
    const uint32_t length = size == 0 ? total - offset : size;
    // Subtracting avoids the wrap that offset + size could have; offset is already known to be
    // within total.
    if (length > total - offset)
        return GfxResult::InvalidCall;
    locked = true;
    lockedForWrite = (lockFlags & kGfxLockReadOnly) == 0;
    lockOffset = offset;
    lockSize = length;
    data = bytes.data() + offset;
    return GfxResult::Ok;
}

GfxResult GfxBuffer::Unlock()
{
    if (!locked)
        return GfxResult::InvalidCall;
    locked = false;
    // Read-only and empty locks have nothing to send.
    if (lockedForWrite && lockSize > 0)
        sink.BufferUnlocked(*this, lockOffset, lockSize);
    return GfxResult::Ok;
}

} // namespace host

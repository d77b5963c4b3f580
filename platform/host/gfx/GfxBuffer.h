#pragma once

#include "platform/host/gfx/GfxResourceSink.h"
#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace host {

/// Bytes of vertices or 16-bit indices. The buffer keeps a copy of its bytes, which locks hand out;
/// the back end sends the locked range to the device on unlock. Base of GfxVertexBuffer and
/// GfxIndexBuffer, which exist so that a vertex buffer cannot be bound as indices.
class GfxBuffer {
public:
    GfxBuffer(GfxResourceSink& sink, GfxResourceKind kind, uint32_t id, uint32_t size, uint32_t usage,
              GfxPool pool);
    ~GfxBuffer();
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    uint32_t Id() const { return id; }
    uint32_t Size() const { return static_cast<uint32_t>(bytes.size()); }
    uint32_t Usage() const { return usage; }
    GfxPool Pool() const { return pool; }
    bool IsLocked() const { return locked; }

    /// size 0 locks from offset to the end. InvalidCall for a range past the end or a second lock.
    GfxResult Lock(uint32_t offset, uint32_t size, void*& data, uint32_t lockFlags);
    GfxResult Unlock();

    const std::vector<uint8_t>& Bytes() const { return bytes; }

    uint32_t backendName = 0;

private:
    GfxResourceSink& sink;
    GfxResourceKind kind;
    uint32_t id;
    uint32_t usage;
    GfxPool pool;
    std::vector<uint8_t> bytes;
    bool locked = false;
    bool lockedForWrite = false;
    uint32_t lockOffset = 0;
    uint32_t lockSize = 0;
};

} // namespace host

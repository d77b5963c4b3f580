/*
 * A buffer whose resource kind is fixed to VertexBuffer; storage, locking and release are left to
 * GfxBuffer.
 */
#pragma once

#include "platform/host/gfx/GfxBuffer.h"

namespace host {

/// Vertices for stream sources.
class GfxVertexBuffer final : public GfxBuffer {
public:
    GfxVertexBuffer(GfxResourceSink& sink, uint32_t id, uint32_t size, uint32_t usage, GfxPool pool)
        : GfxBuffer(sink, GfxResourceKind::VertexBuffer, id, size, usage, pool)
    {
    }
};

} // namespace host

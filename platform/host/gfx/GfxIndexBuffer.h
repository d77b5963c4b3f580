/*
 * An index buffer adds only its resource kind; storage, locking and release are left to GfxBuffer.
 */
#pragma once

#include "platform/host/gfx/GfxBuffer.h"

namespace host {

/// 16-bit indices.
class GfxIndexBuffer final : public GfxBuffer {
public:
    GfxIndexBuffer(GfxResourceSink& sink, uint32_t id, uint32_t size, uint32_t usage, GfxPool pool)
        : GfxBuffer(sink, GfxResourceKind::IndexBuffer, id, size, usage, pool)
    {
    }
};

} // namespace host

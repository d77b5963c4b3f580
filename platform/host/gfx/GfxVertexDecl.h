#pragma once

#include "platform/host/gfx/GfxResourceSink.h"
#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace host {

/// The layout of the vertex streams: which stream, offset and type feed each program input,
/// named by usage and usage index.
class GfxVertexDecl {
public:
    GfxVertexDecl(GfxResourceSink& sink, uint32_t id, std::span<const GfxVertexElement> elements)
        : sink(sink), id(id), elements(elements.begin(), elements.end())
    {
    }
    ~GfxVertexDecl() { sink.ResourceReleased(GfxResourceKind::VertexDecl, id, 0); }
    GfxVertexDecl(const GfxVertexDecl&) = delete;
    GfxVertexDecl& operator=(const GfxVertexDecl&) = delete;

    uint32_t Id() const { return id; }
    const std::vector<GfxVertexElement>& Elements() const { return elements; }

private:
    GfxResourceSink& sink;
    uint32_t id;
    std::vector<GfxVertexElement> elements;
};

} // namespace host

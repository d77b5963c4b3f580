#pragma once

#include "platform/host/gfx/GfxResourceSink.h"
#include "platform/host/gfx/GfxTypes.h"

#include <cstdint>

namespace host {

/// An occlusion query: counts the samples that pass between its begin and end issues.
class GfxQuery {
public:
    GfxQuery(GfxResourceSink& sink, uint32_t id, GfxQueryType type) : sink(sink), id(id), type(type) {}
    ~GfxQuery() { sink.ResourceReleased(GfxResourceKind::Query, id, backendName); }
    GfxQuery(const GfxQuery&) = delete;
    GfxQuery& operator=(const GfxQuery&) = delete;

    uint32_t Id() const { return id; }
    GfxQueryType Type() const { return type; }

    uint32_t backendName = 0;
    bool begun = false;     ///< between a begin and an end issue
    bool issued = false;    ///< an end was issued since the last begin

private:
    GfxResourceSink& sink;
    uint32_t id;
    GfxQueryType type;
};

} // namespace host

/*
 * Keeps the vertices of finished trails in shared vertex buffer pages, so that they are written
 * once and not streamed again each frame. RegisterGeometry gives a record its id and marks it
 * frozen, then PlaceGeometry finds room in a page, adds a range and copies the vertices in.
 * UnregisterGeometry takes the range out again and leaves a gap that a later record can fill.
 * BuildPageStrips turns the ranges into draw records in setB of the current frame slot. It all
 * rests on the ranges of a page staying sorted by start and not overlapping.
 */
#include "game/weather/SpecialEffectsManager_G.h"

#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "game/weather/FxVertex.h"
#include "game/weather/SpecialEffectsRibbonTrail_G.h"

namespace {

constexpr int32_t kPageVertices = FxGeometryPage::kCapacity;
constexpr uint32_t kTrailBytes = sizeof(FxTrailVertex);

// Where a range of need vertices fits in a page, or -1: after the last range, before the first,
// else in the first gap between two ranges that holds it. Sets insertAt to its index.
int32_t FindRange(const FxGeometryPage& page, int32_t need, uint32_t& insertAt)
{
    const DynArray_Z<FxGeometryRange, 8>& ranges = page.ranges;
    const uint32_t count = ranges.GetCount();
    // An empty page accepts any need without a check, so the caller must already have held need to
    // the page capacity, as RegisterGeometry does.
    if (count == 0) {
        insertAt = 0;
        return 0;
    }
    const FxGeometryRange& last = ranges[count - 1];
    if (last.start + last.count + need < kPageVertices) {
        insertAt = count;
        return last.start + last.count;
    }
    if (need <= ranges[0].start) {
        insertAt = 0;
        return 0;
    }
    // With ranges at 0 to 10 and 14 to 20 and a need of 4, the gap 14 - 10 = 4 just fits: the
    // result is 10 and insertAt is 1.
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const int32_t end = ranges[i].start + ranges[i].count;
        if (ranges[i + 1].start - end >= need) {
            insertAt = i + 1;
            return end;
        }
    }
    return -1;
}

} // namespace

bool SpecialEffectsManager_G::RegisterGeometry(SpecialEffectsRibbonTrail_G& record)
{
    // Need = the vertices and their two join copies, which must stay within one page.
    if (record.VertexCount() < 1 || static_cast<uint32_t>(record.VertexCount()) > record.vertices.GetCount())
        return false;
    if (record.VertexCount() + 2 > kPageVertices) {
        LogF(kLogChannel, 0, ">? effects: a track of %d vertices is larger than a geometry page, not kept",
             record.VertexCount());
        return false;
    }
    record.staticStripId = nextGeometryId++;
    geometryIds.Insert(record.staticStripId, 0);
    // AppendRibbonTrails skips frozen records, so from here on the trail is drawn from its page
    // alone and not a second time from the stream.
    record.frozen = 1;
    return PlaceGeometry(record);
}

// Takes the first page with room and makes a new one only when none has any. It relies on the
// checks in RegisterGeometry: at least one vertex, and need no larger than a page.
bool SpecialEffectsManager_G::PlaceGeometry(const SpecialEffectsRibbonTrail_G& record)
{
    const int32_t need = record.VertexCount() + 2;
    FxGeometryPage* page = nullptr;
    int32_t start = -1;
    uint32_t insertAt = 0;
    for (FxGeometryPage& candidate : geometryPages) {
        // Each call may overwrite insertAt, so its value counts only together with a start that is
        // not negative.
        start = FindRange(candidate, need, insertAt);
        if (start >= 0) {
            page = &candidate;
            break;
        }
    }
    if (page == nullptr) {
        VertexBuffer_Z* buffer =
            renderer != nullptr ? renderer->CreateVertexBuffer(FxGeometryPage::kBytes, Renderer_Z::kPooledBufferFlags)
                                : nullptr;
        if (buffer == nullptr)
            return false;
        geometryPages.emplace_back();
        page = &geometryPages.back();
        page->buffer = buffer;
        start = 0;
        insertAt = 0;
    }
    // Inserting at insertAt keeps the ranges in order of start. FindRange measures gaps between
    // neighbours and BuildPageStrips joins them, so both would go wrong on an unsorted list.
    page->ranges.Insert(FxGeometryRange{start, need, record.staticStripId}, insertAt);
    auto* out = static_cast<FxTrailVertex*>(
        page->buffer->Lock(static_cast<uint32_t>(start) * kTrailBytes, static_cast<uint32_t>(need) * kTrailBytes, 0));
    if (out == nullptr)
        return false;
    const FxTrailVertex* v = record.vertices.GetArray();
    const int32_t n = record.VertexCount();
    // The first and last vertex are doubled, so where two ranges touch, the strip runs a, a, b, b
    // and the triangles across the join have no area.
    out[0] = v[0];
    for (int32_t i = 0; i < n; ++i)
        out[1 + i] = v[i];
    out[n + 1] = v[n - 1];
    page->buffer->Unlock();
    return true;
}

void SpecialEffectsManager_G::UnregisterGeometry(SpecialEffectsRibbonTrail_G& record)
{
    if (record.frozen == 0)
        return;
    for (uint32_t i = 0; i < geometryIds.GetCount(); ++i) {
        if (geometryIds[i] == record.staticStripId) {
            geometryIds.RemoveAt(i);
            break;
        }
    }
    record.frozen = 0;
    // Only the range is dropped. The vertices stay in the buffer but no record covers them, and
    // the page remains for reuse even when it is empty.
    for (FxGeometryPage& page : geometryPages) {
        for (uint32_t i = 0; i < page.ranges.GetCount(); ++i) {
            if (page.ranges[i].id == record.staticStripId) {
                page.ranges.RemoveAt(i);
                return;
            }
        }
    }
}

void SpecialEffectsManager_G::BuildPageStrips()
{
    // Ranges that follow each other without a gap are drawn as one strip, their outer join copies
    // left out.
    for (FxGeometryPage& page : geometryPages) {
        const uint32_t count = page.ranges.GetCount();
        uint32_t i = 0;
        while (i < count) {
            const int32_t runStart = page.ranges[i].start;
            int32_t runEnd = runStart + page.ranges[i].count;
            ++i;
            while (i < count && page.ranges[i].start == runEnd) {
                runEnd += page.ranges[i].count;
                ++i;
            }
            // Ranges of 12 and 8 vertices from 0 form a run of 20. Without the two outer copies
            // that is 18 vertices from vertex 1, or 16 triangles.
            const int32_t vertices = runEnd - runStart - 2;
            // A run holding one trail of one or two vertices has no triangle to draw.
            if (vertices < 3)
                continue;
            FxDrawRecord& record = setB[frameSlot][setB[frameSlot].AddSlot()];
            PrimitiveRecord& p = record.primitive;
            p = PrimitiveRecord{};
            p.vertexBuffer = page.buffer;
            p.primitiveType = PrimitiveRecord::kTriangleStrip;
            p.declaration = 15;
            p.maxIndex = static_cast<uint16_t>(kQuadIndexCount);
            p.vertexStart = static_cast<uint32_t>(runStart + 1);
            p.vertexCount = static_cast<uint32_t>(vertices);
            p.primitiveCount = static_cast<uint32_t>(vertices - 2);
            p.stride = static_cast<uint16_t>(kTrailBytes);
            record.layer = 27;
            record.material = 15;
            record.stateFlag = 1;
            record.depth = 1000.0f;
        }
    }
}

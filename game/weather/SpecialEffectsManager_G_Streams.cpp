/*
 * Turns the effects of a frame into vertices and draw records. The Append methods reserve room in
 * a locked stream buffer, add a record that starts at the current write count, write the vertices
 * and then advance that count; the order matters because the record reads the count. Sprites,
 * quads and ribbons go to setA, trails to setB and projection quads to setC, all for the current
 * frame slot. BeginFrameSlot moves to the next slot and resets the counts, FirstFill must run
 * before SecondFill, and UnlockFrameBuffers ends the writing. Tanks with their own vertex buffer
 * bypass the streams and are drawn by DrawSelfDrawnTanks.
 */
#include "game/weather/SpecialEffectsManager_G.h"

#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "game/weather/FXParticlesDraw_G.h"
#include "game/weather/FxVertex.h"
#include "game/weather/FxVertexWriters.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsProjection_G.h"
#include "game/weather/SpecialEffectsQuad_G.h"
#include "game/weather/SpecialEffectsRibbonTrail_G.h"
#include "game/weather/SpecialEffectsTank_G.h"
#include "game/weather/SpecialEffectsOrientedBillboard_G.h"
#include "game/weather/SpecialEffectsRibbon_G.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint16_t kEffectVertexFormat = 15;
constexpr uint16_t kQuadStride = 32;
constexpr uint16_t kTrackStride = 56;
constexpr float kTrackRecordDepth = 1000.0f;
constexpr uint32_t kSortParticles = 0x8;
constexpr int32_t kSplitIndices = SpecialEffectsManager_G::kQuadIndexCount;

// The split records of every self-drawn tank of a frame, so that the block holding them is sized
// once: the renderer keeps pointers to the records it was given.
uint32_t SplitRecordsNeeded(const DynArray_Z<SpecialEffectsTank_G*, 8>& tanks)
{
    uint32_t needed = 0;
    // The filter must match the one in DrawSelfDrawnTanks. The minus one leaves a last full index
    // buffer to the tank's own record: 4096 quads need no split record, 4097 need one.
    for (const SpecialEffectsTank_G* tank : tanks)
        if (tank->active > 0 && tank->ownBuffer != 0 && tank->vertexBuffer != nullptr)
            needed += static_cast<uint32_t>(std::max(0, (6 * tank->active - 1) / kSplitIndices));
    return needed;
}

void SetPrimitive(PrimitiveRecord& p, VertexBuffer_Z* vb, IndexBuffer_Z* ib, uint16_t type, uint32_t start,
                  uint32_t vertices, uint32_t primitives, uint16_t stride)
{
    // Slots are reused, so the whole record goes back to its defaults first and no field of an
    // earlier use survives.
    p = PrimitiveRecord{};
    p.vertexBuffer = vb;
    p.indexBuffer = ib;
    p.primitiveType = type;
    p.declaration = kEffectVertexFormat;
    p.minIndex = 0;
    p.maxIndex = static_cast<uint16_t>(SpecialEffectsManager_G::kQuadIndexCount);
    p.vertexStart = start;
    p.vertexCount = vertices;
    p.primitiveCount = primitives;
    p.stride = stride;
}

bool HasStrip(const SpecialEffectsRibbon_G& r)
{
    return r.points.GetCount() >= 2;
}

// Two vertices for each point plus two join copies: 5 points take 12. A ribbon with fewer than two
// points takes none, and WriteRibbons skips it by the same test.
int32_t RibbonSize(const SpecialEffectsRibbon_G& r)
{
    return HasStrip(r) ? 2 * static_cast<int32_t>(r.points.GetCount()) + 2 : 0;
}

} // namespace

int32_t RibbonVertexCount(const SpecialEffectsRibbon_G* ribbons, int32_t count)
{
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum += RibbonSize(ribbons[i]);
    // The first ribbon has no leading copy and the last no trailing one, hence the 2. Ribbons of 3
    // and 5 points give 8 + 12 - 2 = 18; with nothing to draw, the sum of -2 becomes 0.
    return std::max(sum - 2, 0);
}

// Makes room for n vertices in one piece within a single buffer. used counts the buffers taken
// this frame and written the vertices in the current one. The caller advances written after
// writing; until then a second reservation would return the same place.
FxStreamBuffer* SpecialEffectsManager_G::ReserveStream(DynArray_Z<FxStreamBuffer, 8>& stream, int32_t& used,
                                                       int32_t& written, int32_t n, uint32_t bytes, uint8_t*& write)
{
    if (renderer == nullptr || n > kStreamVertices)
        return nullptr;
    // A request that doesn't fit moves on to the next buffer and leaves the rest of this one
    // unused: with 8000 of 8192 written, 400 more start a new buffer.
    if (written + n > kStreamVertices || used == 0)
        ++used;
    // Buffers stay in the stream from frame to frame, so one is created only when a frame needs
    // more than any earlier use of this context did.
    if (static_cast<uint32_t>(used) > stream.GetCount()) {
        VertexBuffer_Z* buffer = renderer->CreateVertexBuffer(bytes, Renderer_Z::kPooledBufferFlags);
        if (buffer == nullptr) {
            // Taking the step back keeps used on a buffer that exists, so a later, smaller request
            // can still use what is left of it.
            --used;
            return nullptr;
        }
        stream.Add(FxStreamBuffer{0, buffer});
    }
    FxStreamBuffer& current = stream[static_cast<uint32_t>(used - 1)];
    // A buffer is locked once, at its first use in the frame, and write keeps the address of its
    // start until another buffer is locked. Callers add written to it themselves.
    if (current.locked == 0) {
        write = static_cast<uint8_t*>(current.buffer->Lock(0, bytes, 0));
        written = 0;
        if (write == nullptr)
            return nullptr;
        current.locked = 1;
    }
    return &current;
}

FxQuadVertex* SpecialEffectsManager_G::ReserveQuadVertices(int32_t n)
{
    FxFrameContext& c = CurrentContext();
    if (ReserveStream(c.streamA, c.aBuffersUsed, c.aWritten, n, FxFrameContext::kStreamABytes, streamAWrite) == nullptr)
        return nullptr;
    // The cast comes before the addition, so aWritten counts whole vertices here and not bytes.
    return reinterpret_cast<FxQuadVertex*>(streamAWrite) + c.aWritten;
}

FxTrailVertex* SpecialEffectsManager_G::ReserveStripVertices(int32_t n)
{
    FxFrameContext& c = CurrentContext();
    if (ReserveStream(c.streamB, c.bBuffersUsed, c.bWritten, n, FxFrameContext::kStreamBBytes, streamBWrite) == nullptr)
        return nullptr;
    return reinterpret_cast<FxTrailVertex*>(streamBWrite) + c.bWritten;
}

// Call it after ReserveQuadVertices and before aWritten is advanced, since aWritten is taken as
// the start of the batch. n is four for each quad, which gives n / 2 triangles.
void SpecialEffectsManager_G::AddQuadRecord(int32_t n, int32_t layer, int32_t material, float depth)
{
    FxFrameContext& c = CurrentContext();
    VertexBuffer_Z* buffer = c.streamA[static_cast<uint32_t>(c.aBuffersUsed - 1)].buffer;
    DynArray_Z<FxDrawRecord, 8>& set = setA[frameSlot];
    if (set.GetCount() > 0) {
        // A batch that continues the last record in the same buffer only widens it.
        FxDrawRecord& last = set[set.GetCount() - 1];
        PrimitiveRecord& p = last.primitive;
        // Strip records have no index buffer, so the first test keeps them from being widened. A
        // last record of 40 vertices from 0, with aWritten at 40 and n at 8, grows to 48 vertices
        // and 24 triangles. If other vertices were written in between, the ends don't meet and a
        // new record is needed.
        if (p.indexBuffer != nullptr && last.layer == layer && last.material == material && last.depth == depth &&
            c.aWritten != 0 && c.aWritten + n <= kStreamVertices && p.vertexBuffer == buffer &&
            p.vertexStart + p.vertexCount == static_cast<uint32_t>(c.aWritten)) {
            p.vertexCount += static_cast<uint32_t>(n);
            p.primitiveCount += static_cast<uint32_t>(n / 2);
            return;
        }
    }
    FxDrawRecord& record = set[set.AddSlot()];
    SetPrimitive(record.primitive, buffer, quadIndexBuffer, PrimitiveRecord::kTriangleList,
                 static_cast<uint32_t>(c.aWritten), static_cast<uint32_t>(n), static_cast<uint32_t>(n / 2), kQuadStride);
    record.layer = layer;
    record.material = material;
    record.stateFlag = material == 11 || material == 15 ? 0 : 1;
    record.depth = depth;
}

// A strip of n vertices has n - 2 triangles, so n must be at least 3; AppendRibbons passes 4 or
// more. Each call adds its own record, as strips can't be run together without join copies.
void SpecialEffectsManager_G::AddStripRecord(int32_t n, int32_t layer, int32_t material, float depth)
{
    FxFrameContext& c = CurrentContext();
    FxDrawRecord& record = setA[frameSlot][setA[frameSlot].AddSlot()];
    SetPrimitive(record.primitive, c.streamA[static_cast<uint32_t>(c.aBuffersUsed - 1)].buffer, nullptr,
                 PrimitiveRecord::kTriangleStrip, static_cast<uint32_t>(c.aWritten), static_cast<uint32_t>(n),
                 static_cast<uint32_t>(n - 2), kQuadStride);
    record.layer = layer;
    record.material = material;
    record.stateFlag = 1;
    record.depth = depth;
}

// The counterpart of AddStripRecord for stream B, with its wider vertices. The depth is the same
// 1000 that BuildPageStrips gives to the frozen trails in this set.
void SpecialEffectsManager_G::AddTrackStripRecord(int32_t n, int32_t layer, int32_t material)
{
    FxFrameContext& c = CurrentContext();
    FxDrawRecord& record = setB[frameSlot][setB[frameSlot].AddSlot()];
    SetPrimitive(record.primitive, c.streamB[static_cast<uint32_t>(c.bBuffersUsed - 1)].buffer, nullptr,
                 PrimitiveRecord::kTriangleStrip, static_cast<uint32_t>(c.bWritten), static_cast<uint32_t>(n),
                 static_cast<uint32_t>(n - 2), kTrackStride);
    record.layer = layer;
    record.material = material;
    record.stateFlag = 1;
    record.depth = kTrackRecordDepth;
}

// Covers exactly one quad, because each projection quad carries its own material.
void SpecialEffectsManager_G::AddProjectionQuadRecord(int32_t layer, int32_t material)
{
    FxFrameContext& c = CurrentContext();
    FxDrawRecord& record = setC[frameSlot][setC[frameSlot].AddSlot()];
    SetPrimitive(record.primitive, c.streamA[static_cast<uint32_t>(c.aBuffersUsed - 1)].buffer, quadIndexBuffer,
                 PrimitiveRecord::kTriangleList, static_cast<uint32_t>(c.aWritten), 4, 2, kQuadStride);
    record.layer = layer;
    record.material = material;
    record.stateFlag = 0;
    record.depth = 0.0f;
}

void SpecialEffectsManager_G::AppendParticles(const SpecialEffectsParticle_G* particles, int32_t count, int32_t layer,
                                              int32_t material, uint32_t drawFlags)
{
    if (particles == nullptr || count <= 0)
        return;
    // The cap comes before the sort, so what is dropped are the particles at the end of the array,
    // not the farthest ones.
    count = std::min(count, kMaxDrawnParticles);
    // Sorting pointers leaves the caller's array in its own order.
    std::vector<const SpecialEffectsParticle_G*> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = &particles[i];
    if ((drawFlags & kSortParticles) != 0) {
        const Vec3f eye = viewPosition;
        std::sort(order.begin(), order.end(), [&eye](const SpecialEffectsParticle_G* a, const SpecialEffectsParticle_G* b) {
            // Farthest first, so that nearer particles blend over those behind them. The
            // comparison must stay strict, as std::sort requires.
            return (a->position - eye).LengthSq() > (b->position - eye).LengthSq();
        });
    }
    // Each batch fits one stream buffer: 3000 particles go out as 2048 and 952. If a reservation
    // fails, the batches already written are still drawn.
    for (int32_t first = 0; first < count; first += kMaxBatch) {
        const int32_t batch = std::min(kMaxBatch, count - first);
        FxQuadVertex* out = ReserveQuadVertices(4 * batch);
        if (out == nullptr)
            return;
        AddQuadRecord(4 * batch, layer, material, 0.0f);
        for (int32_t i = 0; i < batch; ++i)
            WriteParticleVertices(*order[static_cast<size_t>(first + i)], out + 4 * i, false);
        CurrentContext().aWritten += 4 * batch;
    }
}

void SpecialEffectsManager_G::AppendQuads(const SpecialEffectsQuad_G* quads, int32_t count, int32_t layer,
                                          int32_t material)
{
    // The list is written as one batch and is not split: with more than kMaxBatch quads, none are
    // drawn.
    if (quads == nullptr || count < 1 || count > kMaxBatch)
        return;
    FxQuadVertex* out = ReserveQuadVertices(4 * count);
    if (out == nullptr)
        return;
    AddQuadRecord(4 * count, layer, material, 0.0f);
    for (int32_t i = 0; i < count; ++i)
        WriteQuadVertices(quads[i], out + 4 * i);
    CurrentContext().aWritten += 4 * count;
}

// Writes exactly the number of vertices that RibbonVertexCount gives for the ribbons from first up
// to, but not including, last; out must have room for them.
void SpecialEffectsManager_G::WriteRibbons(FxQuadVertex* out, const SpecialEffectsRibbon_G* ribbons, int32_t first,
                                           int32_t last, uint32_t ribbonFlags)
{
    // One strip: every ribbon but the first starts with a copy of its first vertex and every ribbon
    // but the last ends with a copy of its last, so the joins make only empty triangles.
    bool firstWritten = true;
    int32_t at = 0;
    // Looks for the last ribbon that really has a strip. If ribbons without one follow it, going
    // by last - 1 would add a trailing copy that was not reserved.
    int32_t lastDrawn = last - 1;
    while (lastDrawn >= first && !HasStrip(ribbons[lastDrawn]))
        --lastDrawn;
    for (int32_t i = first; i < last; ++i) {
        const SpecialEffectsRibbon_G& r = ribbons[i];
        if (!HasStrip(r))
            continue;
        const Vec3f normal = (ribbonFlags & SpecialEffectsRibbon_G::kOwnNormal) != 0 ? r.ribbonNormal : cameraForward;
        // The leading copy can be filled in only once the ribbon is written, so its place is left
        // free. With 3 and 5 points, the first ribbon takes 0 to 5 and its copy 6, the second copy
        // takes 7 and its ribbon 8 to 17.
        FxQuadVertex* begin = out + at + (firstWritten ? 0 : 1);
        const int32_t written = WriteRibbonVertices(r, normal, ribbonFlags, begin);
        if (!firstWritten) {
            out[at] = begin[0];
            ++at;
        }
        at += written;
        if (i != lastDrawn) {
            out[at] = out[at - 1];
            ++at;
        }
        firstWritten = false;
    }
}

void SpecialEffectsManager_G::AppendRibbons(const SpecialEffectsRibbon_G* ribbons, int32_t count, int32_t layer,
                                            int32_t material, uint32_t ribbonFlags)
{
    if (ribbons == nullptr || count <= 0)
        return;
    const int32_t n = RibbonVertexCount(ribbons, count);
    // The smallest ribbon, of two points, comes to 6 - 2 = 4 vertices, so less than that means
    // there is nothing to draw.
    if (n < 4)
        return;
    int32_t first = 0;
    while (first < count) {
        // A batch takes ribbons while its sum stays below 8192; the ribbon that reaches it starts
        // the next batch. A single ribbon of 8192 or more cannot fit any buffer: it is left out.
        int32_t sum = 0;
        int32_t last = first;
        // A ribbon of 4094 points counts 8190 and still fits; one of 4095 counts 8192 and does
        // not.
        while (last < count && sum + RibbonSize(ribbons[last]) < kStreamVertices) {
            sum += RibbonSize(ribbons[last]);
            ++last;
        }
        // Ribbons without a strip count 0 and are always taken, so only a ribbon that is too long
        // by itself ends up here. Stepping over it keeps the loop from standing still.
        if (last == first) {
            LogF(kLogChannel, 0, ">? effects: a ribbon of %d vertices is too long for one buffer, left out",
                 RibbonSize(ribbons[first]));
            ++first;
            continue;
        }
        const int32_t batch = sum - 2;
        // A batch made up only of ribbons without a strip has a sum of 0 and is passed over.
        if (batch >= 4) {
            FxQuadVertex* out = ReserveQuadVertices(batch);
            if (out == nullptr)
                return;
            AddStripRecord(batch, layer, material, 0.0f);
            WriteRibbons(out, ribbons, first, last, ribbonFlags);
            CurrentContext().aWritten += batch;
        }
        first = last;
    }
}

// Joins the trails that are not frozen into one strip of stream B. They are not split into
// batches: a total larger than one buffer draws none of them.
void SpecialEffectsManager_G::AppendRibbonTrails(const SpecialEffectsRibbonTrail_G* trails, int32_t count,
                                                 int32_t layer, int32_t material)
{
    std::vector<const SpecialEffectsRibbonTrail_G*> drawn;
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        const SpecialEffectsRibbonTrail_G* t = &trails[i];
        // The vertex count is held against the array because the copy below reads that many
        // vertices from it.
        if (t->frozen == 0 && t->points.GetCount() >= 2 && t->VertexCount() > 1 &&
            static_cast<uint32_t>(t->VertexCount()) <= t->vertices.GetCount()) {
            drawn.push_back(t);
            n += t->VertexCount() + 2;
        }
    }
    // Trails of 10 and 6 vertices give 12 + 8 - 2 = 18, which is the 10, two join copies and the
    // 6. The copy loop must write exactly this many.
    n = std::max(n - 2, 0);
    if (n < 4 || n > kStreamVertices)
        return;
    FxTrailVertex* out = ReserveStripVertices(n);
    if (out == nullptr)
        return;
    AddTrackStripRecord(n, layer, material);
    int32_t at = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const SpecialEffectsRibbonTrail_G& t = *drawn[i];
        const FxTrailVertex* v = t.vertices.GetArray();
        if (i > 0)
            out[at++] = v[0];
        std::memcpy(out + at, v, sizeof(FxTrailVertex) * static_cast<size_t>(t.VertexCount()));
        at += t.VertexCount();
        if (i + 1 < drawn.size())
            out[at++] = v[t.VertexCount() - 1];
    }
    CurrentContext().bWritten += n;
}

void SpecialEffectsManager_G::HandOverParticle(const SpecialEffectsParticle_G& particle,
                                               const SpecialEffectsBaseEmitter_G& emitter)
{
    // The count goes up even when there is no drawer to take the particle.
    ++handedOverCount;
    if (FXParticlesDraw_G* drawer = GetParticlesDraw())
        drawer->AddParticle(particle, emitter);
}

void SpecialEffectsManager_G::AppendTanks()
{
    for (SpecialEffectsTank_G* tank : tanks) {
        if (tank->active <= 0)
            continue;
        // These tanks keep their vertices between frames, so here they are only rebuilt when
        // marked; DrawSelfDrawnTanks draws them.
        if (tank->ownBuffer != 0) {
            if (tank->rebuild != 0)
                tank->BuildVertexBuffer(*renderer);
            continue;
        }
        void* particles = tank->GetParticles();
        if (particles == nullptr)
            continue;
        // Ribbons go through AppendRibbons, which has its own batching and adds strip records,
        // while the other kinds below are four vertices a piece.
        if (tank->geometryKind == SpecialEffectsTank_G::kRibbons || tank->geometryKind == SpecialEffectsTank_G::kRibbonsB) {
            AppendRibbons(static_cast<const SpecialEffectsRibbon_G*>(particles), tank->active, tank->drawLayer,
                          tank->fxMaterial, static_cast<uint32_t>(tank->ribbonMode));
            continue;
        }
        // One buffer holds 2048 quads: the particles past them would be written beyond it.
        int32_t count = tank->active;
        if (count > kMaxBatch) {
            LogF(kLogChannel, 0, ">? effects: a tank of %d particles draws its first %d", count, kMaxBatch);
            count = kMaxBatch;
        }
        const bool oriented = tank->geometryKind == SpecialEffectsTank_G::kOrientedBillboards;
        FxQuadVertex* out = ReserveQuadVertices(4 * count);
        if (out == nullptr)
            return;
        AddQuadRecord(4 * count, tank->drawLayer, tank->fxMaterial, tank->drawBias);
        // Billboards are larger records than sprites: each array is walked as its own kind.
        const auto* sprites = static_cast<const SpecialEffectsParticle_G*>(particles);
        const auto* billboards = static_cast<const SpecialEffectsOrientedBillboard_G*>(particles);
        for (int32_t i = 0; i < count; ++i)
            WriteParticleVertices(oriented ? billboards[i] : sprites[i], out + 4 * i, oriented);
        CurrentContext().aWritten += 4 * count;
    }
}

// Reserves all quads at once but adds a record for each, so the quads lie side by side in stream A
// while their records go to setC.
void SpecialEffectsManager_G::AppendProjection(const SpecialEffectsProjection_G& projection)
{
    const int32_t count = static_cast<int32_t>(projection.quads.GetCount());
    if (count < 1 || count > kMaxBatch)
        return;
    FxQuadVertex* out = ReserveQuadVertices(4 * count);
    if (out == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i) {
        const FxProjectionQuad& q = projection.quads[static_cast<uint32_t>(i)];
        AddProjectionQuadRecord(projection.drawLayer, q.material);
        WriteProjectionVertices(q, out + 4 * i);
        // The next record starts at aWritten, so it must move on with every quad and not once
        // after the loop.
        CurrentContext().aWritten += 4;
    }
}

// Empties the sets of the slot being left, then moves on. A slot has therefore been cleared before
// its turn comes round again, three calls later.
void SpecialEffectsManager_G::BeginFrameSlot()
{
    updated = 0;
    for (auto* set : {&setA[frameSlot], &setB[frameSlot], &setC[frameSlot]}) {
        // The sub entries are dealt with while the records can still be reached, before Clear.
        for (FxDrawRecord& record : *set)
            if (record.primitive.subEntries != nullptr)
                SetPrimitiveSubEntries(record.primitive, 0);
        set->Clear();
    }
    frameSlot = (frameSlot + 1) % 3;
    FxFrameContext& c = CurrentContext();
    // Zero buffers used makes ReserveStream start at the first buffer again; the buffers
    // themselves are kept.
    c.aBuffersUsed = c.aWritten = c.bBuffersUsed = c.bWritten = 0;
}

void SpecialEffectsManager_G::FirstFill()
{
    for (SpecialEffectsBaseEmitter_G* emitter : emitters)
        emitter->Draw(*this);
    for (SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>* emitter : trailEmitters)
        emitter->Draw(*this);
    BuildPageStrips();
    AppendTanks();
    // The counts are taken after the last append. SecondFill subtracts this one from the size of
    // setA, which goes on growing there.
    firstRecordCount = static_cast<int32_t>(setA[frameSlot].GetCount());
    trackRecordCount = static_cast<int32_t>(setB[frameSlot].GetCount());
}

void SpecialEffectsManager_G::SecondFill()
{
    for (SpecialEffectsBaseEmitter_G* emitter : lateEmitters)
        emitter->Draw(*this);
    for (SpecialEffectsProjection_G* projection : projections)
        AppendProjection(*projection);
    lateRecordCount = static_cast<int32_t>(setA[frameSlot].GetCount()) - firstRecordCount;
    quadRecordCount = static_cast<int32_t>(setC[frameSlot].GetCount());
}

// Clearing the flag matters as much as the unlock: left set, ReserveStream would skip the next
// Lock and go on writing through the old address.
void SpecialEffectsManager_G::UnlockFrameBuffers()
{
    FxFrameContext& c = CurrentContext();
    for (auto* stream : {&c.streamA, &c.streamB}) {
        for (FxStreamBuffer& b : *stream) {
            if (b.locked != 0) {
                b.buffer->Unlock();
                b.locked = 0;
            }
        }
    }
}

void SpecialEffectsManager_G::DrawSelfDrawnTanks(Renderer_Z& r)
{
    DrawState& state = r.GetDrawState();
    const uint32_t needed = splitRecords.GetCount() + SplitRecordsNeeded(tanks);
    // The block grows before the first record of this call is handed out, since growing it later
    // could move records the renderer already points to.
    if (needed > splitRecords.GetCount() + splitRecords.GetSpare())
        splitRecords.Realloc(needed);
    for (SpecialEffectsTank_G* tank : tanks) {
        if (tank->active <= 0 || tank->ownBuffer == 0 || tank->vertexBuffer == nullptr)
            continue;
        // The sign of drawBias selects the mode and its size is the depth: -3 draws as additive
        // with a depthKey of 3.
        const bool additive = tank->drawBias < 0.0f;
        state.depthKey = additive ? -tank->drawBias : tank->drawBias;
        const uint8_t savedPassValue = state.passValue;
        if (additive) {
            state.drawKind = 2;
            state.passValue = 40;
            r.SetRecordState(0x1d);
        }
        SelectFxMaterial(tank->fxMaterial, r);
        auto& packet = r.AllocPacketAs<UserConstant_Z>(PacketType::User);
        tank->FillShaderConstants(packet.reg);
        // More than 4096 quads take one record per full index buffer, the last quads first.
        int32_t indices = 6 * tank->active;
        const uint32_t firstSplit = splitRecords.GetCount();
        const auto vertices = static_cast<uint32_t>(4 * tank->capacity);
        // With 5000 quads there are 30000 indices. The split record takes 24576 of them and starts
        // at vertex 5424 / 6 * 4 = 3616; the 5424 left are 904 quads, which the tank's own record
        // draws from vertex 0.
        while (indices > kSplitIndices) {
            PrimitiveRecord& split = splitRecords[splitRecords.AddSlot()];
            SetPrimitive(split, tank->vertexBuffer, quadIndexBuffer, PrimitiveRecord::kTriangleList,
                         static_cast<uint32_t>((indices - kSplitIndices) / 6 * 4), vertices,
                         static_cast<uint32_t>(kSplitIndices / 3), tank->primitiveRecord->stride);
            indices -= kSplitIndices;
        }
        PrimitiveRecord& own = *tank->primitiveRecord;
        // The tank's own record is kept between frames, so the fields that depend on the number of
        // active particles are set anew at each draw.
        own.indexBuffer = quadIndexBuffer;
        own.primitiveCount = static_cast<uint32_t>(indices / 3);
        own.vertexCount = vertices;
        own.vertexStart = 0;
        r.SetRecordState(0x1d);
        // Starts at firstSplit because splitRecords also holds the records of the tanks drawn
        // before this one.
        for (uint32_t i = firstSplit; i < splitRecords.GetCount(); ++i)
            r.BeginDrawRecord(&splitRecords[i], static_cast<uint8_t>(tank->drawLayer));
        if (indices > 2)
            r.BeginDrawRecord(&own, static_cast<uint8_t>(tank->drawLayer));
        // Puts back what the additive branch changed, so that the next tank doesn't inherit its
        // pass value and draw kind.
        if (additive) {
            state.passValue = savedPassValue;
            r.SetRecordState(0x1d);
            state.drawKind = kEffectPass;
        }
    }
}

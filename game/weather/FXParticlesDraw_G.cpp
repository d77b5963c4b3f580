/*
 * Keeps sprite particles in batches of nearby ones and draws each batch with one or two draw
 * records. A batch owns a vertex buffer used as a ring: AddParticle joins a batch or starts one
 * and writes the particle's vertices once, Update retires particles from the old end of the ring
 * and frees batches that run empty, and Draw culls the batches, sorts them by depth and submits
 * them from far to near. A null key marks a free slot, and highestBatch bounds the loops that add,
 * update and draw. Buffers come from the game's renderer, which is remembered so that they can be
 * returned to it.
 */
#include "game/weather/FXParticlesDraw_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Sphere.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/FxVertex.h"
#include "game/weather/FxVertexWriters.h"
#include "game/weather/SpecialEffectsBaseEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsParticle_G.h"
#include "game/weather/SpecialEffectsTank_G.h"

#include <algorithm>

namespace {

constexpr int32_t kDrawerRing = FxDrawerBatch::kRingSize;
// Size of one particle in the vertex buffer and also the step between ring slots, so slot 3 starts
// at three times this many bytes.
constexpr uint32_t kDrawerParticleBytes = FXParticlesDraw_G::kVerticesPerParticle * FXParticlesDraw_G::kVertexBytes;
constexpr uint16_t kDrawerVertexFormat = 15;
constexpr uint8_t kDrawerEffectPass = 19;
constexpr uint16_t kDrawerFlagsLit = 0x1d;
constexpr uint8_t kDrawerModeShadows = 7;
constexpr uint8_t kDrawerModePlain = 6;
/// Runs this short are finished by insertion.
constexpr int32_t kDrawerInsertionRun = 7;

// Sorts b[low] to b[high], both ends included, by rising depth; the strict comparison leaves equal
// depths in their order.
void InsertionSortBatches(FxDrawerBatch** b, int32_t low, int32_t high)
{
    for (int32_t i = low + 1; i <= high; ++i) {
        FxDrawerBatch* moving = b[i];
        int32_t j = i - 1;
        while (j >= low && b[j]->depth > moving->depth) {
            b[j + 1] = b[j];
            --j;
        }
        b[j + 1] = moving;
    }
}

/// A range of particles [first, first + n) of the ring in one primitive record.
void SetDrawerRange(PrimitiveRecord& p, VertexBuffer_Z* buffer, IndexBuffer_Z* indices, int32_t first, int32_t n)
{
    p = PrimitiveRecord{};
    p.vertexBuffer = buffer;
    p.indexBuffer = indices;
    p.primitiveType = PrimitiveRecord::kTriangleList;
    p.declaration = kDrawerVertexFormat;
    p.maxIndex = static_cast<uint16_t>(SpecialEffectsManager_G::kQuadIndexCount);
    p.vertexStart = static_cast<uint32_t>(first * FXParticlesDraw_G::kVerticesPerParticle);
    p.vertexCount = static_cast<uint32_t>(n * FXParticlesDraw_G::kVerticesPerParticle);
    // Each particle is a quad of two triangles: 5 particles give 10 primitives.
    p.primitiveCount = static_cast<uint32_t>(2 * n);
    p.stride = FXParticlesDraw_G::kVertexBytes;
}

} // namespace

void SortBatchesByDepth(FxDrawerBatch** b, int32_t count)
{
    // An explicit stack of ranges: the smaller side is pushed last, so it is taken first and the
    // stack stays within log2(count) entries.
    struct Range {
        int32_t low, high;
    };
    Range stack[64];
    int32_t top = 0;
    // A count of 0 makes the range 0 to -1, which the short-run branch drops without touching b.
    stack[top++] = {0, count - 1};
    while (top > 0) {
        const Range r = stack[--top];
        if (r.high - r.low + 1 <= kDrawerInsertionRun) {
            if (r.high > r.low)
                InsertionSortBatches(b, r.low, r.high);
            continue;
        }
        // The depth is copied because the swaps may move the batch it came from.
        const float pivot = b[r.low + (r.high - r.low) / 2]->depth;
        int32_t i = r.low;
        int32_t j = r.high;
        while (i <= j) {
            // Batches exactly as deep as the pivot stop both scans, which keeps i and j from
            // running out of the range.
            while (b[i]->depth < pivot)
                ++i;
            while (b[j]->depth > pivot)
                --j;
            if (i <= j)
                std::swap(b[i++], b[j--]);
        }
        // After the scans cross, low to j holds depths up to the pivot and i to high depths from
        // the pivot on. A batch left between the two equals the pivot and is already in place.
        const Range left{r.low, j};
        const Range right{i, r.high};
        const bool leftSmaller = left.high - left.low < right.high - right.low;
        stack[top++] = leftSmaller ? right : left;
        stack[top++] = leftSmaller ? left : right;
    }
}

FXParticlesDraw_G::FXParticlesDraw_G() : batches(new FxDrawerBatch[kBatchCount]) {}

FXParticlesDraw_G::~FXParticlesDraw_G()
{
    for (int32_t i = 0; i < kBatchCount; ++i)
        FreeBatch(batches[i]);
}

void FXParticlesDraw_G::Init()
{
    ManipulatorSceneDraw_Z::Init();
    // Returns what an earlier run still holds, so a repeated Init starts with every slot free.
    for (int32_t i = 0; i < kBatchCount; ++i)
        FreeBatch(batches[i]);
    batchCount = kBatchCount;
    highestBatch = 0;
    drawerClock = 0.0f;
}

void FXParticlesDraw_G::Reinit() {}

void FXParticlesDraw_G::FreeBatch(FxDrawerBatch& batch)
{
    // Buffers go back to the renderer that made them, and only while it is still the game's.
    if (batch.vertexBuffer != nullptr && bufferRenderer != nullptr && bufferRenderer == gData.renderer)
        bufferRenderer->ReleaseVertexBuffer(batch.vertexBuffer);
    // The fields are reset even when the buffer was not released, so a pointer from another
    // renderer is not used again. The null key is what offers the slot to AddParticle.
    batch.vertexBuffer = nullptr;
    batch.key = nullptr;
    batch.count = 0;
    batch.ringStart = 0;
    for (PrimitiveRecord& p : batch.primitives)
        p = PrimitiveRecord{};
}

bool FXParticlesDraw_G::AddParticle(const SpecialEffectsParticle_G& particle,
                                    const SpecialEffectsBaseEmitter_G& emitter)
{
    // Batches that are never retired would never free their buffers: the drawer updates itself
    // from its first particle on.
    Activate();
    // highestBatch starts at 0, so slot 0 is looked at even when nothing is in use.
    const int32_t n = std::min(highestBatch + 1, kBatchCount);
    int32_t freeSlot = -1;
    for (int32_t i = 0; i < n; ++i) {
        FxDrawerBatch& b = batches[i];
        if (b.key == nullptr) {
            if (freeSlot < 0)
                freeSlot = i;
            continue;
        }
        // The centre stays at the batch's first particle, so joining cannot make a batch creep
        // away from it. A full batch is passed over, and another may then start at the same place.
        if (b.count < kDrawerRing && (b.centre - particle.position).LengthSq() < kJoinDistanceSq &&
            emitter.CanShareCluster(SpecialEffectsTank_G::kSprites)) {
            Append(b, particle);
            return true;
        }
    }
    // A hole is used only after the whole search, since a later batch might still have taken the
    // particle. With slots 0 to 2 in use and none fitting, n is 3 and slot 3 is opened; with every
    // slot in use the particle is refused.
    const int32_t slot = freeSlot >= 0 ? freeSlot : (n < kBatchCount ? n : -1);
    if (slot < 0 || !StartBatch(batches[slot], slot, particle))
        return false;
    Append(batches[slot], particle);
    return true;
}

bool FXParticlesDraw_G::StartBatch(FxDrawerBatch& batch, int32_t slot, const SpecialEffectsParticle_G& particle)
{
    Renderer_Z* renderer = gData.renderer;
    VertexBuffer_Z* buffer =
        renderer != nullptr ? renderer->CreateVertexBuffer(kBatchBytes, Renderer_Z::kPooledBufferFlags) : nullptr;
    // The batch is not touched before its buffer exists, so a failure leaves the slot free.
    if (buffer == nullptr)
        return false;
    bufferRenderer = renderer;
    // The key is only compared with null here, not read through, so the particle need not outlive
    // the call for the batch's sake.
    batch.key = &particle;
    batch.vertexBuffer = buffer;
    batch.batchClock = 0.0f;
    batch.ringStart = 0;
    batch.count = 0;
    batch.centre = particle.position;
    batch.radius = kBatchRadius;
    highestBatch = std::max(highestBatch, slot);
    return true;
}

void FXParticlesDraw_G::Append(FxDrawerBatch& batch, const SpecialEffectsParticle_G& particle)
{
    // Needs count below the ring size, or the oldest particle would be overwritten. In a ring of 8
    // with start 6 and count 3, the new slot is (6 + 3) % 8 = 1.
    const int32_t ringSlot = (batch.ringStart + batch.count) % kDrawerRing;
    // Times are on the batch's own clock, which starts at 0 with the batch: at 2.5 a particle with
    // a life of 1.5 dies at 4.0.
    batch.deathTime[ringSlot] = batch.batchClock + particle.life;
    const uint32_t offset = static_cast<uint32_t>(ringSlot) * kDrawerParticleBytes;
    if (void* memory = batch.vertexBuffer->Lock(offset, kDrawerParticleBytes, 0)) {
        WriteDrawerVertices(particle, static_cast<FxDrawerVertex*>(memory));
        batch.vertexBuffer->Unlock();
    }
    ++batch.count;
}

void FXParticlesDraw_G::Update(float dt)
{
    drawerClock += dt;
    for (int32_t i = 0; i <= highestBatch && i < kBatchCount; ++i) {
        FxDrawerBatch& b = batches[i];
        if (b.count < 1)
            continue;
        b.batchClock += dt;
        // The ring is in birth order: the first particle still alive stops the retirement, even
        // when a later one (of a shorter life) has died; the program hides that one.
        while (b.count > 0 && b.batchClock >= b.deathTime[b.ringStart]) {
            b.ringStart = (b.ringStart + 1) % kDrawerRing;
            --b.count;
        }
        // An emptied batch gives its buffer back at once. highestBatch is not lowered, so the
        // loops go on visiting the slot and skip it.
        if (b.count == 0)
            FreeBatch(b);
    }
}

void FXParticlesDraw_G::Draw(DrawContext& view)
{
    // Reset before the early exits, so a view that draws nothing reports 0.
    drawnBatches = 0;
    SpecialEffectsManager_G* manager = effects != nullptr ? effects : GetSpecialEffectsManager();
    Renderer_Z* renderer = gData.renderer;
    if (gFxDebugFlags.effectsDrawn == 0 || manager == nullptr || renderer == nullptr)
        return;
    // The camera of the view: the view matrix is rigid, so its inverse is its rotation transposed.
    Mat4x4 inverse = Mat4x4::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inverse.m[r][c] = view.viewMatrix.m[c][r];
    // The view translation is the negated camera position turned into view space; turning it back
    // and negating gives the world position. Without rotation, a translation of (0, 0, -10) means
    // a camera at (0, 0, 10).
    const Vec3f camera = -Mat4x4::RotateVector(view.viewMatrix.Translation(), inverse);
    const Vec3f forward = Mat4x4::RotateVector(Vec3f(0.0f, 0.0f, 1.0f), inverse);

    FxDrawerBatch* seen[kBatchCount];
    int32_t seenCount = 0;
    for (int32_t i = 0; i <= highestBatch && i < kBatchCount; ++i) {
        FxDrawerBatch& b = batches[i];
        if (b.key == nullptr || b.count < 1)
            continue;
        b.depth = Vec3f::Dot(b.centre - camera, forward);
        // Keeps a batch that reaches past the camera plane or the far limit: with a radius of 10,
        // depth -9 stays and -11 goes. The negated test also drops a depth that is not a number,
        // which would upset the sort.
        if (!(b.depth > -b.radius && b.depth < b.radius + kDrawDepth))
            continue;
        uint32_t clipBits = 0;
        // A view without a volume of its own (a tool's) tests the depth only.
        if (view.view != nullptr && !SphereClipWorldFrustum(*view.view, Sphere{b.centre, b.radius}, clipBits))
            continue;
        seen[seenCount++] = &b;
    }
    // Leaves before any renderer state is changed, so nothing needs restoring.
    if (seenCount == 0)
        return;
    SortBatchesByDepth(seen, seenCount);

    DrawState& state = renderer->GetDrawState();
    const uint8_t savedMode = renderer->pipelineMode;
    const uint8_t savedKind = state.drawKind;
    const float savedDepth = state.depthKey;
    // The view light packet is the effects' own: what is drawn after them keeps the frame's.
    ObjConstant_Z* const savedLight = state.packets.Slot(PacketType::Light);
    renderer->pipelineMode = (view.viewportFlags & DrawContext::kViewportShadows) != 0 ? kDrawerModeShadows
                                                                                       : kDrawerModePlain;
    manager->viewRenderer = renderer;
    manager->QueueViewConstants(view);
    manager->QueueFxConstants();
    state.drawKind = kDrawerEffectPass;
    renderer->SetRecordState(kDrawerFlagsLit);
    // The sort is nearest first, so walking it backwards draws far batches before the near ones
    // that cover them.
    for (int32_t i = seenCount - 1; i >= 0; --i)
        DrawBatch(*renderer, *manager, *seen[i]);
    state.drawKind = savedKind;
    state.depthKey = savedDepth;
    state.packets.Set(PacketType::Light, savedLight);
    renderer->pipelineMode = savedMode;
}

void FXParticlesDraw_G::DrawBatch(Renderer_Z& renderer, SpecialEffectsManager_G& manager, FxDrawerBatch& b)
{
    // As in the manager's passes, a material that does not resolve leaves the previous one.
    manager.SelectFxMaterial(kDrawMaterial, renderer);
    renderer.GetDrawState().depthKey = b.depth;
    // Particles that fit between the oldest one and the end of the buffer. In a ring of 8 with
    // start 6 and count 5, the tail is 2: one record covers slots 6 and 7, the other slots 0 to 2.
    // A count equal to the tail needs one record only.
    const int32_t tail = kDrawerRing - b.ringStart;
    if (b.count > tail) {
        SetDrawerRange(b.primitives[0], b.vertexBuffer, manager.quadIndexBuffer, b.ringStart, tail);
        SetDrawerRange(b.primitives[1], b.vertexBuffer, manager.quadIndexBuffer, 0, b.count - tail);
        renderer.BeginDrawRecord(&b.primitives[0], kDrawLayer);
        renderer.BeginDrawRecord(&b.primitives[1], kDrawLayer);
    } else {
        SetDrawerRange(b.primitives[0], b.vertexBuffer, manager.quadIndexBuffer, b.ringStart, b.count);
        renderer.BeginDrawRecord(&b.primitives[0], kDrawLayer);
    }
    ++drawnBatches;
}

int32_t FXParticlesDraw_G::UsedBatchCount() const
{
    int32_t used = 0;
    for (int32_t i = 0; i < kBatchCount; ++i)
        used += batches[i].key != nullptr ? 1 : 0;
    return used;
}

int32_t FXParticlesDraw_G::ParticleCount() const
{
    int32_t particles = 0;
    // Includes particles whose life is over but which still wait behind an older, longer-lived one
    // in the ring.
    for (int32_t i = 0; i < kBatchCount; ++i)
        particles += batches[i].count;
    return particles;
}

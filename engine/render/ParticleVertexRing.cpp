/*
 * Hands out write space for particle vertices and turns each finished batch into a queued draw.
 * Begin reserves the count asked for, fills a primitive record and sets the renderer's draw state;
 * Close gives back the unwritten tail and queues the record if triangles remain. Both work in the
 * buffer that TakeBuffer locked, until Unlock or a switch to the next buffer ends that lock.
 */
#include "engine/render/ParticleVertexRing.h"

#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"

#include <algorithm>

namespace {

constexpr uint32_t kTypeMask = 0x1F;
constexpr uint32_t kFlagBlended = 0x20;
constexpr uint32_t kTypeNoColourWrite = 11;
constexpr uint32_t kFlagNoCulling = 0x8000;
constexpr uint32_t kFlagUnsorted = 0x10000;
constexpr uint16_t kColourBits = 0x8C;
constexpr uint16_t kCullBit = 0x80;
constexpr uint16_t kBlendBits = 0x11;
constexpr uint16_t kOpaqueBits = 0x03;
constexpr uint8_t kBlendedKind = 0x12;

} // namespace

void ParticleVertexRing::OpenFrame()
{
    // The open buffer is looked up through bank, so it is unlocked before the bank flips.
    Unlock();
    bank ^= 1;
    usedBuffers = 0;
    totalWritten = 0;
    writtenBytes = 0;
    records[bank].clear();
}

void ParticleVertexRing::Unlock()
{
    if (openBuffer >= 0 && static_cast<uint32_t>(openBuffer) < lists[bank].GetCount())
        lists[bank][static_cast<uint32_t>(openBuffer)]->Unlock();
    openBuffer = -1;
    verticesLeft = 0;
    writePointer = nullptr;
    record = nullptr;
    reserved = 0;
}

void ParticleVertexRing::Forget()
{
    Unlock();
    for (auto& list : lists)
        list.Realloc(0);
    for (auto& list : records)
        list.clear();
    quadIndices = nullptr;
    usedBuffers = 0;
}

bool ParticleVertexRing::TakeBuffer(Renderer_Z& renderer)
{
    Unlock();
    auto& list = lists[bank];
    const auto index = static_cast<uint32_t>(usedBuffers);
    if (index >= list.GetCount()) {
        VertexBuffer_Z* made = renderer.CreateVertexBuffer(kBufferBytes, kBufferFlags);
        if (made == nullptr)
            return false;
        list.Add(made);
    }
    ++usedBuffers;
    void* memory = list[index]->Lock(0, kBufferBytes, 0);
    if (memory == nullptr)
        return false;
    openBuffer = static_cast<int32_t>(index);
    writePointer = static_cast<uint8_t*>(memory);
    verticesLeft = kBufferVertices;
    return true;
}

float* ParticleVertexRing::Begin(Renderer_Z& renderer, const ParticleBatchRequest& request)
{
    // A batch left open is closed as if every reserved vertex had been written.
    if (record != nullptr)
        Close(renderer, reserved);
    // One batch never spans buffers: a larger ask would take buffers for ever, so it is cut to
    // one buffer and its writer begins again when that is full.
    const int32_t count = std::min(request.vertexCount, kBufferVertices);
    if (count <= 0)
        return nullptr;
    // With 100 vertices left, a batch of 400 takes the next buffer and those 100 stay unused this
    // frame.
    if (openBuffer < 0 || verticesLeft < count)
        if (!TakeBuffer(renderer))
            return nullptr;

    // Growing a deque at its end leaves earlier records at their addresses, so pointers already
    // handed to BeginDrawRecord stay good until the bank's records are cleared.
    PrimitiveRecord& primitive = records[bank].emplace_back();
    primitive.vertexBuffer = lists[bank][static_cast<uint32_t>(openBuffer)];
    primitive.declaration = request.vertexFormat;
    primitive.stride = kVertexBytes;
    // A full buffer holds 8192 vertices; after a first batch of 400, verticesLeft is 7792 and the
    // next batch starts at 400.
    primitive.vertexStart = static_cast<uint32_t>(kBufferVertices - verticesLeft);
    primitive.vertexCount = static_cast<uint32_t>(count);
    if (request.primitiveKind == kQuads) {
        primitive.indexBuffer = quadIndices;
        primitive.primitiveType = PrimitiveRecord::kTriangleList;
        primitive.primitiveCount = static_cast<uint32_t>(count / 2);
    } else if (request.primitiveKind == PrimitiveRecord::kTriangleStrip) {
        primitive.primitiveType = PrimitiveRecord::kTriangleStrip;
        primitive.primitiveCount = static_cast<uint32_t>(std::max(count - 2, 0));
    } else {
        primitive.primitiveType = PrimitiveRecord::kTriangleList;
        primitive.primitiveCount = static_cast<uint32_t>(count / 3);
    }

    const uint32_t f = request.materialFlags;
    // A blended batch with no material flags ends with 0x8C | 0x11 = 0x9D, or 0x1D when culling is
    // off; an opaque one ends with 0x8F.
    uint16_t bits = (f & kTypeMask) == kTypeNoColourWrite ? kCullBit : kColourBits;
    if ((f & kFlagNoCulling) != 0)
        bits &= static_cast<uint16_t>(~kCullBit);
    DrawState& state = renderer.GetDrawState();
    if (request.blended || (f & kFlagBlended) != 0) {
        state.drawKind = static_cast<uint8_t>(kBlendedKind + ((f & kFlagUnsorted) == 0 ? 1 : 0));
        bits |= kBlendBits;
    } else {
        state.drawKind = request.recordKind;
        bits |= kOpaqueBits;
    }
    renderer.SetRecordState(bits);

    record = &primitive;
    reserved = count;
    kind = request.primitiveKind;
    auto* start = reinterpret_cast<float*>(writePointer);
    writePointer += kVertexBytes * static_cast<uint32_t>(count);
    verticesLeft -= count;
    totalWritten += static_cast<uint32_t>(count);
    writtenBytes += kVertexBytes * static_cast<uint32_t>(count);
    return start;
}

void ParticleVertexRing::Close(Renderer_Z& renderer, int32_t written)
{
    PrimitiveRecord* primitive = record;
    if (primitive == nullptr)
        return;
    record = nullptr;
    const int32_t spare = reserved - std::clamp(written, 0, reserved);
    reserved = 0;
    int32_t count = static_cast<int32_t>(primitive->primitiveCount);
    // Four quad vertices make two triangles: 400 reserved and 360 written leave 200 - 40 / 2 =
    // 180.
    if (kind == kQuads)
        count -= spare / 2;
    else if (kind == PrimitiveRecord::kTriangleStrip)
        count -= spare;
    else
        count -= spare / 3;
    // A strip of 10 reserved vertices has 8 triangles; with none written, taking off the spare 10
    // gives -2, hence the floor at 0.
    primitive->primitiveCount = static_cast<uint32_t>(std::max(count, 0));
    primitive->vertexCount -= static_cast<uint32_t>(spare);
    // The open batch is the last one cut from the buffer, so stepping back lets the next batch
    // start right after the last written vertex.
    verticesLeft += spare;
    totalWritten -= static_cast<uint32_t>(spare);
    writtenBytes -= kVertexBytes * static_cast<uint32_t>(spare);
    writePointer -= kVertexBytes * static_cast<uint32_t>(spare);
    if (primitive->primitiveCount != 0)
        renderer.BeginDrawRecord(primitive, 0);
}

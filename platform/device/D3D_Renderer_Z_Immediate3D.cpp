/*
 * Draws 3D shapes given as plain vertices by writing them into locked vertex buffers and beginning
 * a draw record per shape. ReserveWorldShape finds room, fills in the primitive and sets the draw
 * states; the caller writes its vertices; RecordWorldShape then trims what was not used and begins
 * the record. The buffers belong to secondRing, while worldRing holds the write position and the
 * shape in progress, so the two are reset together. OpenImmediateRings has to run before a frame's
 * first shape, and CloseImmediateRings unlocks the buffers after the last.
 */
#include "engine/kernel/Log_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/D3D_Renderer_Z.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kWorldShapeKind = 15;
constexpr uint8_t kWorldOverlayKind = 24;
constexpr uint8_t kWorldBlendedKind = 19;
constexpr uint8_t kWorldBlendedSortedKind = 18;
constexpr uint32_t kWorldFlagSortedBlend = 0x10000;
constexpr uint32_t kWorldFlagNoCulling = 0x8000;
constexpr uint32_t kWorldTypeNoColourWrite = 11;
constexpr uint16_t kWorldColourBits = 0x8C;    // ds_cwritergb, ds_cwritea, ds_cw
constexpr uint16_t kWorldCullBit = 0x80;
constexpr uint16_t kWorldOpaqueBits = 0x03;    // ds_ztest, ds_zwrite
constexpr uint16_t kWorldBlendBits = 0x11;     // ds_ztest, ds_ablend
constexpr int32_t kWorldAlphaSlot = 7;

// One vertex below full alpha makes the whole strip blended, since a strip is drawn with a single
// set of states.
bool WorldStripOpaque(const ImmediateVertex* vertices, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (vertices[i].values[kWorldAlphaSlot] < 1.0f)
            return false;
    return true;
}

} // namespace

void D3D_Renderer_Z::OpenImmediateRings()
{
    secondRing.openBuffer = -1;
    secondRing.writePosition = 0;
    // Flipping the bank makes this frame write to the other list of buffers, so those filled in
    // the last frame are not overwritten while they may still be drawn.
    secondRing.bank ^= 1;
    particleRing.OpenFrame();
    worldRing.writePointer = nullptr;
    worldRing.verticesLeft = 0;
    worldRing.nextIndex = 0;
    worldRing.usedBuffers = 0;
    worldRing.primitive = nullptr;
    screenRing.bank ^= 1;
    screenRing.openBuffer = -1;
    screenRing.usedBuffers = 0;
    screenRing.writePointer = nullptr;
    screenRing.nextIndex = 0;
    screenRing.primitive = nullptr;
    screenRing.holdsShape = false;
}

void D3D_Renderer_Z::CloseImmediateRings()
{
    CloseWorldBuffer();
    CloseScreenBuffer();
    particleRing.Unlock();
}

void D3D_Renderer_Z::CloseQuadRing(QuadRingBuffers& ring)
{
    // A second call in a row unlocks nothing, because openBuffer is -1 after the first.
    if (ring.openBuffer >= 0 && static_cast<uint32_t>(ring.openBuffer) < ring.lists[ring.bank].GetCount())
        ring.lists[ring.bank][static_cast<uint32_t>(ring.openBuffer)]->Unlock();
    ring.openBuffer = -1;
    ring.writePosition = 0;
}

// The buffers of a frame are taken in order and never reused within it, so that a close between
// viewports does not overwrite vertices that earlier records still draw.
void D3D_Renderer_Z::CloseWorldBuffer()
{
    CloseQuadRing(secondRing);
    worldRing.writePointer = nullptr;
    // Zero room forces the next shape to take a new buffer. usedBuffers is left alone, so that
    // buffer is a later one in the list.
    worldRing.verticesLeft = 0;
    worldRing.nextIndex = 0;
}

bool D3D_Renderer_Z::TakeWorldBuffer()
{
    CloseWorldBuffer();
    auto& list = secondRing.lists[secondRing.bank];
    const auto index = static_cast<uint32_t>(worldRing.usedBuffers);
    // The bank grows by one buffer when a frame needs more than it holds; later frames on the same
    // bank find that buffer already there.
    if (index >= list.GetCount()) {
        list.Add(static_cast<D3DTnL_VertexBuffer_Z*>(CreateVertexBuffer(kRingVertexBytes, kRingBufferFlags)));
        secondRing.secondIndex = static_cast<int32_t>(index);
    }
    // Counted before the lock, so a buffer that fails to lock is passed over and the next call
    // tries the one after it.
    ++worldRing.usedBuffers;
    void* memory = list[index]->Lock(0, kRingVertexBytes, 0);
    if (memory == nullptr)
        return false;
    secondRing.openBuffer = static_cast<int32_t>(index);
    worldRing.writePointer = static_cast<float*>(memory);
    worldRing.verticesLeft = WorldRingWriter::kVerticesPerBuffer;
    worldRing.nextIndex = 0;
    return true;
}

// Returns where the caller must write `count` vertices, or null when the shape does not fit or no
// buffer can be locked. The primitive waits in worldRing.primitive for RecordWorldShape, so one
// shape must be finished before the next is reserved.
float* D3D_Renderer_Z::ReserveWorldShape(int32_t count, int32_t type, uint8_t kind, bool opaque)
{
    // A shape larger than a whole buffer would make the ring open buffers for ever.
    if (count <= 0 || count > WorldRingWriter::kVerticesPerBuffer) {
        LogF(kLogChannel, 0, ">? D3D_Renderer_Z: a 3D shape of %d vertices does not fit a ring buffer of %d", count,
             WorldRingWriter::kVerticesPerBuffer);
        return nullptr;
    }
    // One successful TakeWorldBuffer ends the loop, as it leaves a whole buffer free and count is
    // no larger than that. The tail of the old buffer stays unused.
    while (worldRing.verticesLeft < count)
        if (!TakeWorldBuffer())
            return nullptr;
    PrimitiveRecord* primitive = AllocPrimitiveRecord();
    primitive->declaration = WorldRingWriter::kGeometryClass;
    primitive->vertexStart = worldRing.nextIndex;
    primitive->stride = WorldRingWriter::kVertexBytes;
    primitive->vertexBuffer = secondRing.lists[secondRing.bank][static_cast<uint32_t>(secondRing.openBuffer)];
    primitive->indexBuffer = nullptr;
    primitive->vertexCount = static_cast<uint32_t>(count);
    if (type == WorldRingWriter::kQuadList) {
        primitive->indexBuffer = secondRing.quadIndices;
        primitive->minIndex = 0;
        primitive->indexStart = 0;
        // Four vertices make a quad of two triangles, so 8 vertices give 4 triangles. The shared
        // indices start at 0 for each shape, and vertexStart tells where its vertices lie.
        primitive->primitiveCount = static_cast<uint32_t>(count / 2);
    } else if (type == PrimitiveRecord::kTriangleStrip) {
        primitive->primitiveType = PrimitiveRecord::kTriangleStrip;
        primitive->primitiveCount = static_cast<uint32_t>(std::max(count - 2, 0));
    } else {
        primitive->primitiveType = PrimitiveRecord::kTriangleList;
        primitive->primitiveCount = static_cast<uint32_t>(count / 3);
    }

    const Material_Z* material = drawState.material;
    const uint32_t m = material != nullptr ? material->flags : 0u;
    // With the usual colour bits an opaque shape gets 0x8C | 0x03 = 0x8F, and a blended one 0x8C |
    // 0x11 = 0x9D, which tests depth without writing it. Without culling these become 0x0F and
    // 0x1D.
    uint16_t bits = (m & Material_Z::kTypeMask) == kWorldTypeNoColourWrite ? kWorldCullBit : kWorldColourBits;
    if ((m & kWorldFlagNoCulling) != 0)
        bits &= static_cast<uint16_t>(~kWorldCullBit);
    if ((m & Material_Z::kFlagTransparent) == 0 && opaque) {
        bits |= kWorldOpaqueBits;
        drawState.drawKind = kind;
    } else {
        bits |= kWorldBlendBits;
        // The caller's kind counts for opaque shapes alone; a blended one, even an overlay, is
        // filed by the material's sort flag.
        drawState.drawKind = (m & kWorldFlagSortedBlend) != 0 ? kWorldBlendedSortedKind : kWorldBlendedKind;
    }
    // The keep mask comes last, so a bit missing from it is off even when renderStateSetMask asks
    // for it.
    drawState.renderStateMask = static_cast<uint16_t>((bits | renderStateSetMask) & renderStateKeepMask);

    worldRing.primitive = primitive;
    worldRing.reserved = count;
    worldRing.type = type;
    worldRing.shaderMode = 0;
    float* start = worldRing.writePointer;
    worldRing.verticesLeft -= count;
    worldRing.nextIndex = static_cast<uint16_t>(worldRing.nextIndex + count);
    worldRing.writePointer += WorldRingWriter::kVertexBytes / sizeof(float) * static_cast<uint32_t>(count);
    return start;
}

void D3D_Renderer_Z::RecordWorldShape(int32_t usedCount)
{
    PrimitiveRecord* primitive = worldRing.primitive;
    if (primitive == nullptr)
        return;
    worldRing.primitive = nullptr;
    // The clamp keeps spare between 0 and the reserved count. A strip with 10 vertices reserved
    // and 6 used has 4 spare, and its 8 triangles become 4; a triangle list with 12 reserved and 6
    // used goes from 4 triangles to 2.
    const int32_t spare = worldRing.reserved - std::clamp(usedCount, 0, worldRing.reserved);
    int32_t count = static_cast<int32_t>(primitive->primitiveCount);
    if (worldRing.type == WorldRingWriter::kQuadList) {
        count -= spare / 2;
        primitive->vertexCount -= static_cast<uint32_t>(spare);
        primitive->primitiveType = PrimitiveRecord::kTriangleList;
    } else if (worldRing.type == PrimitiveRecord::kTriangleStrip) {
        count -= spare;
    } else {
        count -= spare / 3;
    }
    // A strip of 10 with none used works out at 8 - 10 = -2, which must not turn into a huge
    // unsigned count.
    primitive->primitiveCount = static_cast<uint32_t>(std::max(count, 0));
    if (worldRing.type != WorldRingWriter::kQuadList)
        primitive->vertexCount -= static_cast<uint32_t>(spare);
    if (primitive->primitiveCount != 0)
        BeginDrawRecord(primitive, worldRing.shaderMode);
    // The spare vertices go back to the ring for the next shape to overwrite. Room, index and
    // pointer must move by the same number, or later shapes would draw the wrong vertices.
    worldRing.verticesLeft += spare;
    worldRing.nextIndex = static_cast<uint16_t>(worldRing.nextIndex - spare);
    worldRing.writePointer -= WorldRingWriter::kVertexBytes / sizeof(float) * static_cast<uint32_t>(spare);
}

float* D3D_Renderer_Z::BeginPrimitive(int32_t type, int32_t, int32_t count, int32_t)
{
    if (type != PrimitiveRecord::kTriangleList && type != PrimitiveRecord::kTriangleStrip &&
        type != WorldRingWriter::kQuadList) {
        LogF(kLogChannel, 0, ">? D3D_Renderer_Z: immediate primitive type %d is not a list, strip or quad list", type);
        return nullptr;
    }
    // The vertices are not written yet, so their alpha cannot be tested: opaque is passed as true
    // and the material alone decides on blending.
    return ReserveWorldShape(count, type, kWorldShapeKind, true);
}

void D3D_Renderer_Z::EndPrimitive(int32_t usedCount)
{
    RecordWorldShape(usedCount);
}

void D3D_Renderer_Z::DrawTriangle(const ImmediateVertex& a, const ImmediateVertex& b, const ImmediateVertex& c)
{
    float* out = ReserveWorldShape(3, PrimitiveRecord::kTriangleList, kWorldShapeKind, true);
    if (out == nullptr)
        return;
    for (const ImmediateVertex* v : {&a, &b, &c}) {
        std::memcpy(out, v->values, sizeof v->values);
        // Ten floats have to match the kVertexBytes step by which ReserveWorldShape moved the
        // write pointer.
        out += 10;
    }
    RecordWorldShape(3);
}

void D3D_Renderer_Z::DrawWorldStrip(const ImmediateVertex* vertices, int32_t triangleCount, uint8_t kind)
{
    if (vertices == nullptr || triangleCount <= 0)
        return;
    // A strip needs two vertices more than it has triangles, so for 2 triangles the array must
    // hold 4 vertices.
    const int32_t count = triangleCount + 2;
    float* out = ReserveWorldShape(count, PrimitiveRecord::kTriangleStrip, kind, WorldStripOpaque(vertices, count));
    if (out == nullptr)
        return;
    std::memcpy(out, vertices, sizeof(ImmediateVertex) * static_cast<size_t>(count));
    RecordWorldShape(count);
}

void D3D_Renderer_Z::DrawTriangleStrip(const ImmediateVertex* vertices, int32_t triangleCount)
{
    DrawWorldStrip(vertices, triangleCount, kWorldShapeKind);
}

void D3D_Renderer_Z::DrawStripOverlay3D(const ImmediateVertex* vertices, int32_t triangleCount)
{
    DrawWorldStrip(vertices, triangleCount, kWorldOverlayKind);
}

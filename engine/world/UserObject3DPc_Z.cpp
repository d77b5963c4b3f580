/*
 * Collects triangle strips written vertex by vertex and draws them together. BeginStrip reserves
 * room in a locked vertex buffer and adds a record; the setters write at the current vertex, which
 * SetVertex and NextVertex move; Flush draws the records in the order they were begun. There are
 * two sets of records and buffers: Flush switches to the other, so the strips just drawn stay
 * untouched until the next Flush. SetMaterial applies to strips begun after it.
 */
#include "engine/world/UserObject3DPc_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <cstring>

namespace {

constexpr uint32_t kTypeNoColourWrite = 11;
// Byte offsets in a vertex: 12 bytes of position, 4 of w, 16 of colour and 8 of texture
// coordinates, 40 in all.
constexpr uint32_t kPositionOffset = 0;
constexpr uint32_t kWOffset = 12;
constexpr uint32_t kColourOffset = 16;
constexpr uint32_t kTexCoordOffset = 32;

// Flag 0x4 sets two bits, so 0x5 gives 1 + 12 = 13 and 0xF gives 31. Bits above 0x8 are ignored.
uint16_t StateOfFlags(uint32_t flags)
{
    uint16_t state = 0;
    if ((flags & 0x1) != 0)
        state += 1;
    if ((flags & 0x2) != 0)
        state += 2;
    if ((flags & 0x4) != 0)
        state += 12;
    if ((flags & 0x8) != 0)
        state += 16;
    return state;
}

} // namespace

UserObject3DPc_Z::~UserObject3DPc_Z()
{
    UnlockBuffer();
    if (Renderer_Z* renderer = gData.renderer)
        for (auto& list : buffers)
            for (VertexBuffer_Z* buffer : list)
                renderer->ReleaseVertexBuffer(buffer);
    for (int set = 0; set < 2; ++set) {
        for (UserStripRecord& record : records[set])
            ResetPrimitiveRecord(record.primitive);
        records[set].Free();
        buffers[set].Free();
    }
}

// In terms of StateOfFlags, 15 is flags 0x7 and 29 is 0xD: blending trades the 2 for 16. The type
// without colour write lacks the 12, which gives 3 and 17.
uint8_t UserObject3DPc_Z::DefaultStateOf(uint32_t f)
{
    const bool blended = (f & Material_Z::kFlagTransparent) != 0;
    if ((f & Material_Z::kTypeMask) == kTypeNoColourWrite)
        return blended ? 17 : 3;
    return blended ? 29 : 15;
}

uint32_t UserObject3DPc_Z::SetMaterial(Material_Z* chosen)
{
    if (chosen == nullptr && gData.systemDatas != nullptr)
        chosen = dynamic_cast<Material_Z*>(gData.systemDatas->DefaultMaterial.Get());
    material = chosen;
    const uint32_t f = chosen != nullptr ? chosen->flags : 0u;
    defaultState = DefaultStateOf(f);
    return f;
}

// A second call does no harm, since writeCursor is null by then. lockedIndex is kept so that
// LockNextBuffer goes on from it; -1 vertices left makes the next BeginStrip lock a buffer.
void UserObject3DPc_Z::UnlockBuffer()
{
    if (lockedIndex >= 0 && writeCursor != nullptr &&
        static_cast<uint32_t>(lockedIndex) < buffers[currentSet].GetCount())
        buffers[currentSet][static_cast<uint32_t>(lockedIndex)]->Unlock();
    verticesLeft = -1;
    writeCursor = nullptr;
    stripFirst = stripEnd = current = nullptr;
}

bool UserObject3DPc_Z::LockNextBuffer()
{
    UnlockBuffer();
    auto& list = buffers[currentSet];
    const auto next = static_cast<uint32_t>(lockedIndex + 1);
    // lockedIndex is -1 or a valid index, so next is at most the count. Buffers of earlier rounds
    // are used again, and a new one is made once the set has run out.
    if (next == list.GetCount()) {
        Renderer_Z* renderer = gData.renderer;
        VertexBuffer_Z* made = renderer != nullptr ? renderer->CreateVertexBuffer(kBufferBytes, kBufferFlags) : nullptr;
        if (made == nullptr)
            return false;
        list.Add(made);
    }
    lockedIndex = static_cast<int32_t>(next);
    writeCursor = static_cast<uint8_t*>(list[next]->Lock(0, kBufferBytes, 0));
    startVertex = 0;
    verticesLeft = writeCursor != nullptr ? kBufferVertices : -1;
    return writeCursor != nullptr;
}

bool UserObject3DPc_Z::BeginStrip(int32_t triangleCount, uint32_t flags, float distance)
{
    // One buffer holds 512 vertices: a longer strip could never fit and would lock buffer after
    // buffer.
    if (triangleCount <= 0 || triangleCount > kMaxTriangles) {
        LogF(kLogChannel, 0, ">? UserObject3D: a strip of %d triangles is refused (1 to %d)", triangleCount,
             kMaxTriangles);
        return false;
    }
    // A strip lies in one buffer: with 3 vertices left, a strip of 2 triangles needs 4 and starts
    // the next buffer, leaving those 3 unused.
    const int32_t v = triangleCount + 2;
    if (verticesLeft < v && !LockNextBuffer())
        return false;

    const uint32_t index = records[currentSet].AddSlot();
    UserStripRecord& record = records[currentSet][index];
    record = UserStripRecord{};
    record.distance = distance;
    record.kind = 1;
    // Flags of 0 ask for the material's default state, not for state 0.
    record.state = flags == 0 ? defaultState : StateOfFlags(flags);
    record.material = material;
    PrimitiveRecord& primitive = record.primitive;
    primitive.vertexBuffer = buffers[currentSet][static_cast<uint32_t>(lockedIndex)];
    primitive.reference1 = nullptr;
    primitive.primitiveType = PrimitiveRecord::kTriangleStrip;
    primitive.declaration = kVertexFormat;
    primitive.primitiveCount = static_cast<uint32_t>(triangleCount);
    primitive.vertexCount = static_cast<uint32_t>(v);
    primitive.vertexStart = startVertex;
    primitive.stride = kVertexBytes;

    verticesLeft -= v;
    startVertex = static_cast<uint16_t>(startVertex + v);
    stripFirst = current = writeCursor;
    writeCursor += kVertexBytes * static_cast<uint32_t>(v);
    stripEnd = writeCursor;
    return true;
}

// Null outside the strip, upon which the setters write nothing.
float* UserObject3DPc_Z::At(uint32_t offset)
{
    if (current == nullptr || current < stripFirst || current >= stripEnd)
        return nullptr;
    return reinterpret_cast<float*>(current + offset);
}

// An index outside the strip parks current at stripEnd, where writes are dropped until a valid
// index or a new strip.
void UserObject3DPc_Z::SetVertex(int32_t index)
{
    if (stripFirst == nullptr)
        return;
    const int64_t count = (stripEnd - stripFirst) / kVertexBytes;
    current = index >= 0 && index < count ? stripFirst + kVertexBytes * static_cast<uint32_t>(index) : stripEnd;
}

void UserObject3DPc_Z::NextVertex()
{
    if (current != nullptr && current < stripEnd)
        current += kVertexBytes;
}

void UserObject3DPc_Z::SetTexCoord(const float (&uv)[2])
{
    if (float* out = At(kTexCoordOffset))
        std::memcpy(out, uv, sizeof uv);
}

void UserObject3DPc_Z::SetPosition(const float (&xyz)[3])
{
    if (float* out = At(kPositionOffset))
        std::memcpy(out, xyz, sizeof xyz);
}

void UserObject3DPc_Z::SetPositionW(const float& w)
{
    if (float* out = At(kWOffset))
        *out = w;
}

void UserObject3DPc_Z::SetColor(const float (&rgba)[4])
{
    if (float* out = At(kColourOffset))
        std::memcpy(out, rgba, sizeof rgba);
}

void UserObject3DPc_Z::Flush(int32_t)
{
    UnlockBuffer();
    if (Renderer_Z* renderer = gData.renderer) {
        DrawState& state = renderer->GetDrawState();
        for (UserStripRecord& record : records[currentSet]) {
            renderer->SetMaterial(record.material);
            state.drawKind = record.kind;
            renderer->SetRecordState(record.state);
            renderer->SetRecordDistance(record.distance);
            renderer->BeginDrawRecord(&record.primitive, 0);
        }
    }
    // The other set's records, drawn by the Flush before this one, are dropped, but its buffers
    // stay for reuse. With lockedIndex at -1 the next strip starts in its first buffer, as 0
    // vertices left is below the 3 that the shortest strip needs.
    currentSet ^= 1;
    records[currentSet].Clear();
    verticesLeft = 0;
    startVertex = 0;
    lockedIndex = -1;
}

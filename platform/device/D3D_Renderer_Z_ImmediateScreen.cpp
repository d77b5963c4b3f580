/*
 * Draws screen shapes by collecting them in batches, so that neighbouring shapes with the same
 * material, states, type and shader mode share one primitive and one draw record. PlaceScreenShape
 * finds room and opens a batch when needed; the begin methods then raise the primitive's counts
 * and hand out the write position, and the end methods note the last point or take back unused
 * vertices. Strips in a batch are linked by zero-area triangles, which is why the last point must
 * be kept up to date. The state of all this lives in screenRing, and closing a buffer closes its
 * batch too.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/D3D_Renderer_Z.h"

#include <algorithm>

namespace {

constexpr uint32_t kScreenTypeNoColourWrite = 11;
constexpr uint32_t kScreenTypeKeepsDepthWrite = 22;
constexpr uint16_t kScreenColourBits = 0x0C;
constexpr uint16_t kScreenBlendBit = 0x10;
constexpr uint16_t kScreenZWriteBit = 0x02;
constexpr uint16_t kScreenOpaqueBits = 0x03;
constexpr uint8_t kScreenPassKind = 0;
constexpr uint8_t kScreenLayer = 3;
constexpr int32_t kScreenJoinSlots = 2;
constexpr int32_t kScreenJoinTriangles = 4;

// Clamped before scaling so that a channel cannot spill into its neighbours. The product is
// truncated: 0.5 gives 127.5 and so 0x7F.
uint32_t ScreenChannel(float value, uint32_t shift)
{
    return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f) << shift;
}

uint32_t ScreenMaterialType(const Material_Z* material)
{
    return material != nullptr ? material->flags & Material_Z::kTypeMask : 0u;
}

} // namespace

// Alpha takes the top byte, then red, green and blue: r 1, g 0.5, b 0, a 1 packs as 0xFFFF7F00.
uint32_t PackScreenColour(float r, float g, float b, float a)
{
    return ScreenChannel(a, 24) | ScreenChannel(r, 16) | ScreenChannel(g, 8) | ScreenChannel(b, 0);
}

void D3D_Renderer_Z::CreateImmediateRings()
{
    for (auto& list : screenRing.lists) {
        // One buffer per bank is made ahead of use and TakeScreenBuffer adds more on demand. The
        // test keeps a repeated call from adding another.
        if (list.GetCount() == 0) {
            VertexBuffer_Z* buffer = CreateVertexBuffer(ScreenRing::kBufferBytes, kRingBufferFlags);
            list.Add(static_cast<D3DTnL_VertexBuffer_Z*>(buffer));
        }
    }
}

// The wrappers go back to the pool with their buffers; the lists are emptied.
void D3D_Renderer_Z::ReleaseImmediateRings()
{
    // Closing first unlocks the open buffers and drops the pointers into them before the screen
    // buffers are released.
    CloseImmediateRings();
    for (auto& list : screenRing.lists) {
        for (uint32_t i = 0; i < list.GetCount(); ++i)
            ReleaseVertexBuffer(list[i]);
        list.Realloc(0);
    }
    screenRing.usedBuffers = 0;
    // The handle check must not call a renderer that has closed.
    if (ClassManager_Z* classes = gData.classManager)
        classes->SetMarker(HandleCheckStage::Renderer, {});
}

void D3D_Renderer_Z::CloseScreenBatch()
{
    // The draw record was begun with this primitive when the batch opened; its vertex total is
    // known once no more shapes can join, so it is filled in here.
    if (screenRing.primitive != nullptr)
        screenRing.primitive->vertexCount = static_cast<uint32_t>(screenRing.pendingVertices);
    screenRing.primitive = nullptr;
    screenRing.material = nullptr;
    screenRing.pendingVertices = 0;
    // The next strip goes into another primitive and must not be joined to one of this batch.
    screenRing.holdsShape = false;
}

void D3D_Renderer_Z::CloseScreenBuffer()
{
    // The batch goes first, while its primitive is still at hand, since a primitive names a single
    // vertex buffer and cannot run on into the next.
    CloseScreenBatch();
    auto& list = screenRing.lists[screenRing.bank];
    if (screenRing.openBuffer >= 0 && static_cast<uint32_t>(screenRing.openBuffer) < list.GetCount())
        list[static_cast<uint32_t>(screenRing.openBuffer)]->Unlock();
    screenRing.openBuffer = -1;
    screenRing.writePointer = nullptr;
    screenRing.nextIndex = 0;
}

bool D3D_Renderer_Z::TakeScreenBuffer()
{
    CloseScreenBuffer();
    auto& list = screenRing.lists[screenRing.bank];
    const auto index = static_cast<uint32_t>(screenRing.usedBuffers);
    if (index >= list.GetCount())
        list.Add(static_cast<D3DTnL_VertexBuffer_Z*>(CreateVertexBuffer(ScreenRing::kBufferBytes, kRingBufferFlags)));
    // Counted before the lock, so a buffer that cannot be locked is not tried again by the next
    // call.
    ++screenRing.usedBuffers;
    void* memory = list[index]->Lock(0, ScreenRing::kBufferBytes, 0);
    if (memory == nullptr)
        return false;
    screenRing.openBuffer = static_cast<int32_t>(index);
    screenRing.writePointer = static_cast<ScreenVertex*>(memory);
    screenRing.nextIndex = 0;
    return true;
}

// The shape's room and batch: a new buffer when it does not fit, a new batch (one primitive and
// one record) when the material, states, type or shader mode change. Null when it cannot be placed.
ScreenVertex* D3D_Renderer_Z::PlaceScreenShape(int32_t vertices, int32_t slots, uint16_t bits, int32_t type,
                                               uint8_t shaderMode)
{
    // A shape larger than a whole buffer never finds room; it is refused rather than split.
    if (vertices <= 0 || slots > ScreenRing::kVerticesPerBuffer) {
        LogF(kLogChannel, 0, ">? D3D_Renderer_Z: a screen shape of %d vertices does not fit a ring buffer of %d",
             vertices, ScreenRing::kVerticesPerBuffer);
        return nullptr;
    }
    // Asks for `slots`, which for a strip includes the two join vertices. Taking a buffer also
    // closes the batch, so the test below then sees a null primitive and opens a new one on the
    // new buffer.
    if (screenRing.VerticesLeft() < slots && !TakeScreenBuffer())
        return nullptr;
    Material_Z* material = drawState.material;
    if (screenRing.primitive == nullptr || screenRing.material != material || screenRing.stateBits != bits ||
        screenRing.type != type || screenRing.shaderMode != shaderMode) {
        CloseScreenBatch();
        PrimitiveRecord* primitive = AllocPrimitiveRecord();
        primitive->declaration = ScreenRing::kGeometryClass;
        primitive->stride = sizeof(ScreenVertex);
        primitive->vertexBuffer = screenRing.lists[screenRing.bank][static_cast<uint32_t>(screenRing.openBuffer)];
        primitive->vertexStart = static_cast<uint32_t>(screenRing.nextIndex);
        // Starts at zero: the shapes add their own counts after they are placed, and go on doing
        // so after the record has begun.
        primitive->primitiveCount = 0;
        primitive->primitiveType = static_cast<uint16_t>(type);
        screenRing.primitive = primitive;
        screenRing.material = material;
        screenRing.stateBits = bits;
        screenRing.type = type;
        screenRing.shaderMode = shaderMode;
        drawState.drawKind = kScreenPassKind;
        drawState.subKind = kScreenLayer;
        drawState.renderStateMask = bits;
        // The render target packet is out of its slot while the material is set and the record
        // begun, and is put back at once for the draws that follow.
        ObjConstant_Z* target = drawState.packets.Slot(PacketType::RenderTarget);
        drawState.packets.Set(PacketType::RenderTarget, nullptr);
        SetMaterial(material);
        BeginDrawRecord(primitive, shaderMode);
        drawState.packets.Set(PacketType::RenderTarget, target);
        if (material != nullptr)
            material->RequestBitmaps(Material_Z::kAllLayers, 0.0f);
    }
    return screenRing.writePointer;
}

// Steps 1 and 2 of a screen shape: the depth raised to the near plane, the alpha limited by the
// material; the state bits of a triangle shape (depthTest) or of a rectangle without depth test.
uint16_t D3D_Renderer_Z::ScreenShapeBits(float& alpha, bool depthTest) const
{
    // alpha goes both ways: 1.0 with a material opacity of 0.5 comes back as 0.5 and makes the
    // shape transparent. With depth test and colour writes the bits are 0x0F when opaque, 0x1D
    // when transparent and 0x1F for the type that keeps writing depth; without depth test they are
    // 0x0C or 0x1C.
    const Material_Z* material = drawState.material;
    const uint32_t type = ScreenMaterialType(material);
    alpha = std::min({alpha, 1.0f, material != nullptr ? material->opacity : 1.0f});
    const bool transparent = alpha < 1.0f || (material != nullptr && (material->flags & Material_Z::kFlagTransparent));
    uint16_t bits = 0;
    if (depthTest)
        bits = transparent ? (type == kScreenTypeKeepsDepthWrite ? 0x13 : 0x11) : kScreenOpaqueBits;
    else
        bits = transparent ? kScreenBlendBit : 0;
    if (type != kScreenTypeNoColourWrite)
        bits |= kScreenColourBits;
    return bits;
}

// A strip shape of n vertices: joined to the batch's previous strip by two degenerate vertices
// in the spare slots that shape left. Its vertices are written by the caller at the result.
ScreenVertex* D3D_Renderer_Z::BeginScreenStrip(const Vec3f& first, int32_t vertices, uint16_t bits,
                                               uint8_t shaderMode)
{
    if (vertices < 3)
        return nullptr;
    // Room for the join is asked for even when none is needed, because whether the batch goes on
    // is settled inside this call.
    ScreenVertex* out = PlaceScreenShape(vertices, vertices + kScreenJoinSlots, bits, ScreenRing::kStrip, shaderMode);
    if (out == nullptr)
        return nullptr;
    screenRing.shapeJoined = screenRing.holdsShape;
    // holdsShape has to be read after PlaceScreenShape, which clears it when it starts a new
    // batch. Two strips of 4 vertices plus the 2 join vertices make 10 vertices and 8 triangles: 2
    // of each strip and 4 without area between them. That holds if `first` equals the first vertex
    // the caller writes.
    if (screenRing.holdsShape) {
        const Vec3f& last = screenRing.lastPoint;
        out[0] = ScreenVertex{last.x, last.y, last.z, 0u, -1.0f, -1.0f};
        out[1] = ScreenVertex{first.x, first.y, first.z, 0u, -1.0f, -1.0f};
        out += kScreenJoinSlots;
        screenRing.primitive->primitiveCount += kScreenJoinTriangles;
        screenRing.pendingVertices += kScreenJoinSlots;
        screenRing.nextIndex += kScreenJoinSlots;
    }
    screenRing.primitive->primitiveCount += static_cast<uint32_t>(vertices - 2);
    screenRing.pendingVertices += vertices;
    screenRing.nextIndex += vertices;
    // The position moves on before the caller has written anything, so all the vertices must be
    // filled in or handed back through EndShape2D.
    screenRing.writePointer = out + vertices;
    screenRing.shapeReserved = vertices;
    screenRing.holdsShape = true;
    return out;
}

// A shape written whole: its last vertex is where the next join starts.
void D3D_Renderer_Z::EndScreenStrip(const ScreenVertex* end)
{
    // `end` points one past the last vertex written, so at least one vertex must lie before it.
    const ScreenVertex& last = end[-1];
    screenRing.lastPoint = Vec3f(last.x, last.y, last.z);
}

ScreenVertex* D3D_Renderer_Z::BeginShape2D(const Vec3f& first, int32_t count, bool transparent, int32_t type,
                                           uint8_t shaderMode)
{
    const Material_Z* material = drawState.material;
    const uint32_t materialType = ScreenMaterialType(material);
    // An alpha of 0 stands for "blended" and goes no further than the state bits. These come to
    // 0x0F when opaque and 0x1D when blended, or 0x1F for the type that keeps its depth write,
    // each less 0x0C for the type without colour writes.
    float alpha = transparent ? 0.0f : 1.0f;
    if (material != nullptr)
        alpha = std::min(alpha, material->opacity);
    const bool blended = alpha < 1.0f || (material != nullptr && (material->flags & Material_Z::kFlagTransparent));
    uint16_t bits = kScreenOpaqueBits;
    if (blended) {
        bits |= kScreenBlendBit;
        if (materialType != kScreenTypeKeepsDepthWrite)
            bits &= static_cast<uint16_t>(~kScreenZWriteBit);
    }
    if (materialType != kScreenTypeNoColourWrite)
        bits |= kScreenColourBits;
    // Cleared before placing, so that EndShape2D does nothing after a shape that could not be
    // begun.
    screenRing.shapeReserved = 0;
    if (type == ScreenRing::kStrip) {
        return BeginScreenStrip(first, count, bits, shaderMode);
    }
    ScreenVertex* out = PlaceScreenShape(count, count, bits, type, shaderMode);
    if (out == nullptr)
        return nullptr;
    // Types other than strips take two vertices per primitive and need no join, so 6 vertices add
    // 3 primitives.
    screenRing.primitive->primitiveCount += static_cast<uint32_t>(count / 2);
    screenRing.pendingVertices += count;
    screenRing.nextIndex += count;
    screenRing.writePointer = out + count;
    screenRing.shapeReserved = count;
    screenRing.shapeJoined = false;
    return out;
}

void D3D_Renderer_Z::EndShape2D(const Vec3f& last, int32_t usedCount)
{
    const int32_t reserved = screenRing.shapeReserved;
    // Cleared at once, so a second call for the same shape takes nothing back.
    screenRing.shapeReserved = 0;
    if (reserved == 0 || screenRing.primitive == nullptr)
        return;
    if (usedCount == reserved) {
        screenRing.lastPoint = last;
        return;
    }
    // Fewer than three vertices make no triangle and drop the whole shape; a count above the
    // reserved one is cut down to it.
    const int32_t used = usedCount < 3 ? 0 : std::min(usedCount, reserved);
    if (screenRing.type == ScreenRing::kStrip) {
        int32_t vertices = reserved - used;
        // With 10 reserved and 6 used, 4 vertices and 4 triangles go back. With none used it is 10
        // and 8, and a join in front raises that to 12 and 12, which puts the batch back where it
        // was before the shape.
        int32_t triangles = used == 0 ? reserved - 2 : reserved - used;
        if (used == 0 && screenRing.shapeJoined) {
            vertices += kScreenJoinSlots;
            triangles += kScreenJoinTriangles;
        }
        // A dropped shape that had been joined leaves the earlier strip in the batch, so the next
        // strip must still join to it.
        if (used == 0)
            screenRing.holdsShape = screenRing.shapeJoined;
        screenRing.primitive->primitiveCount -= static_cast<uint32_t>(triangles);
        screenRing.pendingVertices -= vertices;
        screenRing.nextIndex -= vertices;
        screenRing.writePointer -= vertices;
    }
    // After a dropped shape the old point stays, as it is still the end of the strip before it.
    if (used > 0)
        screenRing.lastPoint = last;
}

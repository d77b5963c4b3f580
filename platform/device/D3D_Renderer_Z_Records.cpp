#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/DrawContext.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderFeatureMasks.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/D3D_Renderer_Z.h"

namespace {

constexpr uint8_t kGBufferOrderFirst = 40;
constexpr uint8_t kGBufferOrderLast = 59;
constexpr uint16_t kRecordBitZWrite = 0x0002;
constexpr uint16_t kRecordBitWriteRgb = 0x0004;
constexpr uint16_t kRecordBitNoGBuffer = 0x1000;
constexpr int32_t kGBufferShaderMode = 4;
constexpr uint8_t kRecordPostProcessKind = 23;
constexpr uint8_t kRecordShadowVolumeKind = 14;

// The geometry classes whose depth and normals the G-buffer pass draws.
bool WritesGBuffer(const PrimitiveRecord* primitive)
{
    if (primitive == nullptr)
        return false;
    const uint16_t c = primitive->declaration;
    return c == 0 || c == 2 || (c >= 4 && c <= 8) || c == 30 || (c >= 32 && c <= 40);
}

bool QualifiesForGBuffer(const DrawRecord& record)
{
    return record.passValue >= kGBufferOrderFirst && record.passValue <= kGBufferOrderLast &&
           (record.renderStateMask & kRecordBitNoGBuffer) == 0 && (record.renderStateMask & kRecordBitZWrite) != 0 &&
           (record.renderStateMask & kRecordBitWriteRgb) != 0 && WritesGBuffer(record.primitive);
}

// The inverse of a rotation-and-translation matrix with row vectors: the transposed rotation and
// the translation taken back through it.
Mat4x4 InverseRigid(const Mat4x4& m)
{
    Mat4x4 out = Mat4x4::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.m[r][c] = m.m[c][r];
    for (int c = 0; c < 3; ++c)
        out.m[3][c] = -(m.m[3][0] * out.m[0][c] + m.m[3][1] * out.m[1][c] + m.m[3][2] * out.m[2][c]);
    return out;
}

// The texture references whose bit the start-up's texture mask sets ("BitmapEnable") are
// dropped from every record, so the samplers they feed draw without them.
void ClearMaskedTextures(DrawRecord& record)
{
    const uint32_t mask = gRenderFeatureMasks.textureMask;
    if (mask == 0)
        return;
    for (int stage = 0; stage < DrawState::kTextureStages; ++stage)
        if ((mask & (1u << stage)) != 0)
            record.textures[stage] = nullptr;
}

} // namespace

int32_t D3D_Renderer_Z::BeginDrawRecord(PrimitiveRecord* primitive, uint8_t shaderMode)
{
    drawState.primitive = primitive;
    drawState.drawOption = shaderMode;
    drawState.previousRecord = -1;
    drawState.nextRecord = -1;
    DrawRecordList& list = recordLists[currentViewport][bankIndex];
    const int32_t index = list.Append(drawState);
    ClearMaskedTextures(list[index]);
    return index;
}

int32_t D3D_Renderer_Z::BeginChainedDrawRecord(int32_t previous, PrimitiveRecord* primitive, uint8_t shaderMode)
{
    DrawRecordList& list = recordLists[currentViewport][bankIndex];
    const int32_t index = BeginDrawRecord(primitive, shaderMode);
    if (previous >= 0 && previous < index) {
        list[previous].nextRecord = index;
        list[index].previousRecord = previous;
    }
    return index;
}

void D3D_Renderer_Z::SetTextureOverride(Bitmap_Z* bitmap, int32_t index)
{
    const bool present = bitmap != nullptr && bitmap->RequestStream(drawDistance) != nullptr;
    SetTexture(present ? bitmap : nullptr, index);
}

PrimitiveRecord* D3D_Renderer_Z::AllocPrimitiveRecord()
{
    return primitiveBlocks[currentViewport][bankIndex].Alloc();
}

int32_t D3D_Renderer_Z::RecordOcclusionQuery(const Vec3f& position)
{
    PrimitiveRecord* primitive = AllocPrimitiveRecord();
    InvalidateOverlapping(PacketType::VizQuery);
    auto& packet = AllocPacketAs<VizQueryConstant_Z>(PacketType::VizQuery);
    packet.reg[0] = {position.x, position.y, position.z, kOcclusionQuerySize};
    packet.reg[1] = Float4{};
    *primitive = queryPrimitive;
    primitive->subEntries = nullptr;
    primitive->subEntryCount = 0;
    const int32_t index = BeginDrawRecord(primitive, 0);
    // Later records must not carry the query's packet.
    drawState.packets.Set(PacketType::VizQuery, nullptr);
    return index;
}

int32_t D3D_Renderer_Z::GetRecordCount()
{
    return recordLists[currentViewport][bankIndex].Count();
}

void D3D_Renderer_Z::BeginGBufferPass()
{
    DrawRecordList& list = recordLists[currentViewport][bankIndex];
    const int32_t count = list.Count();
    int32_t first = 0;
    while (first < count && !QualifiesForGBuffer(list[first]))
        ++first;
    if (first == count)
        return;
    const DrawState saved = drawState;
    auto* target = static_cast<RenderTargetConstant_Z*>(packetManager.Alloc(PacketType::RenderTarget));
    target->target = -1;
    target->targetIndex[0] = TextureIdOf(GetGBufferBitmap());
    target->targetIndex[1] = -1;
    target->depthTarget = -1;
    target->forcedShaderMode = kGBufferShaderMode;
    auto* clear = static_cast<ClearConstant_Z*>(packetManager.Alloc(PacketType::Clear));
    const Viewport_Z& viewport = viewports[currentViewport];
    clear->x = viewport.x;
    clear->y = viewport.y;
    clear->width = viewport.width;
    clear->height = viewport.height;
    clear->flags = ClearConstant_Z::kTarget | ClearConstant_Z::kZBuffer;
    clear->z = 1.0f;
    clear->stencil = 0;
    for (int32_t i = first; i < count; ++i) {
        if (!QualifiesForGBuffer(list[i]))
            continue;
        drawState = list[i];
        drawState.passValue = DrawState::kGBufferPassValue;
        drawState.packets.Set(PacketType::RenderTarget, target);
        drawState.packets.Set(PacketType::Clear, clear);
        list.Append(drawState);
    }
    drawState = saved;
}

void D3D_Renderer_Z::QueueClear(int32_t x, int32_t y, int32_t width, int32_t height, const Float4* colour, float z,
                                uint32_t stencil, uint32_t clearFlags)
{
    auto& packet = AllocPacketAs<ClearConstant_Z>(PacketType::Clear);
    packet.x = x;
    packet.y = y;
    packet.width = width;
    packet.height = height;
    if (colour != nullptr)
        packet.colour = *colour;
    packet.z = z;
    packet.stencil = stencil;
    packet.flags = ((clearFlags & 0x1) != 0 ? ClearConstant_Z::kZBuffer : 0u) |
                   ((clearFlags & 0x2) != 0 ? ClearConstant_Z::kTarget : 0u) |
                   ((clearFlags & 0x4) != 0 ? ClearConstant_Z::kStencil : 0u);
}

void D3D_Renderer_Z::SetMaterial(Material_Z* material)
{
    // The engine's default material slot comes back here with null: no material, no fog switch.
    if (material == nullptr) {
        drawState.material = nullptr;
        return;
    }
    if (material != drawState.material) {
        drawState.material = material;
        auto& packet = AllocPacketAs<MtlConstant_Z>(PacketType::Material);
        const bool blended = (material->flags & (Material_Z::kFlagAdditiveA | Material_Z::kFlagAdditiveB)) != 0;
        packet.reg[0] = {material->uvM00, material->uvM01, material->uvOffsetU, packet.reg[0].w};
        packet.reg[1] = {material->uvM10, material->uvM11, material->uvOffsetV, packet.reg[1].w};
        packet.reg[2] = {material->colour[0], material->colour[1], material->colour[2], blended ? 0.0f : 1.0f};
        packet.reg[3] = {material->colour2[0], material->colour2[1], material->colour2[2], material->opacity};
        packet.reg[4] = {material->colour3[0], material->colour3[1], material->colour3[2], material->colour3[3]};
        packet.reg[5] = {material->factor1, material->factor2, material->factor3, material->factor4};
        packet.reg[6].x = material->scaleU;
        packet.reg[6].y = material->scaleV;
    }
    const bool blended = (material->flags & (Material_Z::kFlagAdditiveA | Material_Z::kFlagAdditiveB)) != 0;
    auto* fog = static_cast<FogConstant_Z*>(drawState.packets.Slot(PacketType::Fog));
    if (fog == nullptr)
        return;
    const float wanted = blended ? 0.0f : 1.0f;
    if (fog->reg[1].w == wanted || (fog->reg[1].w != 0.0f && fog->reg[1].w != 1.0f))
        return;
    const FogConstant_Z values = *fog;
    auto& copy = AllocPacketAs<FogConstant_Z>(PacketType::Fog);
    copy.reg[0] = values.reg[0];
    copy.reg[1] = values.reg[1];
    copy.reg[1].w = wanted;
}

void D3D_Renderer_Z::SetProjection(const Mat4x4& matrix)
{
    Renderer_Z::SetProjection(matrix);
    AllocPacketAs<MatConstant_Z>(PacketType::WorldMatrix).SetTransposed(matrix);
}

void D3D_Renderer_Z::SetViewPosition(const Mat4x4& camera)
{
    Mat4x4 rotation = camera;
    const Vec3f position{camera.m[3][0], camera.m[3][1], camera.m[3][2]};
    rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
    auto& packet = AllocPacketAs<MatPosConstant_Z>(PacketType::View);
    packet.SetTransposed(InverseRigid(rotation));
    packet.SetPosition(position);
}

void D3D_Renderer_Z::SetViewMatrix(const Mat4x4& matrix, const Vec3f& position)
{
    auto& packet = AllocPacketAs<MatPosConstant_Z>(PacketType::View);
    packet.SetTransposed(matrix);
    packet.SetPosition(position);
}

void D3D_Renderer_Z::SetWorldMatrix(const Mat4x4& matrix, const Mat4x4* second)
{
    Mat4x4 relative = matrix;
    if (const auto* view = static_cast<const MatPosConstant_Z*>(drawState.packets.Slot(PacketType::View))) {
        relative.m[3][0] -= view->reg[4].x;
        relative.m[3][1] -= view->reg[4].y;
        relative.m[3][2] -= view->reg[4].z;
    }
    auto& packet = AllocPacketAs<MatPosConstant_Z>(PacketType::ObjectMatrix);
    packet.SetTransposed(relative);
    const auto* viewport = static_cast<const ViewportConstant_Z*>(drawState.packets.Slot(PacketType::Viewport));
    if (second != nullptr && viewport != nullptr) {
        const Float4& eye = viewport->reg[2];
        packet.SetPosition(Mat4x4::TransformPoint(Vec3f{eye.x, eye.y, eye.z}, *second));
    }
}

void D3D_Renderer_Z::SetObjectMatrix(const Mat4x4& matrix, Node_Z*)
{
    SetWorldMatrix(matrix, nullptr);
}

void D3D_Renderer_Z::QueueScenePasses(DrawContext& context)
{
    QueuePostPasses(context.viewportIndex);
}

void D3D_Renderer_Z::QueuePostPasses(int32_t viewport)
{
    if (viewport >= kFullViewport)
        return;
    const bool wireframe = (gData.debugFlags[0] & 0x2) != 0;
    if (capabilities.postProcessing != 0 && !wireframe) {
        drawState.drawKind = kRecordPostProcessKind;
        SetMaterial(nullptr);
        BeginDrawRecord(nullptr, 0);
    }
    if (capabilities.stencilShadows != 0) {
        drawState.depthKey = 0.0f;
        drawState.drawKind = kRecordShadowVolumeKind;
        SetMaterial(nullptr);
        BeginDrawRecord(nullptr, 0);
    }
}

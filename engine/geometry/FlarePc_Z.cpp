/*
 * Draws a flare as screen-facing quads chained behind an occlusion query. Linking the handles
 * writes all the quads into one vertex buffer, four vertices per element and the occluder's four
 * last, and prepares the draw records that point into it. Drawing then swaps the renderer's view
 * mode and matrix packets for its own, records the query, the optional occluder and the elements
 * in that order, and puts the saved state back.
 */
#include "engine/geometry/FlarePc_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cmath>

namespace {

/// Corner signs in the buffer's order: (+,+), (-,+), (+,-), (-,-).
constexpr float kFlareCornerSigns[4][2] = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
constexpr float kFlareOccluderColour[4] = {0.2f, 0.2f, 0.2f, 0.0f};
constexpr float kFlareOccluderCorners[8] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
constexpr float kFlareOccluderHalfSize = 2.0f;
constexpr float kFlareFarDistanceShare = 0.9f;

/// Element states and material modes while the occluder is drawn.
constexpr uint16_t kFlareStateOccluder = 0x28;
constexpr uint16_t kFlareStateFirstElement = 0x38;
constexpr uint16_t kFlareStateOtherElements = 0x14;
constexpr uint16_t kFlareStatePlainElements = 0x1C;
constexpr uint16_t kFlareStateQuery = 1;
constexpr uint32_t kFlareMaterialAddA = 0x1000;
constexpr uint32_t kFlareMaterialAddB = 0x4000;

// Writes 4 vertices of 9 floats, 36 in all: colour at 0 to 3, the corner pair at 4 and 5, the
// signed half size at 6 and 7, the axis position at 8.
void FlareWriteQuad(float* out, const float colour[4], const float corners[8], float halfSize, float axisPosition)
{
    for (int v = 0; v < 4; ++v) {
        float* vertex = out + v * 9;
        std::copy(colour, colour + 4, vertex);
        vertex[4] = corners[2 * v];
        vertex[5] = corners[2 * v + 1];
        vertex[6] = kFlareCornerSigns[v][0] * halfSize;
        vertex[7] = kFlareCornerSigns[v][1] * halfSize;
        vertex[8] = axisPosition;
    }
}

PrimitiveRecord FlareQuadRecord(VertexBuffer_Z* buffer, uint32_t firstVertex)
{
    PrimitiveRecord record;
    record.vertexBuffer = buffer;
    record.primitiveType = PrimitiveRecord::kTriangleStrip;
    record.declaration = FlarePc_Z::kFlareVertexFormat;
    record.vertexCount = 4;
    record.primitiveCount = 2;
    record.vertexStart = firstVertex;
    record.stride = FlarePc_Z::kVertexBytes;
    return record;
}

/// The material's additive mode switched for element k of an occluded flare, refreshed after.
void SwitchElementMaterial(Material_Z& material, uint32_t k)
{
    // The first element keeps its material's flags as they are.
    if (k == 0)
        return;
    // Element 1 takes mode A and later ones mode B, never both: flags of 0x4000 become 0x1000 for
    // element 1.
    const uint32_t on = k == 1 ? kFlareMaterialAddA : kFlareMaterialAddB;
    const uint32_t off = k == 1 ? kFlareMaterialAddB : kFlareMaterialAddA;
    // Already in the wanted mode, so the refresh is skipped.
    if ((material.flags & on) != 0 && (material.flags & off) == 0)
        return;
    material.flags = (material.flags | on) & ~off;
    material.UpdateFlags();
}

/// The far distance of the current viewport's camera, towards which the query square is pushed so
/// that whatever the scene draws in front of the light covers it; the renderer's second draw
/// distance when no camera answers.
float FlareFarDistance(const Renderer_Z& renderer)
{
    const SceneObjectLink* link = renderer.GetSceneObjectLink();
    ViewportCamera camera;
    if (link != nullptr && link->ViewportCameraOf(renderer.GetViewport(renderer.GetCurrentViewportIndex()), camera))
        return camera.farPlane;
    return renderer.farDrawDistance;
}

} // namespace

FlarePc_Z::~FlarePc_Z()
{
    ReleaseVertexBuffer();
}

void FlarePc_Z::LinkHandles()
{
    Flare_Z::LinkHandles();
    // Releasing first matters when handles are linked again: the build appends to elementRecords
    // and overwrites the buffer pointer.
    ReleaseVertexBuffer();
    BuildVertexBuffer();
}

void FlarePc_Z::ReleaseVertexBuffer()
{
    if (vertexBuffer != nullptr && gData.renderer != nullptr)
        gData.renderer->ReleaseVertexBuffer(vertexBuffer);
    vertexBuffer = nullptr;
    // The records hold the buffer's pointer, so they must go with it.
    elementRecords.clear();
}

void FlarePc_Z::BuildVertexBuffer()
{
    Renderer_Z* renderer = gData.renderer;
    const uint32_t count = elements.GetCount();
    // Without elements there is no buffer either, and Draw then takes the plain path even for an
    // occluded flare.
    if (renderer == nullptr || count == 0)
        return;
    // The extra quad is the occluder's: 3 elements need 16 vertices, and the occluder starts at
    // vertex 12.
    const uint32_t vertices = (count + 1) * 4;
    vertexBuffer = renderer->CreateVertexBuffer(vertices * kVertexBytes, kBufferUsage);
    if (vertexBuffer == nullptr)
        return;
    std::vector<float> data(static_cast<size_t>(vertices) * 9);
    for (uint32_t k = 0; k < count; ++k)
        FlareWriteQuad(data.data() + k * 36, elements[k].colour, elements[k].corners, elements[k].size,
                  elements[k].axisPosition);
    FlareWriteQuad(data.data() + count * 36, kFlareOccluderColour, kFlareOccluderCorners, kFlareOccluderHalfSize, 0.0f);
    vertexBuffer->Fill(0, vertices * kVertexBytes, data.data(), 0);
    for (uint32_t k = 0; k < count; ++k)
        elementRecords.push_back(FlareQuadRecord(vertexBuffer, 4 * k));
    occluder = FlareQuadRecord(vertexBuffer, 4 * count);
    occluderConstant.reg[0] = {0.0f, 0.0f, 1.0f, 1.0f};
    // The record keeps addresses of this object's own members, so they have to stay in place for
    // as long as it is used.
    occluder.reference1 = &occluderConstant;
    occluder.reference2 = &occluderConstantType;
    closing = PrimitiveRecord{};
    closing.primitiveCount = 0;
}

// Takes a view-space point to pixels and leaves z alone. In an 800 by 600 viewport at (0, 0) with
// both scales 1, (1, 1, 2) becomes 0.5 on each axis and lands on (600, 150).
Vec3f FlarePc_Z::ProjectToScreen(const Renderer_Z& renderer, const Vec3f& view)
{
    const Viewport_Z& viewport = renderer.GetViewport(renderer.GetCurrentViewportIndex());
    const float tangentX = viewport.projection[Viewport_Z::kScreenScaleX];
    const float tangentY = viewport.projection[Viewport_Z::kScreenScaleY];
    float x = view.x;
    float y = view.y;
    // A point level with or behind the camera is left undivided, which also avoids dividing by
    // zero.
    if (view.z > 0.0f) {
        x /= view.z;
        y /= view.z;
    }
    const float halfWidth = 0.5f * static_cast<float>(viewport.width);
    const float halfHeight = 0.5f * static_cast<float>(viewport.height);
    x = static_cast<float>(viewport.x) + halfWidth + (tangentX > 0.0f ? x / tangentX : x) * halfWidth;
    // View y points up while pixel rows count down, hence the subtraction.
    y = static_cast<float>(viewport.y) + halfHeight - (tangentY > 0.0f ? y / tangentY : y) * halfHeight;
    return {x, y, view.z};
}

Vec3f FlarePc_Z::ScreenPosition(const Renderer_Z& renderer, const Float4& direction, float farDistance)
{
    // Stays short of the far distance: 1000 gives 900. For a direction with positive z the
    // distance cancels out in the projection of x and y, so it affects only the depth.
    const float distance = kFlareFarDistanceShare * farDistance;
    const Vec3f screen =
        ProjectToScreen(renderer, Vec3f(direction.x * distance, direction.y * distance, direction.z * distance));
    const Viewport_Z& viewport = renderer.GetViewport(renderer.GetCurrentViewportIndex());
    const float left = static_cast<float>(viewport.x) + kQueryInset;
    const float top = static_cast<float>(viewport.y) + kQueryInset;
    // In a viewport narrower than two insets the right edge would fall left of the left one;
    // std::clamp needs its bounds in order.
    const float right = std::max(left, static_cast<float>(viewport.x + viewport.width) - kQueryInset);
    const float bottom = std::max(top, static_cast<float>(viewport.y + viewport.height) - kQueryInset);
    return {std::clamp(screen.x, left, right), std::clamp(screen.y, top, bottom), screen.z};
}

void FlarePc_Z::Draw(DrawContext& context, ObjectDatas_Z*)
{
    Renderer_Z* renderer = gData.renderer;
    FlareView view;
    // IsVisible comes last because it also fills view, which everything below relies on.
    if (renderer == nullptr || enabled == 0 || !IsVisible(context, view))
        return;
    DrawState& state = renderer->GetDrawState();
    renderer->SetMaterial(nullptr);
    const uint8_t savedViewMode = renderer->viewMode;
    // In a non-zero view mode the direction itself serves as the query position, with no
    // projection or clamping.
    const Vec3f screen = savedViewMode != 0 ? Vec3f(view.direction.x, view.direction.y, view.direction.z)
                                            : ScreenPosition(*renderer, view.direction, FlareFarDistance(*renderer));
    renderer->viewMode = kScreenViewMode;
    // The query and the quads are recorded without world or object matrix, so both slots are
    // emptied here and restored after the last element.
    ObjConstant_Z* const savedWorld = state.packets.Slot(PacketType::WorldMatrix);
    ObjConstant_Z* const savedObject = state.packets.Slot(PacketType::ObjectMatrix);
    state.packets.Set(PacketType::WorldMatrix, nullptr);
    state.packets.Set(PacketType::ObjectMatrix, nullptr);
    renderer->SetRecordState(kFlareStateQuery);
    state.drawKind = kQueryKind;
    // The value returned is the link to the next record: each chained draw below takes the
    // previous one and replaces it.
    int32_t previous = renderer->RecordOcclusionQuery(screen);
    renderer->InvalidateOverlapping(PacketType::Flare);
    auto& constant = renderer->AllocPacketAs<FlareConstant_Z>(PacketType::Flare);
    // The direction is reduced to its slope: (2, 1, 4) gives 0.5 and 0.25.
    constant.reg[0] = {view.direction.x / view.direction.z, view.direction.y / view.direction.z, view.facing, view.scale};
    const bool occluded = (flags & kFlagOccluder) != 0;
    // The occluder has to be chained before the elements, directly after the query.
    if (occluded && vertexBuffer != nullptr) {
        renderer->SetMaterial(nullptr);
        renderer->SetRecordState(kFlareStateOccluder);
        previous = renderer->BeginChainedDrawRecord(previous, &occluder, 0);
    } else {
        renderer->SetRecordState(kFlareStatePlainElements);
    }
    // The second bound keeps the loop within elements should the list have become shorter since
    // the records were built.
    for (uint32_t k = 0; k < elementRecords.size() && k < elements.GetCount(); ++k) {
        Material_Z* material = elements[k].material;
        if (occluded) {
            renderer->SetRecordState(k == 0 ? kFlareStateFirstElement : kFlareStateOtherElements);
            // This changes the material object itself, and the change outlasts the draw; it has to
            // come before SetMaterial hands the material to the renderer.
            if (material != nullptr)
                SwitchElementMaterial(*material, k);
        }
        renderer->SetMaterial(material);
        previous = renderer->BeginChainedDrawRecord(previous, &elementRecords[k], 0);
    }
    // The caller's view mode and matrices return before the closing record, which draws no
    // primitives and so ends the flare under the restored state.
    renderer->viewMode = savedViewMode;
    state.packets.Set(PacketType::WorldMatrix, savedWorld);
    state.packets.Set(PacketType::ObjectMatrix, savedObject);
    state.drawKind = kClosingKind;
    renderer->BeginDrawRecord(&closing, 0);
    // The flare's registers are those of the bone palettes and the shapes' packets: the objects
    // drawn after it must not carry its packet.
    state.packets.Set(PacketType::Flare, nullptr);
}

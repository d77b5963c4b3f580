/*
 * Draws a rotating shape by walking its points and issuing one or two sprite draws for each
 * visible one. The base class first sets the context's opacity, then the lighting step reports
 * whether the object is fading. Each point's word selects a material, and that material together
 * with the fade picks one of three routes: a glow chained to an occlusion query, a blended sprite,
 * or an opaque one. The renderer's draw state is shared by these routes, so each sets its kind,
 * record state and depth before its draw begins.
 */
#include "engine/geometry/RotShapePc_Z.h"

#include "engine/geometry/FlarePc_Z.h"
#include "engine/geometry/ObjectLighting.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

constexpr float kShapeLeastOpacity = 0.01f;
constexpr float kShapeSortRange = 65535.0f;
constexpr uint8_t kShapeKindOpaque = 2;
constexpr uint8_t kShapeKindQuery = 20;
constexpr uint8_t kShapeKindBlended = 0x13;
constexpr uint8_t kShapeKindBlendedUnsorted = 0x12;
constexpr uint16_t kShapeStateQuery = 1;
constexpr uint16_t kShapeStateGlow = 0x1C;
constexpr uint16_t kShapeStateBlended = 0x1D;
constexpr uint16_t kShapeStateDepthPass = 3;
constexpr uint16_t kShapeStateOpaque = 0xF;
constexpr uint32_t kShapeMaterialUnsorted = 0x10000;
constexpr uint32_t kShapeMaterialDepthBits = 0xB000;
constexpr uint32_t kShapeMaterialNoDepthWrite = 0x8000;
constexpr uint32_t kShapeMaterialFadeTwice = 0x200000;
/// Layer number that asks a material for all its bitmaps.
constexpr int kShapeAllLayers = 9;

void ShapeSetDepth(Renderer_Z& renderer, float depth)
{
    renderer.drawDistance = depth;
    renderer.GetDrawState().depthKey = depth;
}

float ShapeDrawDistance(const DrawContext& context, const Node_Z& node)
{
    // Without the exact flag the distance is the sum of two terms the context already holds, which
    // avoids the square root.
    if ((context.distanceFlags & DrawContext::kExactDistance) == 0)
        return context.distanceTerms[0] + context.distanceTerms[1];
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    return (node.GetWorldMatrix().Translation() - camera).Length();
}

PrimitiveRecord ShapeSpriteRecordOf(uint16_t format)
{
    PrimitiveRecord record;
    record.primitiveType = PrimitiveRecord::kTriangleStrip;
    record.declaration = format;
    record.vertexCount = 4;
    record.primitiveCount = 2;
    return record;
}

} // namespace

// The order matters: Draw picks entry 0 for a zero sprite variant and entry 1 for a non-zero one.
RotShapePc_Z::RotShapePc_Z() : sprites{ShapeSpriteRecordOf(kSpriteFormat), ShapeSpriteRecordOf(kSpriteFormatVariant)} {}

void RotShapePc_Z::Draw(DrawContext& context, ObjectDatas_Z* datas)
{
    Renderer_Z* renderer = gData.renderer;
    Node_Z* node = context.currentNode;
    if (renderer == nullptr || node == nullptr || node->worldMatrix == nullptr)
        return;
    RotShape_Z::Draw(context, datas);
    // The base Draw may return without touching drawAlpha, so this tests whatever opacity the
    // context then holds.
    if (context.drawAlpha < kShapeLeastOpacity)
        return;
    context.selectedLightCount = 0;
    renderer->InvalidateOverlapping(PacketType::RotShape);
    const Mat4x4& world = node->GetWorldMatrix();
    renderer->SetWorldMatrix(world);
    const bool fading = PrepareObjectLighting(context, *renderer, flags);
    const float d = ShapeDrawDistance(context, *node);
    DrawState& state = renderer->GetDrawState();
    PrimitiveRecord* sprite = &sprites[spriteVariant != 0 ? 1 : 0];
    uint32_t currentIndex = 0;
    // currentIndex starts at 0, which is also a valid material index; without this flag a first
    // point with index 0 would never look its material up.
    bool haveIndex = false;
    Material_Z* material = nullptr;
    uint32_t f = 0;
    for (uint32_t i = 0; i < points.GetCount(); ++i) {
        const uint32_t index = i < pointWords.GetCount() ? pointWords[i] : 0;
        // A point whose material is missing or not resident is skipped, and so are the points
        // after it that share its index: they must not take the material set before it.
        if (!haveIndex || index != currentIndex) {
            haveIndex = true;
            currentIndex = index;
            material = index < materials.GetCount() ? dynamic_cast<Material_Z*>(materials[index].Get()) : nullptr;
            if (material != nullptr && material->RequestBitmaps(kShapeAllLayers, d) == nullptr)
                material = nullptr;
            if (material != nullptr) {
                renderer->SetMaterial(material);
                f = material->flags;
            }
        }
        // The null test comes first because f still holds the previous material's flags when the
        // lookup failed.
        if (material == nullptr || (f & kMaterialHidden) != 0)
            continue;
        // Point i owns frames 2i and 2i + 1, so point 3 uses 6 and 7; a list that is too short
        // gives default vectors instead of a read past its end.
        const Vec3f first = 2 * i < frames.GetCount() ? frames[2 * i] : Vec3f();
        const Vec3f second = 2 * i + 1 < frames.GetCount() ? frames[2 * i + 1] : Vec3f();
        // The packet is taken only after the skips above, so a hidden point uses none, and it is
        // filled before the draw that needs it begins.
        auto& packet = renderer->AllocPacketAs<RotShapeConstant_Z>(PacketType::RotShape);
        packet.reg[0] = {points[i].x, points[i].y, points[i].z, 1.0f};
        packet.reg[1] = {first.x, first.y, first.z, node->worldScale};
        packet.reg[2].x = second.x;
        packet.reg[2].y = second.y;
        packet.reg[2].z = second.z;
        const Vec3f view = Mat4x4::TransformPoint(Mat4x4::TransformPoint(points[i], world), context.viewMatrix);
        const float z = view.z;
        // A fading object sends even its opaque materials down the blended route.
        const bool translucent = (f & Material_Z::kFlagTransparent) != 0 || fading;
        if ((f & Material_Z::kTypeMask) == kMaterialGlow && translucent) {
            renderer->SetRecordState(kShapeStateQuery);
            state.drawKind = kShapeKindQuery;
            const Vec3f screen = FlarePc_Z::ProjectToScreen(*renderer, view);
            // The query is recorded with no material set, so the material has to be put back
            // before the glow's own draw, which is chained to the query's number.
            renderer->SetMaterial(nullptr);
            ShapeSetDepth(*renderer, z);
            const int32_t query = renderer->RecordOcclusionQuery(screen);
            renderer->SetMaterial(material);
            renderer->SetRecordState(kShapeStateGlow);
            renderer->BeginChainedDrawRecord(query, sprite, kGlowArgument);
        } else if (translucent) {
            state.drawKind = (f & kShapeMaterialUnsorted) != 0 ? kShapeKindBlendedUnsorted : kShapeKindBlended;
            if (fading && (f & (kShapeMaterialDepthBits | kShapeMaterialFadeTwice)) == 0 && d > 0.0f) {
                // The result equals d * 65535 / (65535 - d), a little beyond d: for d = 1000 the
                // ratio is 64.535 and the depth about 1015.5. From d = 65535 on the ratio is no
                // longer positive and the range itself is used.
                const float ratio = kShapeSortRange / d - 1.0f;
                ShapeSetDepth(*renderer, ratio > 0.0f ? kShapeSortRange / ratio : kShapeSortRange);
                // Gives state 0x83 when the no-depth-write bit is clear and 3 when it is set.
                renderer->SetRecordState(static_cast<uint16_t>(((f & kShapeMaterialNoDepthWrite) == 0 ? 0x80 : 0) | kShapeStateDepthPass));
                renderer->BeginDrawRecord(sprite, 0);
            }
            // The extra pass above changed the depth, so the point's own view depth is set again
            // for the blended draw.
            ShapeSetDepth(*renderer, z);
            renderer->SetRecordState(kShapeStateBlended);
            renderer->BeginDrawRecord(sprite, 0);
        } else {
            state.drawKind = kShapeKindOpaque;
            renderer->SetRecordState(kShapeStateOpaque);
            ShapeSetDepth(*renderer, z);
            renderer->BeginDrawRecord(sprite, 0);
        }
    }
    state.packets.Set(PacketType::RotShape, nullptr);
}

/*
 * Turns the primitives of a mesh into draw records for one node. Draw settles fade, lighting and
 * distance, asks for the payload and walks the primitives in stored order, while QueuePrimitive
 * picks record kind and state from the material's flag word. The renderer works as a state
 * machine: matrix, distance, material, morph packet and texture override have to be set before the
 * record that uses them is begun. What Draw leaves set at the end is cleared, so that the next
 * object does not inherit it.
 */
#include "engine/geometry/MeshData_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/geometry/ObjectDrawDistance.h"
#include "engine/geometry/ObjectLighting.h"
#include "engine/kernel/Globals.h"
#include "engine/render/AdImpressionLink.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

/// Below this fade the mesh is not drawn, though its payload is still asked for.
constexpr float kMeshDrawMinFade = 0.01f;
/// A fade factor below this ends the draw before anything else.
constexpr float kMeshDrawCutFade = -50.0f;
constexpr uint32_t kAllLightGroups = 0xFFFFFFFFu;
/// Node flag: the node's meshes take the context's override material.
constexpr uint32_t kNodeAcceptsOverride = 0x20000000u;

/// Record kinds set by the mesh draw.
constexpr uint8_t kMeshKindOpaque = 2;
constexpr uint8_t kMeshKindShadowPath = 15;
constexpr uint8_t kMeshKindOverlay = 19;
// This kind and the late one have their low bit clear, so the sorted flag can be merged in with
// OR: 0x12 becomes 0x13 and 0x0C becomes 0x0D. The sorted 0x13 is the same number as the overlay
// kind, 19.
constexpr uint8_t kMeshKindBlended = 0x12;
constexpr uint8_t kMeshKindBlendedLate = 0x0C;
/// The two passes of a type-13 material, each a record and a second one chained after it.
constexpr uint8_t kMeshKindTwoPassFirst = 21;
constexpr uint8_t kMeshKindTwoPassSecond = 22;

/// Material flag bits read by the material rules.
constexpr uint32_t kMeshMaterialDepthBits = 0xB000;
// Also one of the bits of kMeshMaterialDepthBits, so a material with it gets the extra fading
// record only through kMeshMaterialFadeTwice.
constexpr uint32_t kMeshMaterialNoDepthWrite = 0x8000;
constexpr uint32_t kMeshMaterialNoSort = 0x10000;
constexpr uint32_t kMeshMaterialLate = 0x40000;
constexpr uint32_t kMeshMaterialAlphaTest = 0x100000;
constexpr uint32_t kMeshMaterialFadeTwice = 0x200000;
constexpr uint32_t kMeshMaterialDepthBias = 0x400000;
/// Material type of an advertising surface: its impression is measured, and the advertisement
/// it may show is texture override 1 while the primitive is recorded.
constexpr uint32_t kMeshMaterialAdvert = 24;
constexpr int32_t kMeshAdvertOverride = 1;

/// The state bits derived from a material's flag word.
struct MeshMaterialBits {
    uint16_t depthWrite;    ///< 0x80 unless the material keeps the depth buffer unwritten
    uint16_t alphaTest;     ///< 0x40 with alpha test
    uint16_t depthBias;     ///< 0x1000 with depth bias
    uint8_t sorted;         ///< 1 unless the material asks for no sorting
};

// Depth write and sorting are on when their flag is clear, the other two when it is set. Flags of
// 0x110000 give depthWrite 0x80, alphaTest 0x40, depthBias 0 and sorted 0.
MeshMaterialBits MeshMaterialBitsOf(uint32_t f)
{
    return {static_cast<uint16_t>((f & kMeshMaterialNoDepthWrite) == 0 ? 0x80 : 0),
            static_cast<uint16_t>((f & kMeshMaterialAlphaTest) != 0 ? 0x40 : 0),
            static_cast<uint16_t>((f & kMeshMaterialDepthBias) != 0 ? 0x1000 : 0),
            static_cast<uint8_t>((f & kMeshMaterialNoSort) == 0 ? 1 : 0)};
}

// The buffer and weight of the morph target of the mesh's morph-format primitives: the instance's
// own target at full weight, else the vertex-buffer record of the mesh's first target at the
// instance's weight. False when the mesh has no morph target.
bool MeshMorphTarget(const MeshPc_Z& mesh, const MeshData_Z* data, VertexBuffer_Z*& buffer, float& weight)
{
    if (data != nullptr && data->morphBuffer != nullptr) {
        buffer = data->morphBuffer;
        weight = 1.0f;
        return true;
    }
    if (mesh.channels.channels.empty())
        return false;
    // The first channel's 16-bit value is used as an index into the vertex buffers. An index past
    // the list yields a null buffer, and the result is still true.
    const uint16_t record = mesh.channels.channels.front().value;
    buffer = record < mesh.geometry.vertexBuffers.GetCount() ? mesh.geometry.vertexBuffers[record].buffer : nullptr;
    weight = data != nullptr ? data->morphWeight : 0.0f;
    return true;
}

// Runs before each morph-format primitive is recorded. The weight travels in the first component
// of the first register.
void QueueMeshMorphPacket(Renderer_Z& renderer, VertexBuffer_Z* buffer, float weight)
{
    renderer.InvalidateOverlapping(PacketType::TargetMorph);
    auto& packet = renderer.AllocPacketAs<TargetMorphConstant_Z>(PacketType::TargetMorph);
    packet.morphTarget = buffer;
    packet.reg[0] = {weight, 0.0f, 0.0f, 0.0f};
}

} // namespace

void MeshPc_Z::Draw(DrawContext& context, ObjectDatas_Z* datas)
{
    Renderer_Z* renderer = gData.renderer;
    Node_Z* node = context.currentNode;
    if (renderer == nullptr || node == nullptr || node->worldMatrix == nullptr)
        return;
    // The fade is computed only for the node's own object. A mesh drawn in place of another keeps
    // the drawAlpha its caller set.
    if (node->object == this) {
        int32_t level = 0;
        float second = 0.0f;
        context.drawAlpha = 1.0f;
        ComputeDrawFade(context, datas, level, second);
        // This exit comes before the payload request, unlike the one at kMeshDrawMinFade: a fade
        // of -60 asks for nothing, while a fade of 0 still gets the payload loading.
        if (context.drawAlpha < kMeshDrawCutFade)
            return;
    }
    const bool fading = PrepareObjectLighting(context, *renderer, flags);
    const float distance = ObjectDrawDistance(context, *node);
    // Used only for the first of the two records of a fading primitive; the others are sorted at
    // distance.
    const float sortDistance = fading ? SortDistanceBeyond(distance) : distance;
    // The distance doubles as the streaming priority. A null answer or an empty primitive list
    // both count as nothing to draw yet.
    if (RequestStream(distance) == nullptr || primitives.empty()) {
        DrawPlaceholder(context, datas);
        return;
    }
    const float fade = context.drawAlpha;
    if (fade < kMeshDrawMinFade)
        return;
    // The selection fills the context that MakeObjectDrawInfo then reads, so it has to come first.
    if ((context.passFlags & DrawContext::kPassNoObjectLights) == 0 && context.pointLightCount > 0) {
        SelectObjectLights(context, *node, *this, kAllLightGroups);
        renderer->SetOmniLights(MakeObjectDrawInfo(context, flags));
    }
    renderer->SetWorldMatrix(node->GetWorldMatrix());
    // Stands for every primitive whose branch in QueuePrimitive sets no distance of its own.
    renderer->SetRecordDistance(distance);
    int32_t currentIndex = -1;
    uint32_t f = 0;
    auto* overrideMaterial = dynamic_cast<Material_Z*>(context.overrideMaterial.Get());
    // All three must hold: an override that resolves to a material, the context's mode bit and the
    // node's consent.
    const bool overriding = overrideMaterial != nullptr &&
                            (context.modeWord & DrawContext::kModeOverrideMaterial) != 0 &&
                            (node->GetFlags() & kNodeAcceptsOverride) != 0;
    const auto* data = dynamic_cast<const MeshData_Z*>(datas);
    VertexBuffer_Z* morphBuffer = nullptr;
    float morphWeight = 0.0f;
    const bool morphs = MeshMorphTarget(*this, data, morphBuffer, morphWeight);
    for (size_t i = 0; i < primitives.size(); ++i) {
        PrimitiveRecord& primitive = primitives[i];
        if (primitive.declaration == kMorphFormat) {
            // Skipped before the material is looked at, so currentIndex still matches the material
            // last set.
            if (!morphs)
                continue;
            QueueMeshMorphPacket(*renderer, morphBuffer, morphWeight);
        }
        // The material is resolved only when the index changes, and f carries its flags in
        // between. Indices 0, 0, 2 cost two lookups.
        if (primitive.materialIndex != currentIndex) {
            currentIndex = primitive.materialIndex;
            Material_Z* material = overriding ? overrideMaterial : MaterialAt(currentIndex, datas);
            // MaterialAt prefers the bound material by itself, but the override path does not go
            // through it and needs its own lookup.
            if (overriding)
                if (Material_Z* bound = BoundMaterialAt(currentIndex, datas))
                    material = bound;
            // No material means flags 0, which QueuePrimitive treats as an ordinary opaque
            // surface, or a blended one while the mesh is fading.
            f = material != nullptr ? material->flags : 0;
            renderer->SetMaterial(material);
        }
        if ((f & kMaterialHidden) != 0)
            continue;
        // The type is tested first, so other materials never reach the measurement. True means
        // texture override 1 is now set and must be taken off once this primitive is recorded, or
        // the next one would show the advertisement.
        const bool advert = (f & Material_Z::kTypeMask) == kMeshMaterialAdvert && MeasureAdvert(*renderer, context, i);
        QueuePrimitive(*renderer, primitive, f, fading, distance, sortDistance);
        if (advert)
            renderer->SetTextureOverride(nullptr, kMeshAdvertOverride);
    }
    // The returns above all happen before a primitive is queued, so this one place is enough to
    // clean up.
    DrawState& state = renderer->GetDrawState();
    state.packets.Set(PacketType::User, nullptr);
    state.packets.Set(PacketType::TargetMorph, nullptr);
    renderer->SetTextureOverride(nullptr, 0);
}

// The primitive's index is used directly on geometry.draws, which relies on both lists having the
// same order.
bool MeshPc_Z::MeasureAdvert(Renderer_Z& renderer, const DrawContext& context, size_t primitive) const
{
    AdImpressionLink* link = renderer.GetAdImpressionLink();
    if (link == nullptr || primitive >= geometry.draws.size())
        return false;
    const MeshAdSurface* surface = geometry.AdSurfaceOf(geometry.draws[primitive]);
    return surface != nullptr && link->MeasureImpression(renderer, context, *surface);
}

// An index below zero or past the list, other data than a mesh's, an empty handle and an object
// that is not a material all give null, which callers take as no replacement.
Material_Z* MeshPc_Z::BoundMaterialAt(int32_t index, ObjectDatas_Z* datas) const
{
    const auto* data = dynamic_cast<const MeshData_Z*>(datas);
    const auto at = static_cast<uint32_t>(index);
    if (index < 0 || data == nullptr || at >= data->boundMaterials.GetCount())
        return nullptr;
    return dynamic_cast<Material_Z*>(data->boundMaterials[at].Get());
}

Material_Z* MeshPc_Z::MaterialAt(int32_t index, ObjectDatas_Z* datas) const
{
    if (index < 0)
        return nullptr;
    if (Material_Z* bound = BoundMaterialAt(index, datas))
        return bound;
    const auto at = static_cast<uint32_t>(index);
    return at < materials.GetCount() ? dynamic_cast<Material_Z*>(materials[at].Get()) : nullptr;
}

// Does nothing unless the display flag is on, so normally an unloaded mesh just stays invisible.
void MeshPc_Z::DrawPlaceholder(DrawContext& context, ObjectDatas_Z* datas)
{
    if ((gData.debugFlags[0].load() & kDisplayPlaceholders) == 0)
        return;
    const auto* placeholder = dynamic_cast<const Node_Z*>(context.placeholderNode.Get());
    Object_Z* object = placeholder != nullptr ? placeholder->object : nullptr;
    // A placeholder without its own payload (or this very mesh) has nothing to stand in with.
    if (object == nullptr || object == this || object->RequestStream(0.0f) == nullptr)
        return;
    context.drawAlpha = 1.0f;
    object->Draw(context, datas);
}

// Types with a case of their own return from the switch and take no account of fading. The rest go
// on to the blended path when the material is blended or the mesh fades, and otherwise to the
// opaque one. Kind and state are set before each record they apply to.
void MeshPc_Z::QueuePrimitive(Renderer_Z& renderer, PrimitiveRecord& primitive, uint32_t f, bool fading,
                              float distance, float sortDistance) const
{
    const MeshMaterialBits bits = MeshMaterialBitsOf(f);
    DrawState& state = renderer.GetDrawState();
    switch (f & Material_Z::kTypeMask) {
    case 1:
    case 17:
    case 19:
        state.drawKind = kMeshKindOpaque;
        // Gives 0xAF, or 0x2F for a material that leaves depth unwritten.
        renderer.SetRecordState(bits.depthWrite | 0x2Fu);
        renderer.BeginDrawRecord(&primitive, 0);
        return;
    case 18:
    case 20:
        // Only the material's own blend flag decides here.
        if ((f & kMaterialBlended) != 0) {
            state.drawKind = static_cast<uint8_t>(kMeshKindBlended | bits.sorted);
            renderer.SetRecordState(bits.depthBias | 0x1Fu);
        }
        else {
            state.drawKind = kMeshKindOpaque;
            renderer.SetRecordState(bits.depthBias | bits.depthWrite | 0xFu);
        }
        renderer.BeginDrawRecord(&primitive, 0);
        return;
    // Queues four records: two pairs, each with its own kind. The number returned by
    // BeginDrawRecord ties the second record to its pair, so it must be passed on to the chained
    // call.
    case 13: {
        state.drawKind = kMeshKindTwoPassFirst;
        renderer.SetRecordState(0x103u);
        const int32_t first = renderer.BeginDrawRecord(&primitive, 2);
        renderer.SetRecordState(0x11Du);
        renderer.BeginChainedDrawRecord(first, &primitive, 5);
        state.drawKind = kMeshKindTwoPassSecond;
        renderer.SetRecordState(0x83u);
        const int32_t second = renderer.BeginDrawRecord(&primitive, 2);
        renderer.SetRecordState(0x9Du);
        renderer.BeginChainedDrawRecord(second, &primitive, 5);
        return;
    }
    // Kind and state are fixed; no other material bit changes them.
    case 23:
        state.drawKind = kMeshKindOverlay;
        renderer.SetRecordState(0x9Du);
        renderer.BeginDrawRecord(&primitive, 0);
        return;
    default:
        break;
    }
    if ((f & kMaterialBlended) != 0 || fading) {
        const bool late = (f & kMeshMaterialLate) != 0;
        // A late material without sorting gets 0x0C, an ordinary sorted one 0x13.
        state.drawKind = static_cast<uint8_t>((late ? kMeshKindBlendedLate : kMeshKindBlended) | bits.sorted);
        // A fading primitive gets an additional record first, at sortDistance, when none of the
        // 0xB000 bits is set or the material asks for it. With flags 0 its state is 0x83, depth
        // write included, and the blended record that follows has 0x1D, without depth write.
        if (fading && ((f & kMeshMaterialDepthBits) == 0 || (f & kMeshMaterialFadeTwice) != 0)) {
            renderer.SetRecordDistance(sortDistance);
            renderer.SetRecordState(bits.alphaTest | ((f & kMeshMaterialNoDepthWrite) != 0 ? 0x3u : 0x83u));
            renderer.BeginDrawRecord(&primitive, 0);
        }
        // Puts the plain distance back, both for this record and for later primitives that set
        // none.
        renderer.SetRecordDistance(distance);
        renderer.SetRecordState(bits.alphaTest | (late ? 0x1Fu : 0x1Du));
        renderer.BeginDrawRecord(&primitive, 0);
        return;
    }
    // This tests the flag word of the mesh object, not the material's f.
    if ((flags & kFlagShadowPath) != 0) {
        state.drawKind = kMeshKindShadowPath;
        renderer.SetRecordState(bits.depthWrite | 0xFu);
    }
    else {
        state.drawKind = kMeshKindOpaque;
        // An alpha-tested material with depth write gives 0x40 | 0x80 | 0xF = 0xCF.
        renderer.SetRecordState(bits.alphaTest | bits.depthWrite | 0xFu);
    }
    renderer.BeginDrawRecord(&primitive, 0);
}

/*
 * Queues a skin's batches for normal drawing and for its shadow volume. Both walk the sub-meshes
 * in order, skip those the skeleton's part flags hide, and give each batch a palette packet built
 * from the skeleton's bone matrices. Unused palette slots are copied from the packet before, so
 * the packets form a chain and the order of batches matters. Normal drawing also picks materials,
 * morph streams and draw records by material type, while the shadow volume links its records into
 * one chain. Batches must have been linked first, as their parts and bones are used as table
 * slots.
 */
#include "engine/anim/SkinPc_Z.h"

#include "engine/anim/SkelPc_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/geometry/ObjectDrawDistance.h"
#include "engine/geometry/ObjectLighting.h"
#include "engine/geometry/ShadowLightDirection.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

#include <cstring>

namespace {

/// Below this opacity a skin is not drawn.
constexpr float kSkinMinOpacity = 0.01f;
constexpr uint32_t kAllLightGroups = 0xFFFFFFFFu;
constexpr uint32_t kShadowCastingLights = 0x1000000u;
constexpr uint32_t kNodeAcceptsOverride = 0x20000000u;
constexpr uint32_t kPartHiddenBit = 0x2;
constexpr uint32_t kPartViewBit0 = 0x1000;
constexpr int kOverrideLayers = 9;

constexpr uint32_t kMaterialBlended = 0x20;
constexpr uint32_t kMaterialNoDepthWrite = 0x8000;
// Includes the kMaterialNoDepthWrite bit, so a material with that bit fails the zero test in
// QueueBatch and gets the extra fading record only through kMaterialFadeTwice.
constexpr uint32_t kMaterialDepthBits = 0xB000;
constexpr uint32_t kMaterialUnsorted = 0x10000;
constexpr uint32_t kMaterialFadeTwice = 0x200000;
constexpr uint32_t kObjectShadowPath = 0x200;

constexpr uint8_t kKindOpaque = 2;
constexpr uint8_t kKindShadowPath = 15;
constexpr uint8_t kKindTwoPassFirst = 19;
constexpr uint8_t kKindTwoPassSecond = 21;
constexpr uint8_t kKindBlendedUnsorted = 0x12;
constexpr uint8_t kKindBlended = 0x13;
constexpr uint8_t kShadowVolumeKind = 14;
constexpr uint16_t kShadowVolumeState = 0xA21;
constexpr float kShadowVolumeDistance = 200000.0f;

constexpr size_t kHalfBytes = SkelPc_Z::kFloatsPerHalf * sizeof(float);

/// The pass's bits of the skeleton's part flags that hide a sub-mesh.
uint32_t PassMaskOf(const DrawContext& context)
{
    // Pass 2 gives 0x4000 | 0x2 = 0x4002. For a pass number outside 0 to 3 only the general hidden
    // bit counts, which also keeps the shift in range.
    if (context.passNumber >= 0 && context.passNumber < 4)
        return (kPartViewBit0 << context.passNumber) | kPartHiddenBit;
    return kPartHiddenBit;
}

/// The skeleton's record of sub-mesh i (its part object), or null.
Object_Z* PartRecordOf(const SkelPc_Z& skeleton, uint32_t i)
{
    return i < skeleton.parts.GetCount() ? dynamic_cast<Object_Z*>(skeleton.parts[i].Get()) : nullptr;
}

// An entry holds two matrices of three rows by four floats. The ones land at 0, 5 and 10, and
// again at 12, 17 and 22.
void WriteIdentityEntry(float* entry)
{
    std::memset(entry, 0, kHalfBytes);
    for (int row = 0; row < 3; ++row) {
        entry[row * 4 + row] = 1.0f;
        entry[12 + row * 4 + row] = 1.0f;
    }
}

/// The active morph targets of a mesh from the skeleton's weights: up to four channels of non-zero
/// weight, in the mesh's order; the rest weight 0 and no name. False without morph targets.
bool ActiveMorphs(const MeshPc_Z& mesh, const SkelPc_Z& skeleton, float weights[4], uint32_t names[4])
{
    std::vector<Skel_Z::MorphTarget> targets;
    targets.reserve(mesh.channels.channels.size());
    // Each target carries the address of its channel, which is how a picked pointer can be cast
    // back to a MeshChannel below. The channels must therefore stay where they are until the names
    // are read.
    for (const MeshChannel& channel : mesh.channels.channels)
        targets.push_back({&channel, static_cast<int16_t>(channel.nameIndex)});
    const void* picked[4] = {};
    if (!skeleton.PickMorphTargets(targets, picked, weights))
        return false;
    for (int n = 0; n < 4; ++n)
        names[n] = picked[n] != nullptr ? static_cast<const MeshChannel*>(picked[n])->key : 0;
    return true;
}

VertexBuffer_Z* VertexBufferOf(const MeshPc_Z& mesh, uint32_t record)
{
    return record < mesh.geometry.vertexBuffers.GetCount() ? mesh.geometry.vertexBuffers[record].buffer : nullptr;
}

/// The batch's morph packet: the four weights and, for each active name, the buffer of the
/// binding of that name, walking the bindings in order; names left over keep the first
/// binding's buffer.
void QueueMorphPacket(Renderer_Z& renderer, const MeshPc_Z& mesh, const SkinBatch& batch, const float weights[4],
                      const uint32_t names[4])
{
    // The batch must have at least one binding, since the first one supplies the default stream;
    // Draw checks this before calling.
    auto& packet = renderer.AllocPacketAs<MorphConstant_Z>(PacketType::Morph);
    packet.reg[0] = {weights[0], weights[1], weights[2], weights[3]};
    VertexBuffer_Z* first = VertexBufferOf(mesh, batch.bindings.front().morphIndex);
    for (VertexBuffer_Z*& stream : packet.streams)
        stream = first;
    // One forward walk serves all four names, so they must come in the order of the bindings. With
    // bindings A, B, C and names A, C, stream 0 takes the first binding and stream 1 the third. A
    // name without a binding uses up the rest of the walk, and the names after it keep the default
    // too.
    size_t binding = 0;
    for (int n = 0; n < 4 && binding < batch.bindings.size();) {
        if (batch.bindings[binding].morphName == names[n]) {
            packet.streams[n] = VertexBufferOf(mesh, batch.bindings[binding].morphIndex);
            ++n;
        } else {
            ++binding;
        }
    }
}

} // namespace

const BlendMatPacket_Z* SkinPc_Z::UploadBonePalette(const SkinBatch& batch, const DrawContext& context,
                                                    const SkelPc_Z& skeleton, const BlendMatPacket_Z* previous) const
{
    Renderer_Z* renderer = gData.renderer;
    // An empty bone list needs no packet of its own: the batch goes on with the previous one,
    // which also stays the source for later copies.
    if (renderer == nullptr || batch.bones[0] == SkinBatch::kEnd)
        return previous;
    auto& packet = renderer->AllocPacketAs<BlendMatPacket_Z>(PacketType::BlendMatrices);
    float* out = &packet.reg[0].x;
    const float* before = previous != nullptr ? &previous->reg[0].x : nullptr;
    for (int32_t j = 0; j < SkinBatch::kBones; ++j) {
        float* entry = out + j * SkelPc_Z::kFloatsPerHalf;
        const int32_t bone = batch.bones[j];
        // An unused slot still has to hold the matrices it had in the packet before, because every
        // upload is a complete new packet rather than a change to the old one.
        if (bone == SkinBatch::kUnused) {
            if (before != nullptr)
                std::memmove(entry, before + j * SkelPc_Z::kFloatsPerHalf, kHalfBytes);
            continue;
        }
        if (bone == SkinBatch::kEnd) {
            // Copies the whole tail at once: an end marker at slot 5 leaves 21 - 5 = 16 entries to
            // carry over.
            if (before != nullptr)
                std::memmove(entry, before + j * SkelPc_Z::kFloatsPerHalf, kHalfBytes * (SkinBatch::kBones - j));
            break;
        }
        // A bone without a palette slot is drawn where its vertices were bound.
        if (const float* half = skeleton.PaletteHalfOfBone(bone, context.packetFrameIndex))
            std::memcpy(entry, half, kHalfBytes);
        else
            WriteIdentityEntry(entry);
    }
    // The caller must pass this packet as previous for the next batch, or the copied slots would
    // come from older data.
    return &packet;
}

void SkinPc_Z::Draw(DrawContext& context, ObjectDatas_Z* datas)
{
    Renderer_Z* renderer = gData.renderer;
    Node_Z* node = context.currentNode;
    auto* skeleton = dynamic_cast<SkelPc_Z*>(datas);
    if (renderer == nullptr || node == nullptr || node->worldMatrix == nullptr || skeleton == nullptr)
        return;
    // The fade is worked out here only when the skin is the node's own object. Otherwise drawAlpha
    // keeps the value that the context already holds.
    if (node->object == this) {
        int32_t level = 0;
        float second = 0.0f;
        context.drawAlpha = 1.0f;
        ComputeDrawFade(context, datas, level, second);
    }
    const bool fading = PrepareObjectLighting(context, *renderer, flags);
    const float distance = ObjectDrawDistance(context, *node);
    // A fading skin gets a second, different sorting distance, which QueueBatch uses for its extra
    // record.
    const float depthDistance = fading ? SortDistanceBeyond(distance) : distance;
    if (context.drawAlpha < kSkinMinOpacity)
        return;
    if ((context.passFlags & DrawContext::kPassNoObjectLights) == 0 && context.pointLightCount > 0) {
        SelectObjectLights(context, *node, *this, kAllLightGroups);
        renderer->SetOmniLights(MakeObjectDrawInfo(context, flags));
    }
    skeleton->PrepareInstance(context);
    // Tested a second time because PrepareInstance has worked with the same context since the
    // first test.
    if (context.drawAlpha < kSkinMinOpacity)
        return;
    const uint32_t passMask = PassMaskOf(context);
    // The current palette and morph packets are forgotten, not the packets they overlap: those are
    // the frame's, set once for every record.
    DrawState& state = renderer->GetDrawState();
    state.packets.Set(PacketType::BlendMatrices, nullptr);
    state.packets.Set(PacketType::Morph, nullptr);
    renderer->SetRecordDistance(distance);
    const BlendMatPacket_Z* previous = nullptr;
    // A 64-bit -1 can't equal any 32-bit skin part, so the first batch drawn always sets its
    // material. After that, a run of batches with the same part shares the material already set.
    int64_t previousPart = -1;
    uint32_t kept = 0;
    const auto& overrides = skeleton->GetPartOverrides();
    auto* replacement = dynamic_cast<Material_Z*>(context.overrideMaterial.Get());
    // Replacement takes three agreeing conditions: a material that resolves, the context's mode
    // bit, and a node that accepts it.
    const bool replacing = replacement != nullptr && (context.modeWord & DrawContext::kModeOverrideMaterial) != 0 &&
                           (node->GetFlags() & kNodeAcceptsOverride) != 0;
    for (uint32_t i = 0; i < batchLists.size(); ++i) {
        const std::vector<SkinBatch>& batches = batchLists[i];
        const Object_Z* record = PartRecordOf(*skeleton, i);
        MeshPc_Z* mesh = SubMeshPc(i);
        if (record == nullptr || mesh == nullptr || IsRefused(i))
            continue;
        if ((record->flags & passMask) != 0) {
            // The palette packet of a hidden first sub-mesh still starts the chain of copies.
            if (i == 0 && !batches.empty())
                previous = UploadBonePalette(batches.front(), context, *skeleton, previous);
            continue;
        }
        // Without its stream the sub-mesh is passed over in this draw and adds nothing to the
        // palette chain.
        if (mesh->RequestStream(distance) == nullptr)
            continue;
        float weights[4] = {};
        uint32_t names[4] = {};
        ActiveMorphs(*mesh, *skeleton, weights, names);
        // The smaller count keeps both lists in range. Primitives beyond the last batch aren't
        // drawn.
        const size_t count = std::min(batches.size(), mesh->primitives.size());
        for (size_t k = 0; k < count; ++k) {
            const SkinBatch& batch = batches[k];
            if (static_cast<int64_t>(batch.skinPart) != previousPart) {
                previousPart = batch.skinPart;
                Material_Z* material =
                    batch.skinPart < skeleton->materials.GetCount()
                        ? dynamic_cast<Material_Z*>(skeleton->materials[batch.skinPart].Get())
                        : nullptr;
                if (replacing)
                    material = replacement;
                // The flags come from the base or replacement material even when a part override
                // is set below, so an override changes what is bound but not which kind of records
                // QueueBatch makes.
                kept = material != nullptr ? material->flags : 0;
                Material_Z* over = nullptr;
                if (i < overrides.size() && batch.skinPart < overrides[i].GetCount())
                    over = dynamic_cast<Material_Z*>(overrides[i][batch.skinPart].Get());
                // An override counts only once its bitmaps are available; until then the part is
                // drawn with its normal material.
                const bool useOverride = over != nullptr && over->RequestBitmaps(kOverrideLayers, 0.0f) != nullptr;
                renderer->SetMaterial(useOverride ? over : material);
            }
            previous = UploadBonePalette(batch, context, *skeleton, previous);
            // Cleared for every batch, so one without bindings doesn't inherit the morph packet of
            // the batch before it.
            state.packets.Set(PacketType::Morph, nullptr);
            // A morphing batch's programs read its four morph streams whether or not a target is
            // active: without one the streams still come, at weight 0.
            if (!batch.bindings.empty())
                QueueMorphPacket(*renderer, *mesh, batch, weights, names);
            QueueBatch(*renderer, mesh->primitives[k], kept, fading, distance, depthDistance);
        }
    }
    // Leaves no skin packets behind in the shared draw state for whatever is drawn next.
    state.packets.Set(PacketType::BlendMatrices, nullptr);
    state.packets.Set(PacketType::Morph, nullptr);
}

// Here f holds the material's flags, while flags is the skin's own word. Draw kind and record
// state are set before every BeginDrawRecord, and a case that issues two records sets both again
// in between.
void SkinPc_Z::QueueBatch(Renderer_Z& renderer, PrimitiveRecord& primitive, uint32_t f, bool fading, float distance,
                          float depthDistance) const
{
    DrawState& state = renderer.GetDrawState();
    // A material with the no-depth-write bit leaves out 0x80: the state 0x80 | 0x2F = 0xAF becomes
    // plain 0x2F.
    const uint32_t s80 = (f & kMaterialNoDepthWrite) != 0 ? 0u : 0x80u;
    const uint8_t plainKind = (flags & kObjectShadowPath) != 0 ? kKindShadowPath : kKindOpaque;
    const uint8_t blendedKind = (f & kMaterialUnsorted) != 0 ? kKindBlendedUnsorted : kKindBlended;
    switch (f & Material_Z::kTypeMask) {
    case 1:
        state.drawKind = plainKind;
        renderer.SetRecordState(s80 | 0x2F);
        renderer.BeginDrawRecord(&primitive, 0);
        return;
    // This type draws the primitive twice, and the order of the two records matters: each has its
    // own kind, its own state and a different last argument.
    case 13:
        state.drawKind = kKindTwoPassFirst;
        renderer.SetRecordState(0x3);
        renderer.BeginDrawRecord(&primitive, 0);
        state.drawKind = kKindTwoPassSecond;
        renderer.SetRecordState(0xF);
        renderer.BeginDrawRecord(&primitive, 5);
        return;
    case 17:
    case 19:
        state.drawKind = kKindOpaque;
        renderer.SetRecordState(s80 | 0x2F);
        renderer.BeginDrawRecord(&primitive, 0);
        return;
    case 18:
    case 20:
        if ((f & kMaterialBlended) != 0) {
            state.drawKind = blendedKind;
            renderer.SetRecordState(0x1F);
        } else {
            state.drawKind = kKindOpaque;
            renderer.SetRecordState(s80 | 0xF);
        }
        renderer.BeginDrawRecord(&primitive, 0);
        return;
    default:
        break;
    }
    // Types not handled above take the plain path only when they neither fade nor blend; fading
    // sends even an unblended material down the blended path.
    if (!fading && (f & kMaterialBlended) == 0) {
        state.drawKind = plainKind;
        renderer.SetRecordState(s80 | 0xF);
        renderer.BeginDrawRecord(&primitive, 0);
        return;
    }
    state.drawKind = blendedKind;
    // Fading adds a record at depthDistance ahead of the usual one. Flags of 0x8000 alone skip it,
    // since 0x8000 & 0xB000 isn't zero, while 0x208000 gets it through kMaterialFadeTwice.
    if (fading && ((f & kMaterialDepthBits) == 0 || (f & kMaterialFadeTwice) != 0)) {
        renderer.SetRecordDistance(depthDistance);
        renderer.SetRecordState(s80 | 0x3);
        renderer.BeginDrawRecord(&primitive, 0);
    }
    // Put back because the extra record may have changed it. Draw sets the distance only once,
    // before its loops, so later batches depend on finding it restored.
    renderer.SetRecordDistance(distance);
    renderer.SetRecordState(0x1D);
    renderer.BeginDrawRecord(&primitive, 0);
}

void SkinPc_Z::DrawShadowVolume(DrawContext& context, ObjectDatas_Z* datas)
{
    Renderer_Z* renderer = gData.renderer;
    Node_Z* node = context.currentNode;
    auto* skeleton = dynamic_cast<SkelPc_Z*>(datas);
    if (renderer == nullptr || node == nullptr || node->worldMatrix == nullptr || skeleton == nullptr)
        return;
    renderer->SetWorldMatrix(node->GetWorldMatrix());
    renderer->SetDefaultMaterial();
    DrawState& state = renderer->GetDrawState();
    renderer->SetRecordState(kShadowVolumeState);
    state.drawKind = kShadowVolumeKind;
    // Done before the new volume packet is allocated, so that the packet set up below isn't
    // dropped again.
    renderer->InvalidateOverlapping(PacketType::Volume);
    state.packets.Set(PacketType::Morph, nullptr);
    state.packets.Set(PacketType::BlendMatrices, nullptr);
    renderer->SetRecordDistance(kShadowVolumeDistance);
    // Narrows the selection to shadow-casting lights before the light direction is computed from
    // the same context.
    SelectObjectLights(context, *node, *this, kShadowCastingLights);
    const Float4 light = ComputeShadowLightDirection(context);
    auto& volume = renderer->AllocPacketAs<VolumeConstant_Z>(PacketType::Volume);
    volume.reg[0].x = 0.0f;
    volume.reg[0].y = volumeFactor;
    volume.reg[0].z = 0.0f;
    volume.reg[1] = {light.x, light.y, light.z, 0.0f};
    volume.reg[2] = {0.0f, 1.0f, 0.0f, 0.0f};
    const uint32_t passMask = PassMaskOf(context);
    const BlendMatPacket_Z* previous = nullptr;
    // Holds the record that the next one is chained to, with -1 for the start. It is carried
    // across sub-meshes, so the whole skin ends up as one chain.
    int32_t previousRecord = -1;
    for (uint32_t i = 0; i < batchLists.size(); ++i) {
        const std::vector<SkinBatch>& batches = batchLists[i];
        const Object_Z* record = PartRecordOf(*skeleton, i);
        MeshPc_Z* mesh = SubMeshPc(i);
        if (record == nullptr || mesh == nullptr)
            continue;
        if ((record->flags & passMask) != 0) {
            // As in Draw, a hidden first sub-mesh still provides the packet that later unused
            // slots are copied from.
            if (i == 0 && !batches.empty())
                previous = UploadBonePalette(batches.front(), context, *skeleton, previous);
            continue;
        }
        // Stricter than Draw: two batches for three primitives are drawn normally but cast no
        // volume. A refused sub-mesh has more batches than primitives, so it stops here without a
        // separate test.
        if (batches.size() != mesh->primitives.size())
            continue;
        for (size_t k = 0; k < batches.size(); ++k) {
            previous = UploadBonePalette(batches[k], context, *skeleton, previous);
            previousRecord = renderer->BeginChainedDrawRecord(previousRecord, &mesh->primitives[k], 0);
        }
    }
}

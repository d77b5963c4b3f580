#pragma once

#include "engine/anim/Skin_Z.h"
#include "engine/render/RenderPackets.h"

#include <cstdint>
#include <vector>

class MeshPc_Z;
class Renderer_Z;
class SkelPc_Z;
struct PrimitiveRecord;

/// A morph target a batch can draw against: one of the sub-mesh's vertex-buffer records and the
/// key of the morph's name.
struct MorphBinding {
    uint32_t morphIndex = 0;
    uint32_t morphName = 0;
    int32_t reserved[2] = {-1, 0};
    uint32_t kept[2] = {};
    int32_t reservedWord = 0;
    float reservedValue = 0.0f;
};

/// One draw of a sub-mesh's primitive with at most 21 bones: its skin part (a part name's key as
/// stored, its slot in the animation manager's part table once linked) and its bone references
/// (keys, then bone-name slots; -1 an unused slot, -2 the end of the list).
struct SkinBatch {
    static constexpr int32_t kBones = 21;
    static constexpr int32_t kUnused = -1;
    static constexpr int32_t kEnd = -2;
    uint32_t skinPart = 0;
    int32_t bones[kBones] = {};
    std::vector<MorphBinding> bindings;
};

/// The PC skin: the skin with the batches its sub-meshes are drawn in, each batch with its own
/// palette packet of bone matrices taken from the skeleton's palette. Created for "Skin_Z" by the
/// platform's class registration; owned by the class manager; main thread.
class SkinPc_Z : public Skin_Z {
public:
    /// Stored names are at most this long, their terminating zero included.
    static constexpr uint32_t kMaxNameBytes = 256;
    static constexpr size_t kStoredBatchBytes = 96;

    /// The skin chunk, then the batch lists. False, logged and unchanged when anything is short,
    /// a count runs past the bytes or a name is too long.
    bool Load(ByteReader& cursor) override;
    /// The second pass: LinkBatches.
    void PostLink() override;
    /// Skin parts and bone references become slots of the animation manager's tables (new names
    /// appended). A sub-mesh that has more batches than primitives is refused (logged): it is
    /// not drawn.
    void LinkBatches();
    /// Queues every shown sub-mesh's batches with their palette and morph packets and the draw
    /// records of their material's kind; the node's data object is the skeleton.
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;
    /// Queues the shadow volume: one packet, then every batch of the sub-meshes whose batch
    /// count equals their primitive count, all as one chain of records.
    void DrawShadowVolume(DrawContext& context, ObjectDatas_Z* datas) override;
    /// The bounds of the skinned vertices, computed on the CPU from the bone groups.
    void UpdateSkinnedBounds(Handle_Z skeleton) override;

    /// The batch's palette packet: none (previous returned) when its first reference ends the
    /// list; otherwise a new packet whose unused and trailing slots copy the previous packet's.
    const BlendMatPacket_Z* UploadBonePalette(const SkinBatch& batch, const DrawContext& context,
                                              const SkelPc_Z& skeleton, const BlendMatPacket_Z* previous) const;
    /// The sub-mesh i in its PC form, or null when it does not resolve.
    MeshPc_Z* SubMeshPc(uint32_t i) const;
    bool IsRefused(size_t i) const { return i < refused.size() && refused[i] != 0; }

    std::vector<std::vector<SkinBatch>> batchLists;

private:
    static bool ReadBatchLists(ByteReader& cursor, std::vector<std::vector<SkinBatch>>& out);
    /// The queued records of one batch by its material's kind.
    void QueueBatch(Renderer_Z& renderer, PrimitiveRecord& primitive, uint32_t materialFlags, bool fading,
                    float distance, float depthDistance) const;

    std::vector<uint8_t> refused;
};

#pragma once

#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/render/RenderPackets.h"

#include <cstdint>
#include <vector>

/// The PC skeleton: a Skel_Z that computes its bone palette once per frame for the skins drawn
/// with it. Every bone with a bind pose (a reference bone of its skeleton type) gets a palette
/// slot; a slot holds two halves, one per packet frame, so that the frame being built never writes
/// what the frame being executed reads. Created for "Skel_Z" by the platform's class registration;
/// owned by the class manager; main thread.
class SkelPc_Z : public Skel_Z {
public:
    /// One palette slot: two halves of six float4 rows. Rows 0 to 2 are the columns of the 4x3
    /// skinning matrix (three rotation entries and the translation), rows 3 to 5 the columns of
    /// the 3x3 normal matrix (fourth entry unwritten).
    struct PaletteEntry {
        float halves[2][24];
    };
    static constexpr int32_t kFloatsPerHalf = 24;
    /// A morph packet header for each of the skeleton's morph entries, with its vertex-buffer index.
    struct MorphRecord {
        MorphConstant_Z packet;
        int32_t index = -1;
    };

    SkelPc_Z();
    ~SkelPc_Z() override;

    /// The second pass after linking: the palette map.
    void PostLink() override;
    /// The skeleton's per-draw set-up, then (once per main-loop frame) the palette of the
    /// context's packet frame; the node's world matrix goes to the renderer in every case.
    void PrepareInstance(DrawContext& context);
    /// One slot per bone with a bind pose, in bone-slot order; -1 for the others.
    void BuildPaletteMap();
    /// Fills half frameIndex of every slot from the bones' current matrices.
    void FillPalette(int32_t frameIndex);

    /// The palette slot of a bone-name slot; -1 without one (or outside the map).
    int16_t SlotOfBone(int32_t boneSlot) const
    {
        return boneSlot >= 0 && static_cast<size_t>(boneSlot) < BoneSlotMap.size() ? BoneSlotMap[static_cast<size_t>(boneSlot)]
                                                                                    : int16_t{-1};
    }
    /// The 24 floats of a bone's half; null when the bone has no slot.
    const float* PaletteHalfOfBone(int32_t boneSlot, int32_t frameIndex) const;
    /// The bind pose of a bone slot (its skeleton type's reference bone), or null.
    BoneNode_Z* BindBoneOf(int32_t boneSlot) const;
    /// The inverse bind matrix of a bone slot, rebuilt when its stale mark is set.
    Mat4x4 InverseBindOf(int32_t boneSlot) const;

    std::vector<int16_t> BoneSlotMap;
    std::vector<PaletteEntry> BonePalette;
    DynArray_Z<MorphRecord, 8> morphRecords;
    uint16_t matrixId = 0;
    uint32_t lastFrame = 0;

private:
    /// Per palette slot, the inverse bind rotation and whether it must be rebuilt.
    std::vector<BoneRotation3> inverseBindRotations;
    std::vector<uint8_t> rotationStale;
};

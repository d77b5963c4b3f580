/*
 * Builds the matrices that skins need to follow the skeleton's bones. BuildPaletteMap gives
 * consecutive palette slots to the bones that have a bind pose; FillPalette then combines each
 * bind pose's inverse with the bone's current pose and writes the result into one half of the
 * slot. PrepareInstance drives both at draw time, rebuilding the map when its size no longer
 * matches the slot count and filling the palette at most once per frame counter value unless the
 * map is rebuilt.
 */
#include "engine/anim/SkelPc_Z.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

/// Writes the three columns of a rotation-and-translation matrix as rows 0 to 2 of a half.
void WriteSkinningColumns(const Mat4x4& f, float* half)
{
    // Transposes while copying: for column 1, half[4] to half[7] receive m[0][1], m[1][1], m[2][1]
    // and m[3][1], so the translation ends up fourth in each row. The matrix's own fourth column
    // is not stored.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            half[column * 4 + row] = f.m[row][column];
}

float Component(const Vec3f& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

/// Writes the three columns of a 3x3 normal matrix as rows 3 to 5 (fourth entries untouched).
void WriteNormalColumns(const BoneRotation3& n, float* half)
{
    for (int column = 0; column < 3; ++column) {
        float* out = half + 12 + column * 4;
        out[0] = Component(n.rows[0], column);
        out[1] = Component(n.rows[1], column);
        out[2] = Component(n.rows[2], column);
    }
}

/// a x b for 3x3 rotations kept as row vectors.
BoneRotation3 MulRotations(const BoneRotation3& a, const BoneRotation3& b)
{
    BoneRotation3 out;
    // Each result row is the rows of b weighted by one row of a, so a row vector multiplied by the
    // product is turned by a first and by b second.
    for (int row = 0; row < 3; ++row)
        out.rows[row] = b.rows[0] * a.rows[row].x + b.rows[1] * a.rows[row].y + b.rows[2] * a.rows[row].z;
    return out;
}

} // namespace

SkelPc_Z::SkelPc_Z() : lastFrame(gData.frameCounter - 1) {}

SkelPc_Z::~SkelPc_Z()
{
    if (matrixId != 0 && gData.matrixBuffer1 != nullptr)
        gData.matrixBuffer1->Free(matrixId);
    BoneSlotMap.clear();
    morphRecords.Clear();
    BonePalette.clear();
}

void SkelPc_Z::PostLink()
{
    Skel_Z::PostLink();
    BuildPaletteMap();
}

BoneNode_Z* SkelPc_Z::BindBoneOf(int32_t boneSlot) const
{
    AnimationManager_Z* manager = gData.animationManager;
    SkelTypeEntry* type = manager != nullptr ? manager->GetSkelType(GetSkelTypeIndex()) : nullptr;
    if (type == nullptr || boneSlot < 0 || static_cast<uint32_t>(boneSlot) >= type->referenceBones.GetCount())
        return nullptr;
    return type->referenceBones[static_cast<uint32_t>(boneSlot)];
}

void SkelPc_Z::BuildPaletteMap()
{
    const uint32_t count = GetSlotCount();
    // Example: of four bone slots, with bind poses at 0, 2 and 3, the map becomes 0, -1, 1, 2 and
    // the palette gets three entries.
    BoneSlotMap.assign(count, -1);
    int16_t next = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (BindBoneOf(static_cast<int32_t>(i)) != nullptr)
            BoneSlotMap[i] = next++;
    BonePalette.assign(static_cast<size_t>(next), PaletteEntry{});
    inverseBindRotations.assign(static_cast<size_t>(next), BoneRotation3{});
    rotationStale.assign(static_cast<size_t>(next), 1);
    morphRecords.SetCount(morphWeights.GetCount(), true, MorphRecord{});
    // A palette built now is filled again at the next draw, whatever frame it is.
    lastFrame = gData.frameCounter - 1;
}

Mat4x4 SkelPc_Z::InverseBindOf(int32_t boneSlot) const
{
    BoneNode_Z* bind = BindBoneOf(boneSlot);
    return bind != nullptr ? bind->InverseMatrix() : Mat4x4::Identity();
}

const float* SkelPc_Z::PaletteHalfOfBone(int32_t boneSlot, int32_t frameIndex) const
{
    const int16_t slot = SlotOfBone(boneSlot);
    if (slot < 0 || static_cast<size_t>(slot) >= BonePalette.size())
        return nullptr;
    // Only the lowest bit picks the half, so frame index 7 reads half 1. The pointer goes into
    // BonePalette and is no longer valid after BuildPaletteMap.
    return BonePalette[static_cast<size_t>(slot)].halves[frameIndex & 1];
}

void SkelPc_Z::FillPalette(int32_t frameIndex)
{
    for (size_t i = BoneSlotMap.size(); i-- > 0;) {
        const int16_t slot = BoneSlotMap[i];
        BoneNode_Z* bone = GetBoneBySlot(static_cast<int32_t>(i));
        BoneNode_Z* bind = BindBoneOf(static_cast<int32_t>(i));
        if (slot < 0 || static_cast<size_t>(slot) >= BonePalette.size() || bind == nullptr)
            continue;
        const auto s = static_cast<size_t>(slot);
        float* half = BonePalette[s].halves[frameIndex & 1];
        // A slot whose bone is missing falls back on the bind pose, so that the inverse cancels it
        // and the skin keeps its bind shape there.
        const Mat4x4 current = bone != nullptr ? bone->WorldMatrix() : bind->WorldMatrix();
        // InverseMatrix rebuilds the bind pose's inverse only while its stale mark is set.
        WriteSkinningColumns(Mat4x4::Mul(bind->InverseMatrix(), current), half);
        // The conjugate of a unit quaternion is its inverse rotation. It is computed once per slot
        // and kept until BuildPaletteMap marks the slots stale again.
        if (rotationStale[s] != 0) {
            inverseBindRotations[s] = BoneRotation3::FromQuat(bind->worldQuat.Conjugate());
            rotationStale[s] = 0;
        }
        const BoneRotation3 rotation = bone != nullptr ? bone->worldRotation : bind->worldRotation;
        WriteNormalColumns(MulRotations(inverseBindRotations[s], rotation), half);
    }
}

void SkelPc_Z::PrepareInstance(DrawContext& context)
{
    Skel_Z::PrepareInstance(context);
    // A copy made for a node links no second pass: its map is built at its first draw.
    if (BoneSlotMap.size() != GetSlotCount())
        BuildPaletteMap();
    // Must come after the map check: BuildPaletteMap sets lastFrame back, which forces a fill here
    // even if this frame already had one. Further draws in the same frame reuse the palette, so
    // bone changes made between them do not show.
    if (lastFrame != gData.frameCounter) {
        lastFrame = gData.frameCounter;
        FillPalette(context.packetFrameIndex);
    }
    Node_Z* node = context.currentNode;
    // Outside the once-per-frame test because successive draws may come from different nodes.
    if (gData.renderer != nullptr && node != nullptr && node->worldMatrix != nullptr)
        gData.renderer->SetWorldMatrix(node->GetWorldMatrix());
}

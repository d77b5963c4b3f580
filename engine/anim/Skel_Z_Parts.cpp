/*
 * Shows, hides and flags the parts of a skeleton, and resets its pose and morph weights. Parts are
 * held as handles and resolved at each use. FindPart turns a name key into an index, and its -1
 * for an unknown key becomes a null part in ResolveSkelPart, so the methods that take a key need
 * no check of their own. HidePart and ShowPart keep the rules for hidden and locked parts, and
 * ApplyToNumberedParts runs them over a family of names.
 */
#include "engine/anim/Skel_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Object_Z.h"

#include <cstdio>

namespace {

Object_Z* ResolveSkelPart(const DynArray_Z<Handle_Z, 8>& parts, int32_t index)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr || index < 0 || static_cast<uint32_t>(index) >= parts.GetCount())
        return nullptr;
    return dynamic_cast<Object_Z*>(classes->Resolve(parts[static_cast<uint32_t>(index)]));
}

} // namespace

// With duplicate keys the lowest index wins, and handles that resolve to nothing are skipped.
int32_t Skel_Z::FindPart(NameKey_Z key) const
{
    ClassManager_Z* classes = gData.classManager;
    for (uint32_t i = 0; classes && i < parts.GetCount(); ++i)
        if (BaseObject_Z* part = classes->Resolve(parts[i]); part && part->GetNameKey() == key)
            return static_cast<int32_t>(i);
    return -1;
}

void Skel_Z::ClearPartBoneMarks(int32_t index)
{
    // The slot lists have their own length, so the index is checked against them and not against
    // parts.
    if (index < 0 || static_cast<size_t>(index) >= partBoneSlots.size())
        return;
    for (int16_t slot : partBoneSlots[static_cast<size_t>(index)])
        if (BoneNode_Z* bone = GetBoneBySlot(slot))
            bone->flags &= ~BoneNode_Z::kFlagNoShapes;
}

// Returns true whenever the part exists, even if its flags were already right and nothing was
// done.
bool Skel_Z::HidePart(int32_t index, bool lock)
{
    Object_Z* part = ResolveSkelPart(parts, index);
    if (part == nullptr)
        return false;
    const uint32_t wanted = lock ? (kPartHidden | kPartLocked) : kPartHidden;
    // Without lock, a locked part is left as it is, even a visible one. With lock, only a part
    // that already has both bits is left alone, so a merely hidden part still gains the lock.
    const bool unchanged = lock ? (part->flags & wanted) == wanted : (part->flags & (kPartHidden | kPartLocked)) != 0;
    if (!unchanged) {
        part->flags |= wanted;
        ClearPartBoneMarks(index);
    }
    return true;
}

// The index counts through bones, not through the slots that GetBoneBySlot takes. On false the
// outputs are not written.
bool Skel_Z::GetBoneTransform(int32_t index, Vec3f& position, Quat& rotation)
{
    if (index < 0 || static_cast<uint32_t>(index) >= bones.GetCount())
        return false;
    BoneNode_Z& bone = bones.Bones()[index];
    position = bone.WorldMatrix().Translation();
    rotation = bone.worldQuat;
    return true;
}

bool Skel_Z::HideAndLockPart(NameKey_Z key)
{
    return HidePart(FindPart(key), true);
}

bool Skel_Z::ShowPart(int32_t index, bool force)
{
    Object_Z* part = ResolveSkelPart(parts, index);
    if (part == nullptr)
        return false;
    const bool locked = (part->flags & kPartLocked) != 0;
    const bool hidden = (part->flags & kPartHidden) != 0;
    // Without force, a locked part keeps its state.
    const bool unchanged = force ? (locked && !hidden) : (locked || !hidden);
    if (!unchanged) {
        part->flags &= ~kPartHidden;
        ClearPartBoneMarks(index);
    }
    return true;
}

// Handles the part with the bare name, then name01, name02 and so on up to the first gap. With
// HIDE, HIDE01, HIDE02 and HIDE04 present the result is 3 and HIDE04 is not reached. A missing
// bare name does not stop the numbered search.
int32_t Skel_Z::ApplyToNumberedParts(const char* name, bool hide, bool force)
{
    int32_t done = 0;
    const auto apply = [&](int32_t index) { return hide ? HidePart(index, false) : ShowPart(index, force); };
    if (const int32_t index = FindPart(NameKeyOf(name)); index >= 0 && apply(index))
        ++done;
    for (int32_t n = 1;; ++n) {
        char numbered[288];
        std::snprintf(numbered, sizeof(numbered), "%s%02d", name, n);
        const int32_t index = FindPart(NameKeyOf(numbered));
        if (index < 0 || !apply(index))
            break;
        ++done;
    }
    return done;
}

int32_t Skel_Z::HideDefaultParts()
{
    return ApplyToNumberedParts("HIDE", true, false);
}

int32_t Skel_Z::ShowParts(const char* name, bool force)
{
    return ApplyToNumberedParts(name, false, force);
}

// An unknown key reads as not hidden.
bool Skel_Z::IsPartHidden(NameKey_Z key) const
{
    const Object_Z* part = ResolveSkelPart(parts, FindPart(key));
    return part && (part->flags & kPartHidden) != 0;
}

void Skel_Z::RestorePoseFromType()
{
    for (uint32_t slot = 0; slot < bonesBySlot.GetCount(); ++slot) {
        BoneNode_Z* bone = bonesBySlot[slot];
        const BoneNode_Z* reference = GetReferenceBone(static_cast<int32_t>(slot));
        // A slot that lacks either bone is left alone, its pose-written flag included.
        if (bone == nullptr || reference == nullptr)
            continue;
        bone->localPosition = reference->localPosition;
        bone->localRotation = reference->localRotation;
        bone->localScale = reference->localScale;
        bone->flags &= ~BoneNode_Z::kFlagPoseWritten;
    }
}

void Skel_Z::ResetPose()
{
    RestorePoseFromType();
    ClearMorphWeights();
    for (uint32_t i = 0; i < parts.GetCount(); ++i) {
        ClearPartBoneMarks(static_cast<int32_t>(i));
        if (Object_Z* part = ResolveSkelPart(parts, static_cast<int32_t>(i)))
            part->flags &= ~kPartResetMask;
    }
    // Comes after the loop, so that the hidden bits it sets are not cleared again by the reset
    // mask.
    HideDefaultParts();
}

bool Skel_Z::SetMorphWeight(int32_t slot, float weight)
{
    if (slot < 0 || static_cast<uint32_t>(slot) >= morphSlotMap.GetCount() || morphSlotMap[static_cast<uint32_t>(slot)] < 0)
        return false;
    // The weight is reached in two steps: if morphSlotMap holds 2 for slot 5, the value goes into
    // morphWeights[2]. A negative map entry means that the slot has no weight here.
    morphWeights[static_cast<uint32_t>(morphSlotMap[static_cast<uint32_t>(slot)])].weight = weight;
    return true;
}

const MorphWeight& Skel_Z::GetMorphWeight(int32_t slot) const
{
    // Static, so that the returned reference stays valid after the call.
    static const MorphWeight kNoWeight;
    if (slot < 0 || static_cast<uint32_t>(slot) >= morphSlotMap.GetCount() || morphSlotMap[static_cast<uint32_t>(slot)] < 0)
        return kNoWeight;
    return morphWeights[static_cast<uint32_t>(morphSlotMap[static_cast<uint32_t>(slot)])];
}

// Takes the first four targets with a non-zero weight in list order, not the four strongest.
// Weights of 0, 0.5, 0 and 0.2 put the second and fourth targets in outputs 0 and 1, and outputs 2
// and 3 become null with weight 0. An empty list returns false and writes nothing; a list with
// only zero weights still returns true.
bool Skel_Z::PickMorphTargets(const std::vector<MorphTarget>& targets, const void* outTargets[4], float outWeights[4]) const
{
    if (targets.empty())
        return false;
    int32_t picked = 0;
    for (const MorphTarget& entry : targets) {
        if (picked == 4)
            break;
        const float weight = GetMorphWeight(entry.slot).weight;
        if (weight == 0.0f)
            continue;
        outTargets[picked] = entry.target;
        outWeights[picked] = weight;
        ++picked;
    }
    for (; picked < 4; ++picked) {
        outTargets[picked] = nullptr;
        outWeights[picked] = 0.0f;
    }
    return true;
}

bool Skel_Z::SetPartViewBit(NameKey_Z key, int32_t n)
{
    Object_Z* part = ResolveSkelPart(parts, FindPart(key));
    if (part == nullptr || n < 0 || n > 4)
        return false;
    // The five view bits lie side by side, so n = 2 sets the bit two places above kPartViewBit0.
    part->flags |= kPartViewBit0 << n;
    return true;
}

bool Skel_Z::ClearPartViewBit(NameKey_Z key, int32_t n)
{
    Object_Z* part = ResolveSkelPart(parts, FindPart(key));
    if (part == nullptr || n < 0 || n > 4)
        return false;
    part->flags &= ~(kPartViewBit0 << n);
    return true;
}

void Skel_Z::ClearMorphWeights()
{
    for (MorphWeight& weight : morphWeights)
        weight.weight = 0.0f;
}

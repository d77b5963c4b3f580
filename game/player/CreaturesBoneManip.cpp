/*
 * Turns a bone for one frame: TurnHead saves the animated rotation and overwrites it in place, and
 * the next Update writes the saved one back. The records point straight into the animation
 * player's data, so they must be released while that data still exists.
 */
#include "game/player/CreaturesBoneManip.h"

#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/scene/UpdateGroups.h"

CreaturesBoneManip::~CreaturesBoneManip()
{
    bones.Clear();
    bones.ShrinkToFit();
}

void CreaturesBoneManip::Init()
{
    Manipulator_Z::Init();
    if (GetGroup() != kGroupCreatureBones)
        SetGroup(kGroupCreatureBones);
}

void CreaturesBoneManip::Update(float)
{
    for (BoneOverride& bone : bones) {
        if (bone.active == 0)
            continue;
        *bone.rotation = bone.saved;
        bone.active = 0;
    }
}

void CreaturesBoneManip::AddBone(int32_t boneIndex)
{
    auto* owner = dynamic_cast<AnimatedAgent_Z*>(ownerAgent.Get());
    Quat* rotation = owner != nullptr ? owner->GetBoneRotationSlot(boneIndex) : nullptr;
    if (rotation == nullptr)
        return;
    Quat bind;
    owner->GetBoneBindRotation(boneIndex, bind);
    AddBoneRecord(boneIndex, rotation, bind);
}

void CreaturesBoneManip::AddBoneRecord(int32_t boneIndex, Quat* rotation, const Quat& bind)
{
    BoneOverride record;
    record.boneIndex = boneIndex;
    record.rotation = rotation;
    record.bind = bind;
    bones.Add(record);
}

void CreaturesBoneManip::TurnHead(const Quat& q, float w)
{
    BoneOverride* head = nullptr;
    for (BoneOverride& bone : bones)
        if (bone.boneIndex == kHeadBone)
            head = &bone;
    if (head == nullptr)
        return;
    // A second turn before the next update must not save the already turned rotation, or the
    // restore would keep the first turn.
    if (head->active == 0)
        head->saved = *head->rotation;
    // Takes the bind rotation out, so that the turn and the blend work on the bone's departure
    // from its bind pose; the bind rotation is multiplied back in at the end.
    const Quat rel = Quat::Mul(*head->rotation, head->bind.Conjugate());
    Quat t = Quat::Mul(rel, q);
    t.Normalize();
    if (w < 1.0f) {
        t = Quat::Slerp(rel, t, w);
        t.Normalize();
    }
    *head->rotation = Quat::Mul(t, head->bind);
    head->active = 1;
}

bool CreaturesBoneManip::HasBone(int32_t boneIndex) const
{
    for (const BoneOverride& bone : bones)
        if (bone.boneIndex == boneIndex)
            return true;
    return false;
}

void CreaturesBoneManip::ReleaseBones()
{
    // Restores through the pointers before the records holding them are dropped.
    Update(0.0f);
    bones.Clear();
}

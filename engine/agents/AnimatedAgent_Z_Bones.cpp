/*
 * Reads and writes single bones of the skeleton that the agent's player drives. SkeletonBone
 * checks a bone index against the bone count, and BoneRecord builds on that check to give the
 * player's own record of the bone. Current rotation, offset, scale and bound object live in the
 * record, while rest rotations and bone positions come from the skeleton; the SetAll methods write
 * to both.
 */
#include "engine/agents/AnimatedAgent_Z.h"

#include "engine/anim/AnimPlayerLink.h"
#include "engine/anim/PlayerBoneRecord.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/Node_Z.h"

int32_t AnimatedAgent_Z::GetAnimSlot(int32_t key) const
{
    const AnimationManager_Z* manager = gData.animationManager;
    return manager ? manager->GetAnimSlot(static_cast<NameKey_Z>(key)) : -1;
}

BoneNode_Z* AnimatedAgent_Z::SkeletonBone(int32_t index) const
{
    const AnimPlayerLink* bound = Player();
    Skel_Z* skeleton = bound ? bound->GetSkeleton() : nullptr;
    // With 20 bones, 0 to 19 pass. The sign is tested before the cast, which would turn -1 into a
    // huge unsigned value.
    if (!skeleton || index < 0 || static_cast<uint32_t>(index) >= skeleton->GetBoneBlock().GetCount())
        return nullptr;
    return skeleton->GetRoot() + index;
}

// A record is given only when SkeletonBone accepts the index, so callers that hold one use
// SkeletonBone(index) without a null test.
PlayerBoneRecord* AnimatedAgent_Z::BoneRecord(int32_t index) const
{
    AnimPlayerLink* bound = Player();
    return bound && SkeletonBone(index) ? bound->GetBoneRecord(index) : nullptr;
}

bool AnimatedAgent_Z::GetBoneTransform(int32_t index, Quat& out) const
{
    const PlayerBoneRecord* record = BoneRecord(index);
    if (!record)
        return false;
    out = record->transform;
    return true;
}

// Points into the player's record, so a write through it changes the stored rotation, unlike the
// copy from GetBoneTransform.
Quat* AnimatedAgent_Z::GetBoneRotationSlot(int32_t index)
{
    PlayerBoneRecord* record = BoneRecord(index);
    return record ? &record->transform : nullptr;
}

bool AnimatedAgent_Z::GetBoneBindRotation(int32_t index, Quat& out) const
{
    const BoneNode_Z* bone = SkeletonBone(index);
    if (!bone)
        return false;
    out = bone->localRotation;
    return true;
}

void AnimatedAgent_Z::AimBone(int32_t index, float angleX, float angleY)
{
    PlayerBoneRecord* record = BoneRecord(index);
    if (!record)
        return;
    const Quat turn = Quat::Mul(Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, angleX),
                                Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, angleY));
    // Built from the rest rotation and not from the current transform, so repeated calls replace
    // the aim instead of adding up.
    record->transform = Quat::Mul(SkeletonBone(index)->localRotation, turn);
}

void AnimatedAgent_Z::AimBoneAt(int32_t index, int32_t targetBone, const Vec3f& point)
{
    BoneNode_Z* from = SkeletonBone(targetBone);
    if (!from || !BoneRecord(index))
        return;
    const Vec3f way = point - from->WorldMatrix().Translation();
    // A point at or almost at the target bone gives no direction, so the turned bone keeps its
    // transform. Otherwise a way of (3, 0, 3) gives a yaw of 45 degrees and no pitch, and (0, 2,
    // 2) gives no yaw and an X angle of -45 degrees.
    if (way.LengthSq() <= kNearZero)
        return;
    // Yaw around Y toward the point, then the pitch that lifts the bone's Z axis onto it.
    AimBone(index, -ATan2F(way.y, way.LengthXZ()), ATan2F(way.x, way.z));
}

bool AnimatedAgent_Z::GetBoneVector(Vec3f& out, int32_t bone, int32_t otherBone) const
{
    BoneNode_Z* from = SkeletonBone(bone);
    BoneNode_Z* to = SkeletonBone(otherBone);
    if (!from || !to)
        return false;
    Vec3f way = to->WorldMatrix().Translation() - from->WorldMatrix().Translation();
    // out is written only after this succeeds, so a failed call, such as one with the same bone
    // twice, leaves it untouched.
    if (!way.SetLength(1.0f))
        return false;
    out = way;
    return true;
}

bool AnimatedAgent_Z::GetBoneVectorWorld(Vec3f& out, int32_t bone, int32_t otherBone) const
{
    Vec3f way;
    const auto* target = dynamic_cast<const Node_Z*>(node.Get());
    if (!target || !GetBoneVector(way, bone, otherBone))
        return false;
    // A direction must not pick up the node's position, so it is rotated only; its length is then
    // set to 1 again.
    way = Mat4x4::RotateVector(way, target->GetWorldMatrix());
    if (!way.SetLength(1.0f))
        return false;
    out = way;
    return true;
}

BaseObject_Z* AnimatedAgent_Z::GetBoneObject(int32_t index) const
{
    const PlayerBoneRecord* record = BoneRecord(index);
    return record ? record->object.Get() : nullptr;
}

bool AnimatedAgent_Z::GetBoneOffset(int32_t index, Vec3f& out) const
{
    const PlayerBoneRecord* record = BoneRecord(index);
    if (!record)
        return false;
    out = record->offset;
    return true;
}

// Changes the player's record alone; SetAllBoneOffsets also moves the skeleton's bone.
void AnimatedAgent_Z::SetBoneOffset(int32_t index, const Vec3f& offset)
{
    if (PlayerBoneRecord* record = BoneRecord(index))
        record->offset = offset;
}

bool AnimatedAgent_Z::GetBoneScale(int32_t index, Vec3f& out) const
{
    const PlayerBoneRecord* record = BoneRecord(index);
    if (!record)
        return false;
    out = record->scale;
    return true;
}

void AnimatedAgent_Z::SetBoneScale(int32_t index, const Vec3f& scale)
{
    if (PlayerBoneRecord* record = BoneRecord(index))
        record->scale = scale;
}

void AnimatedAgent_Z::SetAllBoneOffsets(int32_t index, const Vec3f& offset)
{
    PlayerBoneRecord* record = BoneRecord(index);
    if (!record)
        return;
    record->offset = offset;
    SkeletonBone(index)->localPosition = offset;
}

void AnimatedAgent_Z::SetAllBoneScales(int32_t index, const Vec3f& scale)
{
    PlayerBoneRecord* record = BoneRecord(index);
    if (!record)
        return;
    record->scale = scale;
    SkeletonBone(index)->localScale = scale;
}

Handle_Z AnimatedAgent_Z::GetBoneHandle(int32_t index) const
{
    const PlayerBoneRecord* record = BoneRecord(index);
    return record ? record->object : Handle_Z();
}

void AnimatedAgent_Z::SetBoneHandle(int32_t index, Handle_Z object)
{
    if (PlayerBoneRecord* record = BoneRecord(index))
        record->object = object;
}

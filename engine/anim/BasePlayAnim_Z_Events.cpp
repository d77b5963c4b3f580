/*
 * Acts on the skeletal events a player's animations fire: bone flags, material colours, sounds and
 * the collision queries of level-of-detail objects. ActOnRecords walks the animation manager's
 * write list from a given index, passes each record to ActOnRecord and posts the accepted ones to
 * the target's owner. FlushAnimation takes the same path for a replaced animation, first appending
 * the records it had yet to fire, so bones and materials end in the state a full play would have
 * left. The flushing flag keeps that catch-up from starting sounds or touching the collision
 * queries.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/kernel/SoundTrack.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"

namespace {

enum SkeletalEventCode : int32_t {
    kSkelEventMarkBone = 5,
    kSkelEventUnmarkBone = 6,
    kSkelEventClearDynamic = 14,
    kSkelEventSetDynamic = 15,
    kSkelEventSetTreeMark = 16,
    kSkelEventClearTreeMark = 17,
    kSkelEventMaterialColour = 18,
    kSkelEventPlaySound = 36,
    kSkelEventStopSound = 37,
    kSkelEventLodUnqueryable = 106,
    kSkelEventLodQueryable = 107,
};

// Shares its bit with BoneNode_Z::kFlagPoseWritten.
constexpr uint32_t kBoneEventMark = 0x20;
// The same bit as BoneNode_Z::kFlagDynamic, here applied to a whole subtree.
constexpr uint32_t kBoneTreeDynamic = 0x100;
constexpr uint32_t kBoneTreeMark = 0x400;
constexpr uint32_t kSkelSoundChance = 0x80;
constexpr float kSkelSoundChanceLimit = 0.5f;
// 1/255, so a colour byte of 255 becomes 1.0 and 128 becomes about 0.502.
constexpr float kColourByteScale = 0.003921569f;
constexpr uint32_t kLodInstanceQueryable = 0x8000000;

// Reaches the bone and its descendants but not its own siblings, as the sibling walk starts at the
// first child.
void SetBoneTreeFlag(BoneNode_Z& bone, uint32_t flag, bool set)
{
    bone.flags = set ? bone.flags | flag : bone.flags & ~flag;
    for (BoneNode_Z* child = bone.firstChild; child; child = child->nextSibling)
        SetBoneTreeFlag(*child, flag, set);
}

/// A level-of-detail object's instance record takes part in the collision queries or not.
void SetLodInstanceQueryable(Handle_Z target, bool queryable)
{
    const auto* node = dynamic_cast<const Node_Z*>(target.Get());
    if (!node || !node->object || node->object->type != static_cast<uint16_t>(ObjectType::Lod) || !node->datas)
        return;
    if (queryable)
        node->datas->AddFlags(kLodInstanceQueryable);
    else
        node->datas->RemoveFlags(kLodInstanceQueryable);
}

/// Whether the sound plays looping on the node: those stop with a one-second fade.
bool IsLoopingSoundOn(const SoundManager_Z& sounds, Handle_Z sound, Handle_Z node)
{
    // The first track in use with this sound and node decides; later tracks with the same pair are
    // not looked at.
    for (int i = 0; i < SoundManager_Z::kTrackCount; ++i) {
        const SoundTrack& track = sounds.Track(i);
        if (track.inUse && track.sound == sound && track.node == node)
            return (track.flags & SoundTrackFlag::kLooping) != 0;
    }
    return false;
}

} // namespace

FiredEventRecord BasePlayAnim_Z::MakeFirer() const
{
    // The bone slot is left for the caller: FlushAnimation fills it in for each track.
    FiredEventRecord firer;
    firer.skeleton = skeleton;
    firer.node = target;
    return firer;
}

void BasePlayAnim_Z::FlushAnimation(const Animation_Z* animation, float time)
{
    Skel_Z* skel = GetSkeleton();
    AnimationManager_Z* manager = gData.animationManager;
    // At or past the duration nothing is left to fire, and the part tracks are then left alone as
    // well.
    if (animation == nullptr || skel == nullptr || manager == nullptr || animation->duration <= time)
        return;
    FiredEventRecord firer = MakeFirer();
    for (const BoneTrack& track : animation->boneTracks) {
        firer.boneSlot = track.boneSlot;
        // The count before collecting is the index of this track's first new record, so records
        // already in the list are not acted on twice.
        const int32_t first = manager->WriteList().GetCount();
        BoneTrack_CollectEvents(track, animation->pools, time, animation->duration, manager->WriteList(), firer);
        ActOnRecords(first, true);
    }
    for (const PartTrack& track : animation->partTracks)
        PartTrack_ApplyLast(track, animation->pools, *skel);
}

void BasePlayAnim_Z::ActOnRecords(int32_t first, bool flushing)
{
    const FiredEventList& list = gData.animationManager->WriteList();
    // The posted value is the record's list index, by which the owner can tell a flushed record:
    // index 3 is posted as 3 normally and as 515 (3 + 512) from a flush.
    for (int32_t i = first; i < list.GetCount(); ++i)
        if (ActOnRecord(list[i], flushing))
            PostToOwner(list[i].code, static_cast<float>(flushing ? i + kFlushedIndexOffset : i));
}

bool BasePlayAnim_Z::ActOnRecord(const FiredEventRecord& record, bool flushing)
{
    Skel_Z* skel = GetSkeleton();
    // Without a skeleton or a matching bone the bone cases change nothing but still return true,
    // so the owner hears of the event.
    BoneNode_Z* bone = skel ? skel->GetBoneBySlot(record.boneSlot) : nullptr;
    SoundManager_Z* sounds = gData.soundManager;
    switch (record.code) {
    case kSkelEventMarkBone:
    case kSkelEventUnmarkBone:
        if (bone)
            bone->flags = record.code == kSkelEventMarkBone ? bone->flags | kBoneEventMark : bone->flags & ~kBoneEventMark;
        return true;
    case kSkelEventClearDynamic:
    case kSkelEventSetDynamic:
        if (bone)
            SetBoneTreeFlag(*bone, kBoneTreeDynamic, record.code == kSkelEventSetDynamic);
        return true;
    case kSkelEventSetTreeMark:
    case kSkelEventClearTreeMark:
        if (bone)
            SetBoneTreeFlag(*bone, kBoneTreeMark, record.code == kSkelEventSetTreeMark);
        return true;
    case kSkelEventMaterialColour: {
        // The part name key in d is turned into an index into the skeleton's materials; a negative
        // or too large index leaves the colours alone.
        const int32_t slot = gData.animationManager->FindOrAddPartName(static_cast<NameKey_Z>(record.d));
        if (skel && slot >= 0 && static_cast<uint32_t>(slot) < skel->materials.GetCount())
            if (auto* material = dynamic_cast<Material_Z*>(skel->materials[static_cast<uint32_t>(slot)].Get())) {
                // Red, green and blue sit in bits 16-23, 8-15 and 0-7 of a: 0xFF8000 gives 1.0,
                // about 0.502 and 0. The top byte is not read.
                material->colour[0] = static_cast<float>((record.a >> 16) & 0xFFu) * kColourByteScale;
                material->colour[1] = static_cast<float>((record.a >> 8) & 0xFFu) * kColourByteScale;
                material->colour[2] = static_cast<float>(record.a & 0xFFu) * kColourByteScale;
            }
        return true;
    }
    case kSkelEventPlaySound:
        // Tested before the mute and chance checks, so a flushed sound event is posted even when
        // those would have dropped it.
        if (flushing)
            return true;
        if (sounds == nullptr || (gData.animationManager->GetMode() & AnimationManager_Z::kModeNoSounds))
            return false;
        // With the chance bit set, a draw above 0.5 drops the sound and its post together, so the
        // owner is not told of a sound that was skipped.
        if ((record.b & kSkelSoundChance) && RandomF() > kSkelSoundChanceLimit)
            return false;
        sounds->PlaySound(Handle_Z(record.a), record.b, target, nullptr);
        sounds->SetTrackVolume(Handle_Z(record.a), target, nullptr, record.c);
        return true;
    case kSkelEventStopSound:
        if (sounds) {
            // Must be asked before the stop, while the track is still in use. A flush leaves a
            // one-shot sound to play out but stops a looping one, which would not end by itself.
            const bool looping = IsLoopingSoundOn(*sounds, Handle_Z(record.a), target);
            if (looping)
                sounds->StopSound(Handle_Z(record.a), target, nullptr, 1.0f);
            else if (!flushing)
                sounds->StopSound(Handle_Z(record.a), target, nullptr, -1.0f);
        }
        return true;
    case kSkelEventLodUnqueryable:
    case kSkelEventLodQueryable:
        // A flush only settles bone, material and part state.
        if (!flushing)
            SetLodInstanceQueryable(target, record.code == kSkelEventLodQueryable);
        return true;
    // Codes without an action here are still posted, which lets the owner handle events of its
    // own.
    default:
        return true;
    }
}

/*
 * Evaluates a window of a channel's animation and carries out the events it fires. EvaluateWindow
 * has the bone tracks append records to the manager's write list, ActOnRecords walks them from a
 * given index, and ActOnRecord does the engine's share: bone flags, material colours and sounds.
 * Its answer decides whether the record is posted to the owner by its index, so a posted number
 * refers to a position in that list.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ShuffleRandom.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/kernel/SoundTrack.h"
#include "engine/scene/Material_Z.h"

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
};

constexpr uint32_t kBoneEventMark = 0x20;
constexpr uint32_t kBoneTreeDynamic = 0x100;
constexpr uint32_t kBoneTreeMark = 0x400;
constexpr uint32_t kSkelSoundChance = 0x80;
constexpr float kSkelSoundChanceLimit = 0.5f;
constexpr float kColourByteScale = 0.003921569f;

// Changes the flag on the bone and, by recursion, on all its descendants; siblings of the starting
// bone are left alone.
void SetBoneTreeFlag(BoneNode_Z& bone, uint32_t flag, bool set)
{
    bone.flags = set ? bone.flags | flag : bone.flags & ~flag;
    for (BoneNode_Z* child = bone.firstChild; child; child = child->nextSibling)
        SetBoneTreeFlag(*child, flag, set);
}

/// Whether the sound plays looping on the node: those stop with a one-second fade.
bool IsLoopingSoundOn(const SoundManager_Z& sounds, Handle_Z sound, Handle_Z node)
{
    // The first track in use with this sound and node decides; no match counts as not looping.
    for (int i = 0; i < SoundManager_Z::kTrackCount; ++i) {
        const SoundTrack& track = sounds.Track(i);
        if (track.inUse && track.sound == sound && track.node == node)
            return (track.flags & SoundTrackFlag::kLooping) != 0;
    }
    return false;
}

} // namespace

// boneSlot keeps its default of -1 here because it differs per track; EvaluateWindow fills it in
// before a track can fire.
FiredEventRecord PlayAnim_Z::MakeFirer() const
{
    FiredEventRecord firer;
    for (int32_t c = 0; c < kChannelCount; ++c)
        firer.players[c] = channels[static_cast<size_t>(c)].animation.Value();
    firer.skeleton = skeleton;
    firer.node = target;
    return firer;
}

void PlayAnim_Z::EvaluateWindow(int32_t index, float from, float to, float duration)
{
    PlayChannel& channel = channels[static_cast<size_t>(index)];
    const Animation_Z* animation = AnimationOf(channel);
    Skel_Z* skel = GetSkeleton();
    AnimationManager_Z* manager = gData.animationManager;
    if (animation == nullptr || skel == nullptr || manager == nullptr)
        return;
    const bool fromKeyOne = (channel.flags & (kFromKeyOne | kFromKeyOneOnce)) != 0;
    channel.flags &= ~kFromKeyOneOnce;
    FiredEventList& list = manager->WriteList();
    BoneEventWindow window{from, to, duration, &list, MakeFirer()};
    for (size_t i = 0; i < animation->boneTracks.size(); ++i) {
        const BoneTrack& track = animation->boneTracks[i];
        BoneNode_Z* bone = skel->GetBoneBySlot(track.boneSlot);
        if (bone == nullptr)
            continue;
        window.firer.boneSlot = track.boneSlot;
        const int32_t first = list.GetCount();
        // The cursor at i belongs to the track at i: PlayOnChannel sizes the cursors for the
        // animation it sets, so the two have to change together. A seek uses no cursor.
        if (fromKeyOne)
            BoneTrack_Seek(track, animation->pools, to, *bone, skel->GetReferenceBone(track.boneSlot), &window);
        else
            BoneTrack_Step(track, animation->pools, to, *bone, channel.cursors.bones[i], &window);
        ActOnRecords(first, false);
    }
    for (size_t i = 0; i < animation->materialTracks.size(); ++i) {
        const MaterialTrack& track = animation->materialTracks[i];
        if (track.materialSlot < 0 || static_cast<uint32_t>(track.materialSlot) >= skel->materials.GetCount())
            continue;
        if (auto* material = dynamic_cast<Material_Z*>(skel->materials[static_cast<uint32_t>(track.materialSlot)].Get()))
            MaterialTrack_Apply(to, track, animation->pools, channel.cursors.materials[i], *material);
    }
    for (size_t i = 0; i < animation->partTracks.size(); ++i)
        PartTrack_Apply(to, animation->partTracks[i], animation->pools, channel.cursors.parts[i], *skel);
    if (animation->pools.morph.keys.GetCount() != 0)
        for (size_t i = 0; i < animation->morphTracks.size(); ++i)
            MorphTrack_Apply(to, animation->morphTracks[i], animation->pools, channel.cursors.morphs[i], *skel);
}

// Handles the records from first to the end of the list. The posted number is the record's index,
// raised by kFlushedIndexOffset when flushing. A full list drops new records, so such events are
// neither acted on nor posted.
void PlayAnim_Z::ActOnRecords(int32_t first, bool flushing)
{
    const FiredEventList& list = gData.animationManager->WriteList();
    for (int32_t i = first; i < list.GetCount(); ++i)
        if (ActOnRecord(list[i], flushing))
            PostToOwner(list[i].code, static_cast<float>(flushing ? i + kFlushedIndexOffset : i));
}

// Answers whether the owner is told. A play-sound event that is held back answers false; the other
// codes, unknown ones included, answer true even when there is no bone or material to change.
bool PlayAnim_Z::ActOnRecord(const FiredEventRecord& record, bool flushing)
{
    Skel_Z* skel = GetSkeleton();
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
        // The slot found for the name in d need not exist in this skeleton, hence the bound test.
        const int32_t slot = gData.animationManager->FindOrAddPartName(static_cast<NameKey_Z>(record.d));
        if (skel && slot >= 0 && static_cast<uint32_t>(slot) < skel->materials.GetCount())
            if (auto* material = dynamic_cast<Material_Z*>(skel->materials[static_cast<uint32_t>(slot)].Get())) {
                // Three bytes of a, high to low, become colour 0 to 2 in the range 0 to 1:
                // 0xFF8000 gives about 1.0, 0.502 and 0. The top byte is ignored.
                material->colour[0] = static_cast<float>((record.a >> 16) & 0xFFu) * kColourByteScale;
                material->colour[1] = static_cast<float>((record.a >> 8) & 0xFFu) * kColourByteScale;
                material->colour[2] = static_cast<float>(record.a & 0xFFu) * kColourByteScale;
            }
        return true;
    }
    case kSkelEventPlaySound:
        // A flush posts the event but starts no sound.
        if (flushing)
            return true;
        if (sounds == nullptr || (gData.animationManager->GetMode() & AnimationManager_Z::kModeNoSounds))
            return false;
        // With the chance bit set, a draw above 0.5 drops both the sound and its post.
        if ((record.b & kSkelSoundChance) && RandomF() > kSkelSoundChanceLimit)
            return false;
        sounds->PlaySound(Handle_Z(record.a), record.b, target, nullptr);
        // The track is addressed by sound and node, so its volume is set after PlaySound.
        sounds->SetTrackVolume(Handle_Z(record.a), target, nullptr, record.c);
        return true;
    case kSkelEventStopSound:
        // A looping sound is stopped with a fade whether flushing or not, since it would not end
        // by itself. Other sounds are stopped by a normal event, but a flush lets them play out.
        if (sounds) {
            const bool looping = IsLoopingSoundOn(*sounds, Handle_Z(record.a), target);
            if (looping)
                sounds->StopSound(Handle_Z(record.a), target, nullptr, 1.0f);
            else if (!flushing)
                sounds->StopSound(Handle_Z(record.a), target, nullptr, -1.0f);
        }
        return true;
    default:
        return true;
    }
}

/*
 * Applies one time window of a channel's animation to the skeleton. Bone tracks come first and may
 * add events to the manager's write list, which are acted on right after their track; material,
 * part and morph tracks are then set for the window's end. MakeFirer fills in the words that the
 * window's events share.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Material_Z.h"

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
    // Either flag makes the bone tracks seek with the reference bone at hand instead of stepping
    // their cursors. The one-shot flag is spent by the first evaluation, even when loop marks
    // split a step into several.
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
        // Marks where this track's records begin, so ActOnRecords handles them once and leaves
        // earlier records of the shared list alone.
        const int32_t first = list.GetCount();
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
    // With an empty morph pool the tracks have no keys to read.
    if (animation->pools.morph.keys.GetCount() != 0)
        for (size_t i = 0; i < animation->morphTracks.size(); ++i)
            MorphTrack_Apply(to, animation->morphTracks[i], animation->pools, channel.cursors.morphs[i], *skel);
}

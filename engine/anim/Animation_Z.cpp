/*
 * Holds one animation's tracks and key pools, from loading to posing bones and collecting events.
 * Load takes over a decoded payload, LinkHandles resolves the events' objects, and PostLink turns
 * track names into manager slots. The slot-based lookups and ApplyPose need those slots, and they
 * read keys through ranges that index the shared pools.
 */
#include "engine/anim/Animation_Z.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

bool Animation_Z::Load(ByteReader& cursor)
{
    // Decoding goes into a local payload, so a failed read leaves the members as they were.
    Payload payload;
    if (!ReadPayload(cursor, payload)) {
        LogConsoleF(kLogChannel, 0, ">? animation %08X: bad payload at byte %zu", GetNameKey(), cursor.Position());
        return false;
    }
    duration = payload.duration;
    blendScale = payload.blendScale;
    flags = payload.flags;
    pools = std::move(payload.pools);
    boneTracks = std::move(payload.boneTracks);
    materialTracks = std::move(payload.materialTracks);
    partTracks = std::move(payload.partTracks);
    morphTracks = std::move(payload.morphTracks);
    return true;
}

void Animation_Z::LinkHandles()
{
    EventTrack_LinkHandles(pools.events);
}

void Animation_Z::PostLink()
{
    if (AnimationManager_Z* manager = gData.animationManager)
        AssignSlots(*manager);
}

// Names already in a table get their existing slot, so a second run gives the same result.
// Material tracks use the part-name table, while part tracks share the morph-name table.
void Animation_Z::AssignSlots(AnimationManager_Z& manager)
{
    for (BoneTrack& track : boneTracks)
        track.boneSlot = static_cast<int16_t>(manager.FindOrAddBoneName(track.boneName));
    for (MaterialTrack& track : materialTracks)
        track.materialSlot = static_cast<int16_t>(manager.FindOrAddPartName(track.materialName));
    for (PartTrack& track : partTracks)
        track.slot = static_cast<int16_t>(manager.FindOrAddMorphName(track.partName));
    for (MorphTrack& track : morphTracks)
        track.morphSlot = static_cast<int16_t>(manager.FindOrAddMorphName(track.morphName));
}

// Tracks and pools are emptied together, because a track left behind would index keys that are
// gone. Duration, blend scale and flags stay.
void Animation_Z::Minimize()
{
    boneTracks.clear();
    materialTracks.clear();
    partTracks.clear();
    morphTracks.clear();
    pools = AnimationPools();
}

bool Animation_Z::Mark()
{
    if (!ResourceObject_Z::Mark())
        return false;
    EventTrack_Mark(pools.events);
    return true;
}

void Animation_Z::ApplyPose(float time, const DynArray_Z<BoneNode_Z*, 8>& bonesBySlot,
                            const DynArray_Z<BoneNode_Z*, 8>& referenceBones) const
{
    // A bone the skeleton lacks is skipped, whereas a missing reference bone is passed on as null.
    for (const BoneTrack& track : boneTracks)
        if (BoneNode_Z* bone = bonesBySlot.GetAtOrNull(track.boneSlot))
            BoneTrack_Seek(track, pools, time, *bone, referenceBones.GetAtOrNull(track.boneSlot), nullptr);
}

int32_t Animation_Z::FindBoneTrack(int32_t slot) const
{
    for (size_t i = 0; i < boneTracks.size(); ++i)
        if (boneTracks[i].boneSlot == slot)
            return static_cast<int32_t>(i);
    return -1;
}

// Track order decides, not the smallest time: with markers at 0.8 in the first track and 0.2 in
// the second, a negative slot gives 0.8. Skipping negative key times keeps -1 free to mean none.
float Animation_Z::FindMarkerTime(int32_t slot) const
{
    for (const BoneTrack& track : boneTracks) {
        if (slot >= 0 && track.boneSlot != slot)
            continue;
        for (uint32_t k = 0; k < track.events.count; ++k) {
            const EventKey& key = pools.events[track.events.first + k];
            if (key.time < 0.0f)
                continue;
            for (const AnimEvent& event : key.events)
                if (event.code == kMarkerCode)
                    return key.time;
        }
    }
    return -1.0f;
}

bool Animation_Z::CollectRootEvents(float from, float to, float duration, FiredEventList& list,
                                    const FiredEventRecord& firer) const
{
    const int32_t index = FindBoneTrack(kRootSlot);
    if (index < 0)
        return false;
    const BoneTrack& track = boneTracks[static_cast<size_t>(index)];
    // The list may already hold other events, so only growth counts: from 3 records to 5 is true,
    // 3 to 3 is false. The duration passed on is the caller's argument, which hides the member of
    // the same name.
    const int32_t before = list.GetCount();
    EventTrack_CollectAt(pools.events, track.events.first, track.events.count, from, to, duration, list, firer);
    return list.GetCount() > before;
}

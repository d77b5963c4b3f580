/*
 * Mixes three animation channels into one pose per bone. The channels do not move the bones
 * themselves: EvaluateWindow keeps their poses in per-bone records, and Update blends these with
 * the held pose and an optional override before writing the result to the skeleton. Channel 0 is
 * the base of the mix, and channels 1 and 2 are laid over it by weight. The records and slotMap
 * describe one skeleton, so SetTarget rebuilds both when the target changes.
 */
#include "engine/anim/PlayBlendAnim_Z.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/SequenceAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"

namespace {

// Of the events recorded in a window, these two codes change the live bones here; the others just
// stay in the list.
constexpr int32_t kBlendEventSetTreeMark = 16;
constexpr int32_t kBlendEventClearTreeMark = 17;
constexpr uint32_t kBlendTreeMark = 0x400;
// The channel flags this player uses (the same bits as PlayAnim_Z's channels).
constexpr uint16_t kBlendStarted = 0x001;
constexpr uint16_t kBlendReset = 0x020;
constexpr uint16_t kBlendStopAtEnd = 0x040;
constexpr uint16_t kBlendFromKeyOne = 0x080;
constexpr uint16_t kBlendFromKeyOneOnce = 0x100;

void SetBlendTreeMark(BoneNode_Z& bone, bool set)
{
    bone.flags = set ? bone.flags | kBlendTreeMark : bone.flags & ~kBlendTreeMark;
    for (BoneNode_Z* child = bone.firstChild; child; child = child->nextSibling)
        SetBlendTreeMark(*child, set);
}

void CopyBoneToPose(const BoneNode_Z& bone, PlayBlendAnim_Z::BlendPose& pose)
{
    pose.rotation = bone.localRotation;
    pose.scale = bone.localScale;
    pose.flags = bone.flags;
    pose.position = bone.localPosition;
}

} // namespace

PlayBlendAnim_Z::PlayBlendAnim_Z()
{
    for (int32_t c = 0; c < kChannelCount; ++c) {
        // The number selects the channel's block in the bone records and names it to the sequence,
        // so it has to equal the array index.
        channels[static_cast<size_t>(c)].number = c;
        channels[static_cast<size_t>(c)].flags = c == 0 ? kBlendReset : static_cast<uint16_t>(kBlendReset | kBlendFromKeyOne);
    }
}

bool PlayBlendAnim_Z::Mark()
{
    if (!BasePlayAnim_Z::Mark())
        return false;
    for (const BlendChannel& channel : channels)
        if (BaseObject_Z* object = channel.animation.Get())
            object->Mark();
    return true;
}

void PlayBlendAnim_Z::ResetOverride(BlendPose& pose)
{
    pose = BlendPose();
    // A zero weight makes the override's share in Blend zero, whatever pose it holds.
    pose.weight = 0.0f;
}

void PlayBlendAnim_Z::Reinit()
{
    BasePlayAnim_Z::Reinit();
    stepped = 0;
    for (int32_t c = 0; c < kChannelCount; ++c) {
        BlendChannel& channel = channels[static_cast<size_t>(c)];
        channel.animation = Handle_Z();
        channel.time = 0.0f;
        channel.speed = 1.0f;
        channel.blendTime = 0.1f;
        channel.transitionTime = 0.0f;
        channel.transitionRate = 1.0f;
        channel.number = c;
        channel.flags = c == 0 ? kBlendReset : static_cast<uint16_t>(kBlendReset | kBlendFromKeyOne);
        channel.weight = c == 0 ? 1.0f : 0.0f;
    }
    // Just the override is dropped; the channels' blocks keep their poses until PlayOnChannel
    // copies the bones into them again.
    for (BlendBoneRecord& record : records)
        ResetOverride(record.blocks[kOverrideBlock]);
    holdWeight = 0.0f;
}

Animation_Z* PlayBlendAnim_Z::AnimationOf(const BlendChannel& channel) const
{
    return dynamic_cast<Animation_Z*>(channel.animation.Get());
}

bool PlayBlendAnim_Z::SetTarget(Handle_Z node)
{
    const bool changed = BasePlayAnim_Z::SetTarget(node);
    if (changed)
        RebuildRecords();
    return changed;
}

// Gives each slot that has a bone a record, and slotMap the record's index or -1. With bones in
// slots 0 and 2 of three, slotMap becomes 0, -1, 1 and there are two records. Without a skeleton
// both end up empty.
void PlayBlendAnim_Z::RebuildRecords()
{
    const Skel_Z* skel = GetSkeleton();
    const uint32_t count = skel ? skel->GetSlotCount() : 0;
    slotMap.assign(count, -1);
    records.clear();
    for (uint32_t i = 0; i < count; ++i) {
        if (skel->GetBoneBySlot(static_cast<int32_t>(i)) == nullptr)
            continue;
        slotMap[i] = static_cast<int32_t>(records.size());
        BlendBoneRecord record;
        record.slot = static_cast<int32_t>(i);
        ResetOverride(record.blocks[kOverrideBlock]);
        records.push_back(record);
    }
}

void PlayBlendAnim_Z::PlayOnChannel(const PlayRequest& request, int32_t index)
{
    if (!IsChannel(index))
        return;
    BlendChannel& channel = channels[static_cast<size_t>(index)];
    accumulatedTime = 0.0f;
    if (!request.keepState && !(channel.flags & (kBlendStarted | kBlendReset)))
        FlushAnimation(AnimationOf(channel), channel.time);
    channel.flags &= ~kBlendReset;
    const Animation_Z* animation = dynamic_cast<Animation_Z*>(request.animation.Get());
    // Written as a negated less-than, the test also turns away a NaN start time. A refused start
    // leaves the channel idle, and an idle channel 1 or 2 has no share in Blend.
    if (animation == nullptr || animation->duration == 0.0f || !(request.startTime < animation->duration)) {
        channel.animation = Handle_Z();
        return;
    }
    channel.animation = request.animation;
    channel.time = request.startTime;
    channel.transitionTime = 0.0f;
    channel.speed = request.speed;
    channel.transitionRate = request.transitionRate;
    channel.weight = request.weight;
    channel.cursors.Resize(*animation);
    // Tracks the new animation lacks keep the pose the bone had at the start.
    if (const Skel_Z* skel = GetSkeleton())
        for (BlendBoneRecord& record : records)
            if (const BoneNode_Z* bone = skel->GetBoneBySlot(record.slot))
                CopyBoneToPose(*bone, record.blocks[static_cast<size_t>(index)]);
}

void PlayBlendAnim_Z::Update(float dt)
{
    float step = 0.0f;
    if (!GatherTime(dt, step))
        return;
    Skel_Z* skel = GetSkeleton();
    if (skel == nullptr)
        return;
    stepped = 0;
    for (BlendChannel& channel : channels) {
        if (AnimationOf(channel) == nullptr)
            continue;
        StepChannel(channel, step);
        stepped = 1;
    }
    // When no channel has an animation the bones stay as they are, and an override already set
    // waits for a later Update.
    if (!stepped)
        return;
    // The held pose has to be taken before the next loop writes the bones: it is the pose they had
    // when this blend began, and holdWeight mixes it back in.
    for (BlendBoneRecord& record : records)
        if (const BoneNode_Z* bone = skel->GetBoneBySlot(record.slot))
            CopyBoneToPose(*bone, record.blocks[kHoldBlock]);
    for (BlendBoneRecord& record : records) {
        Blend(record);
        if (BoneNode_Z* bone = skel->GetBoneBySlot(record.slot)) {
            const BlendPose& result = record.blocks[kResultBlock];
            bone->localRotation = result.rotation;
            bone->localScale = result.scale;
            bone->localPosition = result.position;
        }
        // An override lasts for one blend, so a caller who wants to keep it must set it again
        // before the next.
        ResetOverride(record.blocks[kOverrideBlock]);
    }
    skel->UpdateBonesBelowRoot();
}

void PlayBlendAnim_Z::StepChannel(BlendChannel& channel, float step)
{
    const Animation_Z* animation = AnimationOf(channel);
    channel.flags &= ~kBlendStarted;
    // The old time is kept because the window's events lie between it and the advanced time.
    const float from = channel.time;
    channel.time += channel.speed * step;
    const float duration = animation->duration;
    if (duration == 0.0f)
        return;
    if (channel.time > duration && (animation->flags & Animation_Z::kFlagLoops) && !(channel.flags & kBlendStopAtEnd)) {
        // A negative duration never wraps (and never loops for ever).
        while (duration > 0.0f && channel.time > duration)
            channel.time -= duration;
        channel.cursors.Reset();
        if (SequenceAnim_Z* sequence = GetSequence()) {
            sequence->NotifyDone(channel.number);
            EvaluateWindow(channel, from, channel.time, duration);
        } else {
            channel.time = duration;
            EvaluateWindow(channel, from, duration, duration);
            PlayByKey(Handle_Z(), channel.number, false, 0.0f);
        }
        return;
    }
    EvaluateWindow(channel, from, channel.time, duration);
}

void PlayBlendAnim_Z::EvaluateWindow(BlendChannel& channel, float from, float to, float duration)
{
    const Animation_Z* animation = AnimationOf(channel);
    Skel_Z* skel = GetSkeleton();
    AnimationManager_Z* manager = gData.animationManager;
    if (animation == nullptr || skel == nullptr || manager == nullptr)
        return;
    channel.flags &= ~kBlendFromKeyOneOnce;
    FiredEventList& list = manager->WriteList();
    BoneEventWindow window{from, to, duration, &list, MakeFirer()};
    for (size_t i = 0; i < animation->boneTracks.size(); ++i) {
        const BoneTrack& track = animation->boneTracks[i];
        const int32_t slot = track.boneSlot;
        // Slots outside the map or without a record are skipped. This test keeps the index into
        // records valid, as long as both tables are rebuilt together.
        if (slot < 0 || static_cast<size_t>(slot) >= slotMap.size() || slotMap[static_cast<size_t>(slot)] < 0)
            continue;
        BlendPose& pose = records[static_cast<size_t>(slotMap[static_cast<size_t>(slot)])].blocks[static_cast<size_t>(channel.number)];
        // The track functions write to a bone, so a scratch bone carries the layer's pose in and
        // out while the live bone waits for Update. Flag changes made on the scratch bone are not
        // copied back.
        BoneNode_Z scratch;
        scratch.localRotation = pose.rotation;
        scratch.localScale = pose.scale;
        scratch.flags = pose.flags;
        scratch.localPosition = pose.position;
        const int32_t first = list.GetCount();
        window.firer.boneSlot = slot;
        // A muted channel passes no window: its pose still advances, but no events are recorded
        // and the loop below finds none.
        BoneTrack_StepAny(track, animation->pools, to, scratch, channel.cursors.bones[i],
                          channel.muteEvents ? nullptr : &window);
        pose.rotation = scratch.localRotation;
        pose.scale = scratch.localScale;
        pose.position = scratch.localPosition;
        // Tree marks reach the live bone and its descendants at once, whatever the channel's
        // weight.
        BoneNode_Z* bone = skel->GetBoneBySlot(slot);
        for (int32_t r = first; r < list.GetCount() && bone; ++r)
            if (list[r].code == kBlendEventSetTreeMark || list[r].code == kBlendEventClearTreeMark)
                SetBlendTreeMark(*bone, list[r].code == kBlendEventSetTreeMark);
    }
}

// Lays blocks 1 to 4 over block 0 one after another, each replacing a share t of the result so
// far. The order matters: a base of 0, then 10 with a share of 0.5, then 20 with 0.25, gives 5 and
// then 8.75. A share of 1 hides the layers before it.
void PlayBlendAnim_Z::Blend(BlendBoneRecord& record) const
{
    const auto factorOf = [&](int32_t c) {
        const BlendChannel& channel = channels[static_cast<size_t>(c)];
        return AnimationOf(channel) ? channel.weight : 0.0f;
    };
    // The factors go with blocks 1 to 4 in this order. The last one is 1, so that layer's own
    // weight alone sets its share, and block 0 is the base whether or not channel 0 is playing.
    const float factors[4] = {factorOf(1), factorOf(2), holdWeight, 1.0f};
    Quat q = record.blocks[0].rotation;
    Vec3f scale = record.blocks[0].scale;
    Vec3f position = record.blocks[0].position;
    for (int32_t k = 1; k <= 4; ++k) {
        const BlendPose& layer = record.blocks[static_cast<size_t>(k)];
        const float t = factors[k - 1] * layer.weight;
        q = Quat::Slerp(q, layer.rotation, t);
        scale = scale * (1.0f - t) + layer.scale * t;
        position = position * (1.0f - t) + layer.position * t;
    }
    BlendPose& result = record.blocks[kResultBlock];
    result.rotation = q;
    result.scale = scale;
    result.position = position;
}

float PlayBlendAnim_Z::GetChannelTime(int32_t index) const
{
    return IsChannel(index) ? channels[static_cast<size_t>(index)].time : 0.0f;
}

void PlayBlendAnim_Z::SetChannelSpeed(float speed, int32_t index)
{
    if (IsChannel(index))
        channels[static_cast<size_t>(index)].speed = speed;
}

float PlayBlendAnim_Z::GetChannelSpeed(int32_t index) const
{
    return IsChannel(index) ? channels[static_cast<size_t>(index)].speed : 0.0f;
}

float PlayBlendAnim_Z::GetLayerWeight(int32_t index) const
{
    return IsChannel(index) ? channels[static_cast<size_t>(index)].weight : 0.0f;
}

// Channel 0 is refused: as the base it enters in full, and Blend does not read its weight.
void PlayBlendAnim_Z::SetLayerWeight(float weight, int32_t index)
{
    if (index == 1 || index == 2)
        channels[static_cast<size_t>(index)].weight = weight;
}

// Any nonzero value mutes, starting with the next window evaluated.
void PlayBlendAnim_Z::MuteLayerEvents(uint8_t mute, int32_t index)
{
    if (IsChannel(index))
        channels[static_cast<size_t>(index)].muteEvents = mute;
}

// Sets the pose that the next blend lays on top: weight 1 replaces the mix, 0 leaves it as it is.
// A second call for the same slot before then overwrites the first. The answer is false when the
// slot has no record.
bool PlayBlendAnim_Z::SetBoneOverride(int32_t slot, const Quat& rotation, const Vec3f& scale, const Vec3f& position,
                                      float weight)
{
    for (BlendBoneRecord& record : records) {
        if (record.slot != slot)
            continue;
        BlendPose& pose = record.blocks[kOverrideBlock];
        pose.rotation = rotation;
        pose.scale = scale;
        pose.position = position;
        pose.weight = weight;
        return true;
    }
    return false;
}

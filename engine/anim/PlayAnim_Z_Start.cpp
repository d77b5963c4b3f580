/*
 * Starts and queries the channels and sets the player's target. PlayOnChannel flushes what it
 * interrupts, settles the flags, then either builds a two-key transition out of the skeleton's
 * current pose or applies the new pose at once; the animation's handle and clock are set last.
 * Later steps play the transition through ApplyTransition. The channel setters change only channel
 * fields and leave the skeleton to the next step.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/Animation_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/DynamicAnim2_Z.h"
#include "engine/anim/PlayAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"

namespace {

constexpr uint16_t kStartCleared = PlayAnim_Z::kLoopActive | PlayAnim_Z::kCountArmed | PlayAnim_Z::kIgnoreLoopMarks;
constexpr uint16_t kNoBlendCleared = PlayAnim_Z::kTransition | kStartCleared;

FixedVectorKey TransitionKey(float time, const Vec3f& value, const Vec3f& inTangent, const Vec3f& outTangent)
{
    FixedVectorKey key{time, {}, {}, {}, 0};
    const float values[3][3] = {{value.x, value.y, value.z},
                                {inTangent.x, inTangent.y, inTangent.z},
                                {outTangent.x, outTangent.y, outTangent.z}};
    for (int i = 0; i < 3; ++i) {
        key.value[i] = KeyTrack_ToFixed(values[0][i]);
        key.inTangent[i] = KeyTrack_ToFixed(values[1][i]);
        key.outTangent[i] = KeyTrack_ToFixed(values[2][i]);
    }
    return key;
}

/// Two Hermite keys from current to target: the tangents carry the whole change.
void AddTransitionKeys(KeyTrack<FixedVectorKey>& pool, float length, const Vec3f& current, const Vec3f& target)
{
    const Vec3f delta = target - current;
    // A current value of 2 and a target of 5 give a delta of 3: this key leaves with tangent 3,
    // the next one arrives with -3, and the outer tangents stay zero.
    pool.keys.Add(TransitionKey(0.0f, current, Vec3f(), delta));
    pool.keys.Add(TransitionKey(length, target, Vec3f() - delta, Vec3f()));
}

PackedRotationKey TransitionRotation(float time, const Quat& rotation)
{
    PackedRotationKey key{time, {}};
    RotationKey_Pack(rotation, key.q);
    return key;
}

} // namespace

bool PlayAnim_Z::SetTarget(Handle_Z node)
{
    if (!BasePlayAnim_Z::SetTarget(node))
        return false;
    Skel_Z* skel = GetSkeleton();
    ClassManager_Z* classes = gData.classManager;
    // The dynamics are made for the first target with dynamic bones and then kept; a later target
    // reuses them and has its parameters read anew.
    if (Dynamics() == nullptr && classes && DynamicAnim2_Z::HasDynamicBones(*skel))
        dynamics = classes->NewObjectAutoName("DynamicAnim2_Z");
    if (DynamicAnim2_Z* secondary = Dynamics()) {
        secondary->ReadParams(skel);
        secondary->SetNode(dynamic_cast<Node_Z*>(node.Get()));
    }
    return true;
}

void PlayAnim_Z::PlayOnChannel(const PlayRequest& request, int32_t index)
{
    if (!IsChannel(index))
        return;
    PlayChannel& channel = channels[static_cast<size_t>(index)];
    accumulatedTime = 0.0f;
    // The flush needs the old animation and time, so it has to run before either is replaced. It
    // is skipped for a channel that was reset or has not been stepped since its start.
    if (!request.keepState && !(channel.flags & (kStarted | kReset)))
        FlushAnimation(AnimationOf(channel), channel.time);
    // A start on another channel makes channel 0 seek its bone tracks afresh in its next
    // evaluation, once.
    if (index != 0)
        channels[0].flags |= kFromKeyOneOnce;
    channel.flags |= kStarted;
    channel.flags = static_cast<uint16_t>((channel.flags & ~(kLoopActive | kCountArmed | kIgnoreLoopMarks)) |
                                          (request.blendedStart ? kTransition : 0));
    const auto* animation = dynamic_cast<Animation_Z*>(request.animation.Get());
    if (animation == nullptr) {
        channel.animation = Handle_Z();
        return;
    }
    if (animation->flags & Animation_Z::kFlagNoBlendStart)
        channel.flags &= ~kNoBlendCleared;
    channel.flags = request.stopAtEnd ? channel.flags | kStopAtEnd : channel.flags & ~kStopAtEnd;
    // The first start after a reset goes straight to its pose instead of blending.
    if (channel.flags & kReset)
        channel.flags &= ~kTransition;
    channel.flags &= ~kReset;
    const float duration = animation->duration;
    const float blend = animation->blendScale * request.blendFactor;
    if (channel.flags & kTransition) {
        channel.transitionLength = blend;
        // The pose to reach is the one the clock will show when the transition ends, as
        // StepChannel adds the transition's time to the start. A start at 0.9 with a blend of 0.2
        // in a 1.0 long animation aims at 0.1.
        float targetTime = request.startTime + blend;
        if (targetTime > duration)
            targetTime -= duration;
        BuildTransition(channel, *animation, targetTime);
    } else if (Skel_Z* skel = GetSkeleton()) {
        ApplyAnimationPose(*animation, request.startTime);
        skel->UpdateBonesBelowRoot();
    }
    // An unblended start has already applied its pose by now, so an animation of zero duration, or
    // a start at its end, still poses the skeleton but leaves the channel idle.
    if (duration > 0.0f && request.startTime < duration) {
        channel.animation = request.animation;
        channel.time = request.startTime;
        channel.transitionTime = 0.0f;
        channel.speed = request.speed;
        channel.transitionRate = request.transitionRate;
        channel.cursors.Resize(*animation);
    } else {
        channel.animation = Handle_Z();
    }
}

// Fills the channel's own pools with a small clip leading from the present pose to the animation's
// pose at targetTime. Bones the skeleton lacks get no track, and the previous transition is
// discarded first.
void PlayAnim_Z::BuildTransition(PlayChannel& channel, const Animation_Z& animation, float targetTime)
{
    channel.transitionTracks.clear();
    channel.transitionPools = AnimationPools();
    AnimationPools& pools = channel.transitionPools;
    pools.position.flags = 1;
    pools.scale.flags = 1;
    Skel_Z* skel = GetSkeleton();
    if (skel == nullptr)
        return;
    const float length = channel.transitionLength;
    for (const BoneTrack& source : animation.boneTracks) {
        const BoneNode_Z* bone = skel->GetBoneBySlot(source.boneSlot);
        if (bone == nullptr)
            continue;
        BoneTrack track;
        track.boneSlot = source.boneSlot;
        // Each bone found adds two keys to each pool, so the third bone's ranges start at key 4 in
        // all three.
        track.position = {static_cast<uint16_t>(pools.position.keys.GetCount()), 2};
        track.rotation = {static_cast<uint16_t>(pools.rotation.GetCount()), 2};
        track.scale = {static_cast<uint16_t>(pools.scale.keys.GetCount()), 2};
        // Sampling goes into a copy, because the live bone still has to supply the first key's
        // values.
        BoneNode_Z goal = *bone;
        BoneTrack_Sample(source, animation.pools, targetTime, goal, skel->GetReferenceBone(source.boneSlot));
        pools.rotation.Add(TransitionRotation(0.0f, bone->localRotation));
        pools.rotation.Add(TransitionRotation(length, goal.localRotation));
        AddTransitionKeys(pools.position, length, bone->localPosition, goal.localPosition);
        AddTransitionKeys(pools.scale, length, bone->localScale, goal.localScale);
        channel.transitionTracks.push_back(track);
    }
}

void PlayAnim_Z::ApplyTransition(const PlayChannel& channel, float time)
{
    Skel_Z* skel = GetSkeleton();
    if (skel == nullptr)
        return;
    // No reference bone is passed: BuildTransition gives each track keys for position, rotation
    // and scale, so no default is needed.
    for (const BoneTrack& track : channel.transitionTracks)
        if (BoneNode_Z* bone = skel->GetBoneBySlot(track.boneSlot))
            BoneTrack_Sample(track, channel.transitionPools, time, *bone, nullptr);
}

// The skeleton is not tested here; PlayOnChannel calls this only after finding one.
void PlayAnim_Z::ApplyAnimationPose(const Animation_Z& animation, float time)
{
    Skel_Z* skel = GetSkeleton();
    for (const BoneTrack& track : animation.boneTracks)
        if (BoneNode_Z* bone = skel->GetBoneBySlot(track.boneSlot))
            BoneTrack_Seek(track, animation.pools, time, *bone, skel->GetReferenceBone(track.boneSlot), nullptr);
}

// Moves the three channels to the same time and answers whether one of them was inside a loop
// section. Loop marks are then ignored until the next PlayOnChannel on that channel, so they
// cannot pull the time back.
bool PlayAnim_Z::SetAllChannels(float time)
{
    bool hadLoop = false;
    for (PlayChannel& channel : channels) {
        hadLoop = hadLoop || (channel.flags & kLoopActive);
        channel.time = time;
        channel.cursors.Reset();
        channel.flags = static_cast<uint16_t>((channel.flags & ~(kLoopActive | kCountArmed)) | kIgnoreLoopMarks);
    }
    return hadLoop;
}

bool PlayAnim_Z::IsPlaying(Handle_Z animation) const
{
    for (const PlayChannel& channel : channels)
        if (channel.animation == animation)
            return true;
    return false;
}

float PlayAnim_Z::GetChannelTime(int32_t index) const
{
    if (!IsChannel(index))
        return 0.0f;
    const PlayChannel& channel = channels[static_cast<size_t>(index)];
    // The animation's clock stands still during a transition, so the transition's own time,
    // counted from 0, is given instead.
    return (channel.flags & kTransition) ? channel.transitionTime : channel.time;
}

void PlayAnim_Z::SetChannelSpeed(float speed, int32_t index)
{
    if (IsChannel(index))
        channels[static_cast<size_t>(index)].speed = speed;
}

float PlayAnim_Z::GetChannelSpeed(int32_t index) const
{
    return IsChannel(index) ? channels[static_cast<size_t>(index)].speed : 0.0f;
}

// Nothing stops at once: at the animation's end StepChannel finishes the channel instead of
// wrapping it. The next animation started sets the flag anew from its request.
void PlayAnim_Z::StopChannel(int32_t index)
{
    if (IsChannel(index))
        channels[static_cast<size_t>(index)].flags |= kStopAtEnd;
}

// PlayOnChannel works out its blend from the request and the animation, not from this value.
void PlayAnim_Z::SetChannelBlendTime(float time, int32_t index)
{
    if (IsChannel(index))
        channels[static_cast<size_t>(index)].blendTime = time;
}

/*
 * Moves the three channels through time and cuts each step into windows to evaluate. Update
 * gathers time and steps the channels in index order; StepChannel advances a transition or the
 * clock, deals with the animation's end and passes the window to PlayWindow. There RunLoopMarks
 * goes first, as it may change both the window's start and channel.time, and EvaluateWindow takes
 * what is left. The channel flags carry state between steps and PlayOnChannel.
 */
#include "engine/anim/PlayAnim_Z.h"

#include "engine/anim/Animation_Z.h"
#include "engine/anim/SequenceAnim_Z.h"
#include "engine/anim/Skel_Z.h"

namespace {

// A loop section shorter than a step could send the marks back for ever: a step stops
// rescanning after this many passes and evaluates what is left.
constexpr int32_t kMostLoopMarkScans = 256;

} // namespace

PlayAnim_Z::PlayAnim_Z()
{
    for (PlayChannel& channel : channels)
        channel.flags = kReset;
}

bool PlayAnim_Z::Mark()
{
    if (!BasePlayAnim_Z::Mark())
        return false;
    for (const PlayChannel& channel : channels)
        if (BaseObject_Z* object = channel.animation.Get())
            object->Mark();
    return true;
}

void PlayAnim_Z::Reinit()
{
    BasePlayAnim_Z::Reinit();
    for (size_t i = 0; i < channels.size(); ++i) {
        PlayChannel& channel = channels[i];
        channel.animation = Handle_Z();
        channel.time = 0.0f;
        channel.speed = 1.0f;
        channel.blendTime = PlayRequest::kDefaultBlendFactor;
        channel.transitionTime = 0.0f;
        channel.transitionRate = 1.0f;
        // Assigning the whole word also drops kLoopActive, kCountArmed and kTransition, so the old
        // loopStart, loopCount and transitionLength can stay: they are read only under those
        // flags.
        channel.flags = i == 0 ? kReset : static_cast<uint16_t>(kReset | kFromKeyOne);
    }
}

Animation_Z* PlayAnim_Z::AnimationOf(const PlayChannel& channel) const
{
    return dynamic_cast<Animation_Z*>(channel.animation.Get());
}

void PlayAnim_Z::Update(float dt)
{
    float step = 0.0f;
    if (!GatherTime(dt, step))
        return;
    Skel_Z* skel = GetSkeleton();
    if (skel == nullptr)
        return;
    bool stepped = false;
    for (int32_t c = 0; c < kChannelCount; ++c) {
        if (AnimationOf(channels[static_cast<size_t>(c)]) == nullptr)
            continue;
        StepChannel(c, step);
        stepped = true;
    }
    if (stepped)
        skel->UpdateBonesBelowRoot();
}

void PlayAnim_Z::StepChannel(int32_t index, float step)
{
    PlayChannel& channel = channels[static_cast<size_t>(index)];
    const Animation_Z* animation = AnimationOf(channel);
    // From the first step on the channel counts as running: PlayOnChannel flushes an old animation
    // only when kStarted and kReset are both clear.
    channel.flags &= ~kStarted;
    float from = channel.time;
    if (channel.flags & kTransition) {
        const float unclamped = channel.transitionTime + step * channel.transitionRate;
        float s = unclamped;
        if (s > channel.transitionLength) {
            s = channel.transitionLength;
            channel.flags &= ~kTransition;
        }
        ApplyTransition(channel, s);
        if (channel.flags & kTransition) {
            channel.transitionTime = s;
            return;
        }
        // The whole transition counts as played time, overshoot included: with start 0, length 0.1
        // and 0.13 reached, the pose is clamped to 0.1 but the clock goes to 0.13, and that window
        // is evaluated in this same step.
        channel.time += unclamped;
    } else {
        channel.time += step * channel.speed;
    }
    const float duration = animation->duration;
    if (duration <= 0.0f)
        return;
    if (channel.time > duration && !(channel.flags & kLoopActive)) {
        if (!(animation->flags & Animation_Z::kFlagLoops) || (channel.flags & kStopAtEnd)) {
            channel.time = duration;
            // The last window is evaluated before PlayNext or PlayByKey can replace the animation
            // it reads. As it ends exactly at duration it is closed, so events on the final key
            // fire too.
            PlayWindow(index, from, duration);
            if (SequenceAnim_Z* sequence = GetSequence()) {
                sequence->NotifyDone(index);
                if (sequence->PlayNext(index))
                    return;
            }
            PlayByKey(Handle_Z(), index, false, 0.0f);
            return;
        }
        while (channel.time > duration)
            channel.time -= duration;
        channel.cursors.Reset();
        if (SequenceAnim_Z* sequence = GetSequence())
            sequence->NotifyDone(index);
    }
    PlayWindow(index, from, duration);
}

void PlayAnim_Z::PlayWindow(int32_t index, float from, float duration)
{
    PlayChannel& channel = channels[static_cast<size_t>(index)];
    if (!(channel.flags & kIgnoreLoopMarks))
        RunLoopMarks(index, from, duration);
    EvaluateWindow(index, from, channel.time, duration);
}

// Collects the window's root events into the player's own list, so nothing found here is posted. A
// mark that changes the window or the loop state ends the pass and the events are collected again;
// the start mark, met again then, is ignored because kLoopActive is set.
void PlayAnim_Z::RunLoopMarks(int32_t index, float& from, float duration)
{
    PlayChannel& channel = channels[static_cast<size_t>(index)];
    const Animation_Z* animation = AnimationOf(channel);
    for (int32_t scan = 0; scan < kMostLoopMarkScans; ++scan) {
        loopMarks.Clear();
        if (!animation->CollectRootEvents(from, channel.time, duration, loopMarks, FiredEventRecord()))
            return;
        bool rescan = false;
        for (int32_t i = 0; i < loopMarks.GetCount() && !rescan; ++i) {
            const FiredEventRecord& mark = loopMarks[i];
            if (mark.code == kLoopMarkCode && !(channel.flags & kLoopActive)) {
                channel.loopStart = mark.time;
                channel.flags |= kLoopActive;
                if (from > mark.time)
                    from = 0.0f;
                rescan = true;
            } else if (mark.code == kLoopEndCode && (channel.flags & kLoopActive)) {
                // The first arrival stores the count and jumps back, later ones count down. A
                // count of 3 gives three jumps, so the section plays four times; a count of 0
                // wraps through 65535 and gives 65536 jumps.
                if (!(channel.flags & kCountArmed)) {
                    channel.loopCount = static_cast<int16_t>(mark.a & 0xFFFFu);
                    channel.flags |= kCountArmed;
                } else {
                    const auto before = static_cast<uint16_t>(channel.loopCount);
                    channel.loopCount = static_cast<int16_t>(static_cast<uint16_t>(before - 1u));
                    if (before == 1) {
                        channel.flags &= ~(kLoopActive | kCountArmed);
                        EvaluateWindow(index, from, mark.time, duration);
                        from = mark.time;
                        continue;
                    }
                }
                // With a section from 1.0 to 2.0 and the time at 2.3, the part up to 2.0 is
                // evaluated, then 0.3 is carried over and the window becomes 1.0 to 1.3.
                const float overshoot = channel.time > mark.time ? channel.time - mark.time : duration - mark.time;
                EvaluateWindow(index, from, mark.time, duration);
                channel.time = channel.loopStart + overshoot;
                channel.cursors.Reset();
                from = channel.loopStart;
                rescan = true;
            }
        }
        if (!rescan)
            return;
    }
}

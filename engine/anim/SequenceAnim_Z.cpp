/*
 * Feeds an animation player from a fixed array of play requests walked by two indices, current and
 * queued. Agent requests are converted, then enter through PlayNow, Enqueue or ReplaceQueued.
 * PlayNext hands the entry at current to the player and steps past it, so NotifyDone finds the
 * request just finished at current - 1. The indices keep 0 <= current <= queued <= kQueueSize, and
 * the methods reach them through the virtual QueueOf so that a derived class can keep several
 * queues.
 */
#include "engine/anim/SequenceAnim_Z.h"

#include "engine/anim/AnimRequest.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/physics/ObjectMove_Z.h"

bool SequenceAnim_Z::Mark()
{
    if (!BaseObject_Z::Mark())
        return false;
    if (BaseObject_Z* object = player.Get())
        object->Mark();
    return true;
}

PlayRequest SequenceAnim_Z::StopRequest()
{
    PlayRequest request;
    request.blendedStart = 1;
    return request;
}

SequenceAnim_Z::Queue& SequenceAnim_Z::QueueOf(int32_t)
{
    return queue;
}

void SequenceAnim_Z::ResetQueue(Queue& target, int32_t channel, bool stop)
{
    // Old requests stay in the array, but nothing reads them once both indices are 0. The stop
    // goes straight to the player, past the queue, so NotifyDone has no message to post for it.
    target.current = 0;
    target.queued = 0;
    if (stop)
        PlayOnChannel(StopRequest(), channel);
}

void SequenceAnim_Z::Reset(int32_t channel, bool stop)
{
    ResetQueue(queue, channel < 0 ? 0 : channel, stop);
}

bool SequenceAnim_Z::PlayNext(int32_t channel)
{
    Queue& target = QueueOf(channel);
    if (target.current >= target.queued)
        return false;
    PlayOnChannel(target.requests[target.current], channel);
    ++target.current;
    return true;
}

void SequenceAnim_Z::NotifyDone(int32_t channel)
{
    Queue& target = QueueOf(channel);
    if (target.current <= 0)
        return;
    PlayRequest& last = target.requests[target.current - 1];
    if (last.messageKey == 0)
        return;
    MoverAgentLink* agents = ObjectMove_Z::agentLink;
    if (agents && owner && agents->IsAgent(owner))
        agents->Post(owner, last.messageKey, GetHandle(), last.messageValue);
    // Cleared even when no agent took the message, so a second call for the same request posts
    // nothing.
    last.messageKey = 0;
}

void SequenceAnim_Z::PlayNow(const PlayRequest& request, int32_t channel)
{
    // Zeroes current without a NotifyDone, so the message of an interrupted request is not posted.
    Reset(channel, false);
    Enqueue(request, channel);
    PlayNext(channel);
}

void SequenceAnim_Z::ReplaceQueued(const PlayRequest& request, int32_t channel)
{
    Queue& target = QueueOf(channel);
    // Example: current 2 and queued 5 become 2 and 2, then 2 and 3 with the new request in slot 2.
    // With all eight started the request is dropped, since Enqueue would write over slot 7, whose
    // message may still be due.
    target.queued = target.current;
    if (target.current < kQueueSize)
        Enqueue(request, channel);
}

void SequenceAnim_Z::Enqueue(const PlayRequest& request, int32_t channel)
{
    Queue& target = QueueOf(channel);
    if (target.queued < kQueueSize)
        target.requests[target.queued++] = request;
    else
        target.requests[kQueueSize - 1] = request;
}

void SequenceAnim_Z::SetPlayer(Handle_Z newPlayer)
{
    player = newPlayer;
    if (auto* target = dynamic_cast<BasePlayAnim_Z*>(player.Get()))
        target->SetSecondTarget(GetHandle());
}

void SequenceAnim_Z::PlayOnChannel(const PlayRequest& request, int32_t channel)
{
    if (auto* target = dynamic_cast<BasePlayAnim_Z*>(player.Get()))
        target->PlayOnChannel(request, channel);
}

PlayRequest SequenceAnim_Z::PlayRequestOf(const AnimRequest& request) const
{
    PlayRequest out;
    out.animation = request.animation;
    out.messageKey = request.event;
    out.messageValue = request.time;
    out.blendFactor = request.blend;
    out.blendedStart = request.blend > 0.0f ? 1 : 0;
    out.startTime = request.start;
    out.speed = request.factorA;
    out.transitionRate = request.factorB;
    out.stopAtEnd = request.loop ? 0 : 1;
    return out;
}

int32_t SequenceAnim_Z::ChannelOf(const AnimRequest& request) const
{
    // The channel count is virtual: with three channels 2 stays 2, while 3 and -1 become 0, so a
    // request's -1 is not taken for kAllChannels.
    return request.channel >= 0 && request.channel < GetChannelCount() ? request.channel : 0;
}

void SequenceAnim_Z::StartRequest(const AnimRequest& request, int32_t)
{
    PlayNow(PlayRequestOf(request), ChannelOf(request));
}

void SequenceAnim_Z::QueueRequest(const AnimRequest& request)
{
    Enqueue(PlayRequestOf(request), ChannelOf(request));
}

void SequenceAnim_Z::QueueRequestAt(const AnimRequest& request)
{
    ReplaceQueued(PlayRequestOf(request), ChannelOf(request));
}

void SequenceAnim_Z::StopAll()
{
    Reset(kAllChannels, true);
}

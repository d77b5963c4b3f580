/*
 * Gives each player channel its own queue by overriding QueueOf, and keeps the queue logic of the
 * base class. Each public override checks the channel before it calls the base method, which then
 * comes back through the virtual QueueOf.
 */
#include "engine/anim/SequenceMixAnim_Z.h"

SequenceAnim_Z::Queue& SequenceMixAnim_Z::QueueOf(int32_t channel)
{
    // Does no range check of its own: callers must have passed IsChannel first, as -1 would index
    // far outside the array.
    return channels[static_cast<size_t>(channel)];
}

void SequenceMixAnim_Z::Reset(int32_t channel, bool stop)
{
    // Tested before IsChannel, which refuses -1 and would turn a reset of all channels into
    // nothing.
    if (channel == kAllChannels) {
        for (int32_t c = 0; c < kChannelCount; ++c)
            ResetQueue(channels[static_cast<size_t>(c)], c, stop);
        return;
    }
    if (IsChannel(channel))
        ResetQueue(QueueOf(channel), channel, stop);
}

bool SequenceMixAnim_Z::PlayNext(int32_t channel)
{
    return IsChannel(channel) && SequenceAnim_Z::PlayNext(channel);
}

void SequenceMixAnim_Z::NotifyDone(int32_t channel)
{
    if (IsChannel(channel))
        SequenceAnim_Z::NotifyDone(channel);
}

void SequenceMixAnim_Z::PlayNow(const PlayRequest& request, int32_t channel)
{
    if (IsChannel(channel))
        SequenceAnim_Z::PlayNow(request, channel);
}

void SequenceMixAnim_Z::ReplaceQueued(const PlayRequest& request, int32_t channel)
{
    if (IsChannel(channel))
        SequenceAnim_Z::ReplaceQueued(request, channel);
}

void SequenceMixAnim_Z::Enqueue(const PlayRequest& request, int32_t channel)
{
    if (IsChannel(channel))
        SequenceAnim_Z::Enqueue(request, channel);
}

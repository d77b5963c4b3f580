#pragma once

#include "engine/anim/PlayRequest.h"
#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <array>
#include <cstdint>

class BasePlayAnim_Z;

/// Play requests queued for an animation player so that animations follow one another on a
/// channel; the owner (an agent) gets a request's message once that request has finished.
/// SequenceAnim_Z has one channel (channel arguments are ignored); SequenceMixAnim_Z one queue
/// per player channel. Created through the class manager; main thread.
class SequenceAnim_Z : public BaseObject_Z {
public:
    static constexpr int32_t kQueueSize = 8;
    static constexpr int32_t kAllChannels = -1;

    /// The queue of one channel: requests before current were started.
    struct Queue {
        int32_t current = 0;
        std::array<PlayRequest, kQueueSize> requests{};
        int32_t queued = 0;
    };

    bool Mark() override;

    using BaseObject_Z::Reset;
    /// current = 0 and the queue emptied (every channel for kAllChannels); with stop, the stop
    /// request is played on the channel(s).
    virtual void Reset(int32_t channel, bool stop);
    /// Plays the next queued request; false when none is left.
    virtual bool PlayNext(int32_t channel);
    /// The owner gets the message of the last started request, once.
    virtual void NotifyDone(int32_t channel);
    /// Empties the queue, then plays the request at once.
    virtual void PlayNow(const PlayRequest& request, int32_t channel);
    /// Drops the requests not started, then queues the request unless the queue is all started.
    virtual void ReplaceQueued(const PlayRequest& request, int32_t channel);
    /// Appends a copy; into a full queue the copy replaces the last request.
    virtual void Enqueue(const PlayRequest& request, int32_t channel);
    virtual int32_t GetChannelCount() const { return 1; }

    /// Stores the player and becomes its sequence.
    void SetPlayer(Handle_Z newPlayer);
    /// Forwards to the player.
    void PlayOnChannel(const PlayRequest& request, int32_t channel);
    /// The request that stops a channel.
    static PlayRequest StopRequest();

    Handle_Z player;
    Handle_Z owner;

protected:
    /// The queue of the channel (the only one here).
    virtual Queue& QueueOf(int32_t channel);
    /// Reset of one queue, with the stop played on channel.
    void ResetQueue(Queue& queue, int32_t channel, bool stop);

    Queue queue;
};

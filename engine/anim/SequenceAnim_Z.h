#pragma once

#include "engine/anim/PlayRequest.h"
#include "engine/anim/SequenceMixerLink.h"
#include "engine/kernel/Handle_Z.h"

#include <array>
#include <cstdint>

class BasePlayAnim_Z;

/// Play requests queued for an animation player so that animations follow one another on a
/// channel; the owner (an agent) gets a request's message once that request has finished.
/// SequenceAnim_Z has one channel (channel arguments are ignored); SequenceMixAnim_Z one queue
/// per player channel. Agents hand it their animation requests through SequenceMixerLink.
/// Created through the class manager; main thread.
class SequenceAnim_Z : public SequenceMixerLink {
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

    // The agents' entries. A request's channel word names a player channel (any other word, such
    // as a message's animation channel, plays on the first); its event word becomes the message
    // key posted when it finishes, with its time as the value; its start word is the start time,
    // its first factor the speed and its second the transition rate; a request without loop
    // stops at the end of its pass.
    void AttachPlayer(Handle_Z newPlayer) override { SetPlayer(newPlayer); }
    void SetAgent(Handle_Z agent) override { owner = agent; }
    /// PlayNow.
    void StartRequest(const AnimRequest& request, int32_t argument) override;
    /// Enqueue.
    void QueueRequest(const AnimRequest& request) override;
    /// ReplaceQueued.
    void QueueRequestAt(const AnimRequest& request) override;
    /// Reset of every channel with their stop played.
    void StopAll() override;
    /// The play request of an agent's request, and the channel it plays on.
    PlayRequest PlayRequestOf(const AnimRequest& request) const;
    int32_t ChannelOf(const AnimRequest& request) const;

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

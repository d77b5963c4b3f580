#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/Handle_Z.h"

#include <cstdint>

struct AnimRequest;

/// What an animated agent asks of its sequence mixer ("SequenceMixAnim_Z"): the three request
/// entries, the stop of every channel and its binding to the agent and the player. The
/// sequences derive from this. Main thread.
class SequenceMixerLink : public BaseObject_Z {
public:
    virtual void AttachPlayer(Handle_Z player) = 0;
    virtual void SetAgent(Handle_Z agent) = 0;
    /// Starts the request now.
    virtual void StartRequest(const AnimRequest& request, int32_t argument) = 0;
    /// Queues the request after the current one.
    virtual void QueueRequest(const AnimRequest& request) = 0;
    /// Queues the request in place of those not started yet.
    virtual void QueueRequestAt(const AnimRequest& request) = 0;
    /// Stops every animation of every channel at once.
    virtual void StopAll() = 0;
};

#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

/// What a cut-scene agent asks of the game it belongs to (games sit above agents): the world its
/// cut-scene binds into, suspending and resuming the whole game, taking a viewport from its
/// players and giving it back, and the broadcast of the start and end messages. Main thread.
class RtcGameLink {
public:
    virtual Handle_Z GetRtcWorld() const = 0;
    virtual void SuspendForRtc() = 0;
    virtual void ResumeAfterRtc() = 0;
    /// The players whose camera uses the viewport go to sleep.
    virtual void SleepViewportPlayers(int32_t viewport) = 0;
    /// The viewport shows the game's camera and world again and its players wake.
    virtual void GiveViewportBack(int32_t viewport) = 0;
    virtual void PostMsgToAllAgents(int32_t key, Handle_Z sender, float value) = 0;
    /// Sets (clears) the cut-scene mark of the instance records of the game's player nodes.
    virtual void MarkPlayerNodes(bool marked) = 0;

protected:
    ~RtcGameLink() = default;
};

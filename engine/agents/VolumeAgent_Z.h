#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Handle_Z.h"

/// The agent of a collision volume: the movers' touch lists call its hooks with the agent of
/// the mover that enters, stays in, leaves or is still inside the volume. This form has the
/// hooks only, all empty; the trigger-volume classes override them. Created by the class
/// manager; main thread.
class VolumeAgent_Z : public Agent_Z {
public:
    virtual void OnEnter(Handle_Z moverAgent);
    virtual void OnStay(Handle_Z moverAgent);
    virtual void OnLeave(Handle_Z moverAgent);
    virtual void OnObjectEvent(Handle_Z moverAgent);
};

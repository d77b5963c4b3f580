#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/scene/Node_Z.h"

/// The games' lookups of what a handle holds: null for an empty handle, a deleted object or one of
/// another class. Shared by the play folder's files, which take them in one unit of a unity batch.
inline Node_Z* NodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

inline Agent_Z* AgentOf(Handle_Z handle)
{
    return dynamic_cast<Agent_Z*>(handle.Get());
}

/// Any agent, the script manager's own kinds included (not only Agent_Z's).
inline ABC_Agent* BaseAgentOf(Handle_Z handle)
{
    return dynamic_cast<ABC_Agent*>(handle.Get());
}

inline ObjectGame_Z* ManagerOf(Handle_Z handle)
{
    return dynamic_cast<ObjectGame_Z*>(handle.Get());
}

/// The garbage collection's mark on the handle's object, when it still lives.
inline void MarkIfLive(Handle_Z handle)
{
    if (BaseObject_Z* object = handle.Get())
        object->Mark();
}

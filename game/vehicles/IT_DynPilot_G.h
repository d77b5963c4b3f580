#pragma once

#include "game/agents/GameAgentClass.h"
#include "game/items/ItemAgents.h"

/// One body of an ejected pilot's ragdoll: a physics item spawned from "IT_DYN_PILOT" under
/// the game's dynamic-object root, whose mover ("IT_DynPilotMove_G") the pilot's links join to
/// the other nine. Created by the class manager; main thread.
class IT_DynPilot_G : public GameAgentClass<IT_DynPilot_G, IT_DYNBASE_G> {
public:
    IT_DynPilot_G();
    /// The item's Init, its body made by class name and bound, agent flag 0x8000000.
    void Init() override;
};

#pragma once

#include "game/agents/GameAgentClass.h"
#include "game/items/ItemAgents.h"

/// The physics item of a vehicle: the agent of the vehicle's physics node, whose body is the
/// vehicle mover ("IT_Dyn_VehicleMove_G"). In its least form it makes the body and binds it.
/// Created by the class manager; main thread.
class IT_Dyn_Vehicle_G : public GameAgentClass<IT_Dyn_Vehicle_G, IT_DYNBASE_G> {
public:
    IT_Dyn_Vehicle_G();
    /// The item's Init, then its body made by class name and bound to it.
    void Init() override;
};

#pragma once

#include "game/agents/GameAgentClass.h"
#include "game/items/ItemAgents.h"

/// The physics item of a vehicle: the agent of the vehicle's physics node, whose body is the
/// vehicle mover ("IT_Dyn_VehicleMove_G"). Taking it out of play lets its parameter block and
/// owner go and parks the body; restarting parks it with its world updates suspended until the
/// vehicle binds it again. Created by the class manager; main thread.
class IT_Dyn_Vehicle_G : public GameAgentClass<IT_Dyn_Vehicle_G, IT_DYNBASE_G> {
public:
    IT_Dyn_Vehicle_G();
    /// The item's Init, then its body made by class name and bound to it.
    void Init() override;
    /// The block and owner let go (the clamps then find no block), the body parked, then the
    /// item's reset hook.
    void ResetMover() override;
    /// The body parked with its updates suspended, then the item's restart.
    void Restart() override;
    /// A copy taken back from the game's pool comes without a body: leaving the world dropped
    /// its mover. It gets a new body, entered into its world as the copy's first one was. True
    /// when the item has a body.
    bool RemakeBody();
};

#pragma once

#include "engine/agents/LodAgent_Z.h"

class PhysicObj_Z;

/// The agent of an object that moves as a rigid body: its mover ("LodMove_Z", or
/// "VehiculeMove_Z" for vehicles) is made by LodAgent_Z's Init; the rigid-body keywords of the
/// parameter texts of its node's object and of its node are read into the body when it is reset
/// and when it enters a world, and the body is stepped by the physics world of the world it is
/// in. Created by the class manager under "PhysAgent_Z"; main thread.
class PhysAgent_Z : public OwnBehaviorTable<PhysAgent_Z, LodAgent_Z> {
public:
    /// As the thrown agent's reset, then ReadParameters.
    void Reset() override;
    /// Enters the world, reads the parameters and registers the body with the world's physics
    /// world.
    void AddToWorld(Handle_Z worldHandle) override;
    /// The body's ReservedB hook, the body unregistered, then the agent leaves the world.
    void RemoveFromWorld() override;

    /// Applies the keywords of the node's object's text, then of the node's own text, to the
    /// body; a missing text is skipped, and an agent whose mover is not a rigid body ignores
    /// them.
    void ReadParameters();
    /// The rigid body the agent moves, or none.
    PhysicObj_Z* GetBody() const;
};

#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

class Node_Z;

/// A particle player: drives the particle system of one scene node (its Particles_Z and its
/// ParticlesData_Z). Created through the class manager; runs in the particle players' update
/// group. Main thread.
class PlayParticles_Z : public Manipulator_Z {
public:
    /// Joins the particle players' group.
    void Init() override;
    /// Reset, then a new reservation for every emitter instance of the node's data.
    void Reinit() override;
    void Update(float dt) override;
    bool Mark() override;

    virtual void SetTarget(Handle_Z node);
    /// Sets the reset flag and shows the node again in its world's grids.
    void Reset() override;
    /// Clears the reset flag.
    virtual void Stop();
    virtual float GetValueA();
    virtual float GetValueB();

    Node_Z* GetTargetNode() const;
    Handle_Z GetTarget() const { return target; }
    bool IsResetSet() const { return resetFlag != 0; }

    /// Call the node object's refresh before each update.
    uint8_t notifyFlag = 0;

protected:
    Handle_Z target;
    uint32_t word = 0;
    uint8_t resetFlag = 0;
};

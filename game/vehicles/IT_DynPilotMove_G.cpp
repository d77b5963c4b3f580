/*
 * Gives a ragdoll body its defaults, its forces and its drawn state. Init and Reinit both run the
 * base's version before SetDefaults, so the values set here replace those of the base.
 */
#include "game/vehicles/IT_DynPilotMove_G.h"

#include "engine/scene/Node_Z.h"

namespace {

/// Node flags of a ragdoll part: never hidden nor faded, always drawn.
constexpr uint32_t kDynPilotClearedNodeFlags = 0x0A000000;
constexpr uint32_t kDynPilotSetNodeFlags = 0x00030000;

} // namespace

void IT_DynPilotMove_G::Init()
{
    PhysicObj_G::Init();
    SetDefaults();
}

void IT_DynPilotMove_G::Reinit()
{
    PhysicObj_G::Reinit();
    SetDefaults();
}

void IT_DynPilotMove_G::SetDefaults()
{
    explicitMass = kDefaultMass;
    speedLimit = kSpeedCap;
    sleepMoveLimit = 1.0f;
    sleepActivityLimit = 2.0f;
    sleepTimer = 0.0f;
}

void IT_DynPilotMove_G::ApplyExternalForces()
{
    AddWeight(kGravity);
    AddAirDrag(kAirDrag, kAirDragCap);
    AddDragForces();
}

void IT_DynPilotMove_G::ApplyForces(MotionState&, float)
{
    Node_Z* node = GetNode();
    if (node == nullptr)
        return;
    node->localScale = 1.0f;
    // Rewritten on each call, so a change made elsewhere to these bits lasts until the next one;
    // the other bits pass through.
    node->flags = (node->flags & ~kDynPilotClearedNodeFlags) | kDynPilotSetNodeFlags;
}

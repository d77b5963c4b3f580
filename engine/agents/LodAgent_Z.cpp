/*
 * Sets up an agent whose mover is chosen by flags, and stores its player settings, passing only
 * the view index on to the mover.
 */
#include "engine/agents/LodAgent_Z.h"

#include "engine/physics/ObjectMove_Z.h"

LodAgent_Z::LodAgent_Z()
{
    activationDistanceSq = -1.0f;
    activityStamp = -1.0f;
    // Swaps the two other mover flags for the level-of-detail one.
    flags &= ~(kFlagMakesObjectMove | kFlagMakesThrowMove);
    flags |= kFlagMakesLodMove;
}

void LodAgent_Z::Init()
{
    RunMakeMoves();
    // Flags are read here, so kFlagVehicleMove must be set before Init.
    if (flags & kFlagMakesLodMove)
        MakeMove((flags & kFlagVehicleMove) ? "VehiculeMove_Z" : "LodMove_Z");
}

void LodAgent_Z::LodHookA(int32_t)
{
}

void LodAgent_Z::LodHookB(int32_t)
{
}

void LodAgent_Z::LodHookC(int32_t)
{
}

int32_t LodAgent_Z::LodQueryA()
{
    return 0;
}

void LodAgent_Z::LodHookD(int32_t)
{
}

int32_t LodAgent_Z::LodQueryB()
{
    return 0;
}

void LodAgent_Z::SetPlayerIndex(int32_t index)
{
    playerIndex = index;
}

void LodAgent_Z::SetPlayerIndexB(int32_t index)
{
    playerIndexB = index;
}

void LodAgent_Z::SetPlayerOption(int32_t option)
{
    playerOption = option;
}

void LodAgent_Z::SetViewIndex(int32_t index)
{
    viewIndex = index;
    // Before a mover exists the index is only stored in the agent.
    if (ObjectMove_Z* mover = Move())
        mover->viewIndex = index;
}

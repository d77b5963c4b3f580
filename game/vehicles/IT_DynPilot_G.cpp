/*
 * Clears kMakesMover at construction; Init then makes the mover by class name.
 */
#include "game/vehicles/IT_DynPilot_G.h"

IT_DynPilot_G::IT_DynPilot_G()
{
    flags &= ~BaseAgent_G::kMakesMover;
}

void IT_DynPilot_G::Init()
{
    IT_DYNBASE_G::Init();
    MakeMove("IT_DynPilotMove_G");
    flags |= kFlagHasMove;
}

#include "game/vehicles/IT_Dyn_Vehicle_G.h"

#include "game/agents/AgentKindFlags.h"

IT_Dyn_Vehicle_G::IT_Dyn_Vehicle_G()
{
    kindFlags |= AgentKindFlags::DynVehicle;
}

void IT_Dyn_Vehicle_G::Init()
{
    IT_DYNBASE_G::Init();
    MakeMove("IT_Dyn_VehicleMove_G");
}

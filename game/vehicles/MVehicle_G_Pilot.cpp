#include "game/vehicles/MVehicle_G.h"

bool MVehicle_G::IsPilotEjected() const
{
    return pilotNode.Get() != nullptr && pilotEjected != 0;
}

bool MVehicle_G::EjectPilot()
{
    if (pilotNode.Get() == nullptr)
        return false;
    pilotEjected = 1;
    return true;
}

void MVehicle_G::ResetPilot()
{
    if (pilotNode.Get() != nullptr)
        pilotEjected = 0;
}

#include "game/vehicles/IT_Dyn_Vehicle_G.h"

#include "game/agents/AgentKindFlags.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"

IT_Dyn_Vehicle_G::IT_Dyn_Vehicle_G()
{
    kindFlags |= AgentKindFlags::DynVehicle;
}

void IT_Dyn_Vehicle_G::Init()
{
    IT_DYNBASE_G::Init();
    MakeMove("IT_Dyn_VehicleMove_G");
}

void IT_Dyn_Vehicle_G::ResetMover()
{
    if (auto* body = dynamic_cast<IT_Dyn_VehicleMove_G*>(GetMove().Get())) {
        // Binding clamps the block; without one the clamp has nothing to do.
        body->Unbind();
        body->Park();
    }
    IT_DYNBASE_G::ResetMover();
}

void IT_Dyn_Vehicle_G::Restart()
{
    if (auto* body = dynamic_cast<PhysicObj_G*>(GetMove().Get()))
        body->ParkSuspended();
    IT_DYNBASE_G::Restart();
}

bool IT_Dyn_Vehicle_G::RemakeBody()
{
    if (GetMove().Get() != nullptr)
        return true;
    const Handle_Z inWorld = GetWorld();
    const Handle_Z own = GetNode();
    // Out of the world and in again, so that the new body joins the world's lists and physics
    // the way a copy's first body does when the copy is placed.
    RemoveFromWorld();
    SetNode(own);
    MakeMove("IT_Dyn_VehicleMove_G");
    SyncMove();
    if (inWorld.Get() != nullptr)
        AddToWorld(inWorld);
    Reset();
    return GetMove().Get() != nullptr;
}

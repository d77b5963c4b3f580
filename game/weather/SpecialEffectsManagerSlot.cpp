/*
 * Holds two handles, one for the effects manager and one for the particle drawer, and turns them
 * into typed pointers on demand. Each getter resolves its handle afresh and casts it, so an unset
 * handle or an object of another class gives null. The geometry functions forward through the
 * manager getter.
 */
#include "game/weather/SpecialEffectsManagerSlot.h"

#include "game/weather/FXParticlesDraw_G.h"
#include "game/weather/SpecialEffectsManager_G.h"

namespace {

// The module's handle of the manager: a handle, so that a deleted manager resolves to none.
Handle_Z& ManagerHandle()
{
    // A function-local static is built at its first use, so a setter may run during static
    // initialisation.
    static Handle_Z handle;
    return handle;
}

Handle_Z& DrawerHandle()
{
    static Handle_Z handle;
    return handle;
}

} // namespace

void SetParticlesDrawHandle(Handle_Z drawer)
{
    DrawerHandle() = drawer;
}

FXParticlesDraw_G* GetParticlesDraw()
{
    return dynamic_cast<FXParticlesDraw_G*>(DrawerHandle().Get());
}

void SetSpecialEffectsManagerHandle(Handle_Z manager)
{
    ManagerHandle() = manager;
}

SpecialEffectsManager_G* GetSpecialEffectsManager()
{
    return dynamic_cast<SpecialEffectsManager_G*>(ManagerHandle().Get());
}

bool RegisterGeometry(SpecialEffectsRibbonTrail_G& record)
{
    SpecialEffectsManager_G* manager = GetSpecialEffectsManager();
    return manager != nullptr && manager->RegisterGeometry(record);
}

void UnregisterGeometry(SpecialEffectsRibbonTrail_G& record)
{
    if (SpecialEffectsManager_G* manager = GetSpecialEffectsManager())
        manager->UnregisterGeometry(record);
}

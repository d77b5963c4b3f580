/*
 * Passes both registry calls on to free functions of the same names.
 */
#include "game/module/ModuleRegistryBinder.h"

#include "game/module/GameDiscoveryServices.h"
#include "game/module/GameRaceServices.h"

// The leading :: is needed: without it the name would find this method, not the free function.
void ModuleRegistryBinder::FillRaceServices(ScriptManager_G& module, VisibleObjectMgr_G& visible)
{
    ::FillRaceServices(module, visible);
}

void ModuleRegistryBinder::BindDiscoveryPoints(ScriptManager_G& module, VisibleObjectMgr_G& visible)
{
    ::BindDiscoveryPoints(module, visible);
}

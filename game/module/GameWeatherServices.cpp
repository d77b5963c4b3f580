/*
 * Answers the weather straight from the script manager on each call, keeping no copy of the clock
 * or manager.
 */
#include "game/module/GameWeatherServices.h"

#include "game/items/ItemMgr_G.h"
#include "game/level/ModuleManagers.h"
#include "game/level/ScriptManager_G.h"

uint64_t GameWeatherServices::ReadSharedClock()
{
    return module.ReadSharedClock().Get();
}

// Gives null when the slot's object is not an ItemMgr_G.
ItemMgr_G* GameWeatherServices::ItemManager()
{
    return dynamic_cast<ItemMgr_G*>(module.GetWorldManager(WorldManagerSlot::Items).Get());
}

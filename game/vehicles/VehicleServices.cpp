/*
 * Supplies default bodies that route spawning and removal through the item manager and placement
 * through the given game; without a manager, or with a handle that is no Game_Z, they return a
 * null handle or do nothing.
 */
#include "game/vehicles/VehicleServices.h"

#include "engine/play/Game_Z.h"
#include "game/items/ItemMgr_G.h"

Handle_Z VehicleServices::SpawnDynamicObject(NameKey_Z key)
{
    ItemMgr_G* items = GetItemManager();
    return items != nullptr ? items->SpawnNodeUnderObject(key) : Handle_Z();
}

void VehicleServices::RemoveDynamicObject(Handle_Z instance)
{
    if (ItemMgr_G* items = GetItemManager())
        items->RemoveNodeInstance(instance);
}

Handle_Z VehicleServices::PlaceGameObject(Handle_Z game, NameKey_Z libraryKey, NameKey_Z classKey, Handle_Z parent)
{
    auto* placing = dynamic_cast<Game_Z*>(game.Get());
    return placing != nullptr ? placing->PlaceObject(libraryKey, classKey, parent, false, -1) : Handle_Z();
}

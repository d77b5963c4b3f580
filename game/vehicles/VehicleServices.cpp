#include "game/vehicles/VehicleServices.h"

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

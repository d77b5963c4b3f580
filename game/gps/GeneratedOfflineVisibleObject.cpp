#include "game/gps/GeneratedOfflineVisibleObject.h"

void GeneratedOfflineVisibleObject::ResetRaceList()
{
    startGrid.Release();
    startGrid.Init(-kStartGridExtent, -kStartGridExtent, kStartGridExtent, kStartGridExtent, kStartGridCell);
    races.clear();
    races.reserve(kReservedRaces);
    describedCount = 0;
    totalCount = 0;
}

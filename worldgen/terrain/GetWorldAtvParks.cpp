/*
 * Returns a pointer into the road network's own park store, valid only while that network lives.
 */
#include "worldgen/terrain/GetWorldAtvParks.h"

#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

StockATVs* GetWorldAtvParks(const GenWorldTerrain_Z& world)
{
    auto* network = dynamic_cast<GwRoad_Z*>(world.roadNetwork.Get());
    return network != nullptr ? &network->vavParks : nullptr;
}

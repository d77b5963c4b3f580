#pragma once

class GenWorldTerrain_Z;
class StockATVs;

/// The VAV park store of the world's road network (its GwRoad_Z resource), resolved through the
/// handle table; null when the handle names no live road network. The race generator takes it
/// once, when it is made.
StockATVs* GetWorldAtvParks(const GenWorldTerrain_Z& world);

#pragma once

#include "game/items/MissionInfo.h"

#include <cstdint>
#include <vector>

class GeneratedOfflineVisibleObject;
class GenWorldTerrain_Z;
class RoadGraph;
class StockRoads;
class VehiclesDataMgr_G;

/// What a race query reads of the generated world: the world (heights, zones) and its road
/// store and graph. A query without the world or the roads answers its "no world" value.
struct RaceWorld {
    GenWorldTerrain_Z* world = nullptr;
    const StockRoads* roads = nullptr;
    RoadGraph* graph = nullptr;
};

/// The width of a race's gate at a point (x, z) of it, metres: for an edited race twice the
/// width read at its start, end or checkpoint within 1 unit; otherwise from the road there
/// (2 x max(8, road width + 2); a highway 36; 20 when no road lies within 2 units). -1 without
/// roads.
float GetRaceGateWidth(const RaceWorld& world, const MissionInfo& race, float x, float z);
/// The race's length along the roads, start to checkpoints to end: a road route for each leg
/// whose ends have a nearest road, else the straight horizontal distance. 0 without a graph.
float GetRaceRoadLength(const RaceWorld& world, const MissionInfo& race);
/// The race-type category of the race's caption (text 6000 + category): 1 to 12, -1 for none.
int32_t GetRaceTypeCategory(const MissionInfo& race);
/// Whether the player may take the vehicle (by its name key; 0 is none) in the race: not in the
/// race's forbidden vehicles. False for no vehicle.
bool GetVehicleAllowedByFilter(const VehiclesDataMgr_G& catalogue, uint32_t vehicleKey, const RaceDesc& race);
/// Whether the vehicle is in the race's further vehicle list. False for no vehicle.
bool IsVehicleInRaceList(const VehiclesDataMgr_G& catalogue, uint32_t vehicleKey, const RaceDesc& race);
/// Heights of the base fractal field (0 without a generated world) for the starts, checkpoints
/// and ends of the described races (not the edited ones).
void DropRacesOnTerrain(GeneratedOfflineVisibleObject& container, GenWorldTerrain_Z* world);

/// A leaderboard row: two times stored as 0x7FFFFFFF minus hundredths of a second, and three
/// flag bytes.
struct LeaderboardRow {
    uint32_t storedTimes[2] = {};
    uint8_t flags[3] = {};
};
/// The row's time (0 or 1) in seconds.
float LeaderboardTime(const LeaderboardRow& row, int which);

/// The size of a generated race's marker on the map: the road-type value 2 of the road under its
/// start (10 when that is below 0.001); 10000 without a generated world.
float GetGeneratedRaceMarkerSize(const RaceWorld& world, const MissionInfo& race);
/// Whether a generated race is offered on the map now: not while the game module or a running
/// race holds the races, nor without a generated world; a race of no hub always, a hub's race
/// when the hub of the map zone around its start is unlocked.
bool IsGeneratedRaceAvailable(const GeneratedOfflineVisibleObject& container, const RaceWorld& world,
                              const MissionInfo& race);

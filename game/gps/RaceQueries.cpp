/*
 * Answers questions about a race: gate width, length, category, permitted vehicles, marker size
 * and availability. Nothing is cached; each answer is worked out from the race, the world pointers
 * and the service slots handed in. Missing world parts lead to fixed fallback values instead of
 * failures. The one function that changes races is the terrain drop, which rewrites the heights of
 * the described races in the container.
 */
#include "game/gps/RaceQueries.h"

#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/RoadRoute.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNearPointSq = 1.0f;
constexpr float kWidthRoadSearch = 1000.0f;
constexpr float kNoRoadWidth = 20.0f;
constexpr int32_t kHighwayType = 18;
constexpr float kHighwayWidth = 16.0f;
// The road-type value that sizes a generated race's marker.
constexpr int32_t kMarkerSizeValue = 2;

// Compares squared distances, which saves the root, and ignores height. The test is strict, so a
// point exactly 1 unit away is not near.
bool Near(float x, float z, const Vec3f& p)
{
    const float dx = x - p.x;
    const float dz = z - p.z;
    return dx * dx + dz * dz < kNearPointSq;
}

// Twice the width read at the edited race's start, end or first checkpoint near the point.
float EditedGateWidth(const MissionInfo& race, float x, float z)
{
    // The order decides when places coincide: if start and end share a point, the start's width is
    // the one returned. A point near none of them gives 0.
    if (Near(x, z, race.startPosition))
        return 2.0f * race.startGateWidth;
    if (Near(x, z, race.endPosition))
        return 2.0f * race.endGateWidth;
    // Bounded by the shorter list, so a checkpoint without a recorded width is passed over.
    for (uint32_t i = 0; i < race.checkpoints.GetCount() && i < race.checkpointGateWidths.GetCount(); ++i)
        if (Near(x, z, race.checkpoints[i]))
            return 2.0f * race.checkpointGateWidths[i];
    return 0.0f;
}

// Narrow tracks and built roads read the second width value of their type, the others the first.
bool UsesSecondWidth(int32_t type)
{
    switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 10: case 11: case 13: case 14:
        return true;
    default:
        return false;
    }
}

float Horizontal(const Vec3f& a, const Vec3f& b)
{
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

float LegLength(RoadGraph& graph, const Vec3f& from, int32_t fromRoad, const Vec3f& to, int32_t toRoad)
{
    // Routing needs a road at both ends. Without one, or when no route is found, the leg counts as
    // the straight line, so a race's length can mix both measures.
    if (fromRoad < 0 || toRoad < 0)
        return Horizontal(from, to);
    RoadRoute route;
    if (!graph.FindRoute(route, 0, {from.x, from.z}, {to.x, to.z}))
        return Horizontal(from, to);
    return graph.GetRouteCost(route, 0);
}

int32_t CheckpointCategory(const MissionInfo& race)
{
    if (race.checkpoints.GetCount() == 0)
        return 1;
    // A bonus kept for the whole race or any list of bonuses per checkpoint gives 5, otherwise 6.
    // The list's presence is enough; its values are not looked at.
    return race.keptCheckTimeBonus > 0.0f || race.checkpointTimeBonuses.GetCount() > 0 ? 5 : 6;
}

int32_t CategoryOfMode(const MissionInfo& race)
{
    switch (race.raceMode) {
    case 0: return 12;
    case 1: return 9;
    case 2: return 7;
    case 3: return CheckpointCategory(race);
    case 4: return 8;
    case 5: return 11;
    case 6: return 4;
    default: return -1;
    }
}

bool Lists(const DynArray_Z<int32_t, 32>& list, int32_t value)
{
    for (const int32_t entry : list)
        if (entry == value)
            return true;
    return false;
}

int32_t CatalogueIndex(const VehiclesDataMgr_G& catalogue, uint32_t vehicleKey)
{
    return vehicleKey != 0 ? catalogue.FindByNameKey(vehicleKey) : -1;
}

} // namespace

float GetRaceGateWidth(const RaceWorld& world, const MissionInfo& race, float x, float z)
{
    if (world.world == nullptr || world.roads == nullptr)
        return -1.0f;
    // Edited races carry their own recorded widths, so the road lookup below is for the other
    // kinds only.
    if (race.KindByte() == RaceDesc::kLevelRaceKind)
        return EditedGateWidth(race, x, z);
    const StockRoads& roads = *world.roads;
    RoadPosition nearest;
    const bool found = roads.FindNearestRoad({x, z}, nearest, kWidthRoadSearch) >= 0.0f;
    // With no road found the type is -1, which matches no special case and therefore reads the
    // first width value at the point.
    const int32_t type = found ? roads.Road(nearest.road).Type() : -1;
    float w = 0.0f;
    // The highway's fixed 16 goes through the same padding as the rest: 2 x max(8, 16 + 2) = 36.
    if (type == kHighwayType)
        w = kHighwayWidth;
    else
        w = roads.GetRoadTypeParamAtPoint({x, z}, UsesSecondWidth(type) ? StockRoads::kParamFadeInnerEdge
                                                                         : StockRoads::kParamHalfWidth);
    // Has to come before the padding, which would turn a width of 0 into 2 x max(8, 2) = 16
    // instead of the no-road value.
    if (w < 0.000001f)
        return kNoRoadWidth;
    // A width of 5 gives 2 x max(8, 7) = 16 and a width of 10 gives 24, so 16 is the least a road
    // can yield here.
    return 2.0f * std::max(8.0f, w + 2.0f);
}

float GetRaceRoadLength(const RaceWorld& world, const MissionInfo& race)
{
    if (world.world == nullptr || world.graph == nullptr)
        return 0.0f;
    float length = 0.0f;
    Vec3f from = race.startPosition;
    int32_t fromRoad = race.startRoad;
    for (uint32_t i = 0; i < race.checkpoints.GetCount(); ++i) {
        // The road list may be shorter than the checkpoints; -1 then makes both legs touching this
        // checkpoint straight.
        const int32_t road = i < race.checkpointRoads.GetCount() ? race.checkpointRoads[i] : -1;
        length += LegLength(*world.graph, from, fromRoad, race.checkpoints[i], road);
        from = race.checkpoints[i];
        fromRoad = road;
    }
    // Closes the chain from the last checkpoint, or directly from the start when there are none.
    return length + LegLength(*world.graph, from, fromRoad, race.endPosition, race.endRoad);
}

int32_t GetRaceTypeCategory(const MissionInfo& race)
{
    // The scenario decides alone except for 9, which hands the choice to the race mode. Categories
    // 4 and 11 can be reached only that way, 2 and 3 only from scenarios here.
    switch (race.raceScenario) {
    case 1: case 7: return 12;
    case 2: return 9;
    case 3: return 7;
    case 4: case 5: return CheckpointCategory(race);
    case 6: case 8: return 8;
    case 9: return CategoryOfMode(race);
    case 11: return 2;
    case 13: return 3;
    default: return -1;
    }
}

bool GetVehicleAllowedByFilter(const VehiclesDataMgr_G& catalogue, uint32_t vehicleKey, const RaceDesc& race)
{
    // The lists hold catalogue indices, so the key is translated below. Without this early exit,
    // key 0 would become -1, and a list lacking -1 would make "no vehicle" allowed.
    if (vehicleKey == 0)
        return false;
    return !Lists(race.forbiddenVehicles, CatalogueIndex(catalogue, vehicleKey));
}

bool IsVehicleInRaceList(const VehiclesDataMgr_G& catalogue, uint32_t vehicleKey, const RaceDesc& race)
{
    if (vehicleKey == 0)
        return false;
    return Lists(race.furtherVehicles, CatalogueIndex(catalogue, vehicleKey));
}

void DropRacesOnTerrain(GeneratedOfflineVisibleObject& container, GenWorldTerrain_Z* world)
{
    const auto base = [world](Vec3f& p) { p.y = world != nullptr ? world->GetBaseFractal(p) : 0.0f; };
    // A negative count is raised to 0 before the cast, which would otherwise make it huge, and the
    // list's size caps it. Races past the count keep their heights.
    const size_t described = std::min(container.races.size(), static_cast<size_t>(std::max(container.describedCount, 0)));
    for (size_t i = 0; i < described; ++i) {
        MissionInfo& race = container.races[i];
        base(race.startPosition);
        for (Vec3f& checkpoint : race.checkpoints)
            base(checkpoint);
        base(race.endPosition);
    }
}

float LeaderboardTime(const LeaderboardRow& row, int which)
{
    // Any value of which other than 0 reads the second time.
    const int64_t stored = row.storedTimes[which == 0 ? 0 : 1];
    // The 64-bit subtraction lets a stored value above 0x7FFFFFFF come out negative rather than
    // wrap. A stored 0x7FFFFFFF - 12345 gives 123.45 seconds.
    return static_cast<float>(int64_t{0x7FFFFFFF} - stored) * 0.01f;
}

float GetGeneratedRaceMarkerSize(const RaceWorld& world, const MissionInfo& race)
{
    if (world.world == nullptr || world.roads == nullptr)
        return 10000.0f;
    const float size =
        world.roads->GetRoadTypeParamAtPoint({race.startPosition.x, race.startPosition.z}, kMarkerSizeValue);
    return size < 0.001f ? 10.0f : size;
}

bool IsGeneratedRaceAvailable(const GeneratedOfflineVisibleObject& container, const RaceWorld& world,
                              const MissionInfo& race)
{
    const RaceServices& services = container.services;
    if ((services.racesHeld != nullptr && services.racesHeld()) || world.world == nullptr)
        return false;
    // An empty slot counts as kind 3, so without hub information a race that is not held back is
    // offered.
    const int32_t hubKind = services.raceHubKind != nullptr ? services.raceHubKind(race.sourceIndex) : 3;
    if (hubKind == 3)
        return true;
    const int32_t zone = world.world->Zones().FindZoneAtPoint(race.startPosition.x, race.startPosition.z);
    // The zone's index serves as the hub identifier. A start outside the zones or an empty slot
    // means not available, the opposite default to the kind above.
    return zone >= 0 && services.hubUnlocked != nullptr && services.hubUnlocked(zone);
}

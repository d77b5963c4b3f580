/*
 * Turns the generated and scripted race descriptions into the container's race list. BuildRaceList
 * numbers the descriptions, skips removed ones, lays unnamed races on the roads, then has FillRace
 * and NameRace complete each remaining entry before it is registered. Two text exports are
 * written, edited races are read in, and career state is carried over by name from the previous
 * list. SetRecordedRaceRoads does the road and gate kind part alone, for a race that already
 * exists.
 */
#include "game/gps/RaceListBuild.h"

#include "engine/io/ReplaceWholeFile.h"
#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Log_Z.h"
#include "game/gps/EditedRaces.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/RaceListExports.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

namespace {

// A point of an unnamed race is laid on the nearest road within 30 units when that road lies
// within 20 of it (squared 400).
constexpr float kSnapSearch = 30.0f;
constexpr float kSnapReachSq = 400.0f;
// Gate kinds are worked out from the nearest road within 1000 units.
constexpr float kGateRoadSearch = 1000.0f;
constexpr int32_t kHelicopterScenario = 11;

// Races of these scenarios skip the road laying in BuildRaceList even when they have no name.
bool IsBajaScenario(int32_t scenario)
{
    return scenario == 7 || scenario == 8;
}

bool SnapToRoad(const StockRoads& roads, Vec3f& point)
{
    RoadPosition at;
    // The result is a squared distance, negative when no road was found. A road 25 units away is
    // found by the search but refused, as 625 exceeds 400, and the point then stays where it was.
    const float distanceSq = roads.FindNearestRoad({point.x, point.z}, at, kSnapSearch);
    if (distanceSq < 0.0f || distanceSq > kSnapReachSq)
        return false;
    point.x = at.point.x;
    // Road points are flat, so their y is the world's z. The height is left alone here and is set
    // later from the terrain under the new place.
    point.z = at.point.y;
    return true;
}

bool LayOnRoads(const StockRoads& roads, RaceDesc& race)
{
    // Stops at the first point that has no road near, with earlier points already moved, so the
    // caller hands in a copy it can drop.
    if (!SnapToRoad(roads, race.startPosition) || !SnapToRoad(roads, race.endPosition))
        return false;
    for (Vec3f& checkpoint : race.checkpoints)
        if (!SnapToRoad(roads, checkpoint))
            return false;
    return true;
}

float TerrainHeight(GenWorldTerrain_Z* world, const Vec3f& point)
{
    return world != nullptr ? world->GetAltitude(point) : 0.0f;
}

int32_t NearestRoad(const StockRoads& roads, const Vec3f& point)
{
    return roads.GetNearestRoadIndex({point.x, point.z});
}

// Paths and tracks (types 0 to 16 and the bumpy park, 20) take kind 2, the wide built roads 1.
int32_t GateKindAt(const StockRoads& roads, const Vec3f& point)
{
    RoadPosition at;
    // With no road inside the search distance the choice rests on whether the store yields a
    // nearest road at all.
    if (roads.FindNearestRoad({point.x, point.z}, at, kGateRoadSearch) < 0.0f)
        return NearestRoad(roads, point) >= 0 ? 2 : 1;
    const int32_t type = roads.Road(at.road).Type();
    return (type <= 16 || type == 20) ? 2 : 1;
}

// Kinds given by the description are copied, otherwise one is made per checkpoint. Kinds 0 and 4
// are kept as given; others are worked out again from the road at the gate. A helicopter race ends
// with kind 0 throughout, whatever was given.
void SetGateKinds(const StockRoads& roads, const RaceDesc& desc, MissionInfo& race)
{
    DynArray_Z<int32_t, 32>& kinds = race.checkpointKinds;
    if (desc.checkpointKinds.GetCount() > 0) {
        kinds.SetCount(0, false);
        for (const int32_t kind : desc.checkpointKinds)
            kinds.Add(kind);
    } else {
        kinds.SetCount(0, false);
        // Either value just marks the gate as one to be worked out, since the loop below replaces
        // whatever is not 0 or 4.
        for (const Vec3f& checkpoint : desc.checkpoints)
            kinds.Add(NearestRoad(roads, checkpoint) < 0 ? 2 : 1);
    }
    for (uint32_t i = 0; i < kinds.GetCount() && i < desc.checkpoints.GetCount(); ++i)
        if (kinds[i] != 0 && kinds[i] != 4)
            kinds[i] = GateKindAt(roads, desc.checkpoints[i]);
    if (desc.raceScenario == kHelicopterScenario)
        for (int32_t& kind : kinds)
            kind = 0;
}

void NameRace(const RaceDesc& desc, int32_t number, MissionInfo& race)
{
    if (desc.name[0] != '\0') {
        // The precision cuts a long name so that the text and its closing zero fit the field.
        std::snprintf(race.name, sizeof(race.name), "%.*s", static_cast<int>(sizeof(race.name) - 1), desc.name);
        return;
    }
    // Rounds to the nearest kilometre with a minimum of 1: 2600 gives 3 and 400 gives 1. The upper
    // bound keeps the conversion to int in range.
    const float km = std::floor(desc.length / 1000.0f + 0.5f);
    const int kilometres = km >= 1.0f ? static_cast<int>(std::min(km, 1.0e9f)) : 1;
    std::snprintf(race.name, sizeof(race.name), "(%d)%s:%u:%dkm", number, RaceKindName(desc.KindByte()),
                  desc.SubType(), kilometres);
}

void FillRace(RaceListSources& sources, const RaceDesc& desc, MissionInfo& race)
{
    const StockRoads& roads = *sources.roads;
    static_cast<RaceDesc&>(race) = desc;
    race.checkTimeBonus = 0.0f;
    // Read from desc, because the copy in race has just been set to zero.
    race.keptCheckTimeBonus = desc.checkTimeBonus;
    // Heights are taken after any road laying, which moves points in x and z.
    race.startPosition.y = TerrainHeight(sources.world, race.startPosition);
    race.endPosition.y = TerrainHeight(sources.world, race.endPosition);
    race.startRoad = NearestRoad(roads, race.startPosition);
    race.endRoad = NearestRoad(roads, race.endPosition);
    SetGateKinds(roads, desc, race);
    race.shown = desc.KindByte() == RaceDesc::kLevelRaceKind ? 0 : desc.shown;
    race.hasLaps = desc.lapCount != 0 ? 1 : 0;
    for (Vec3f& checkpoint : race.checkpoints) {
        checkpoint.y = TerrainHeight(sources.world, checkpoint);
        // Roads are appended without emptying the list first, so race has to come in as a new
        // entry.
        race.checkpointRoads.Add(NearestRoad(roads, checkpoint));
    }
}

bool Contains(const std::vector<int32_t>* list, int32_t value)
{
    // A null list contains nothing.
    return list != nullptr && std::find(list->begin(), list->end(), value) != list->end();
}

// The career state a race had under its name before the rebuild: the hubs' lists and the unlock
// rules keep reading it once the list is built again (each "GAMEStarted" rebuilds it).
void KeepCareerState(MissionInfo& race, const std::vector<MissionInfo>& before)
{
    for (const MissionInfo& old : before) {
        // The name is the key, and the first match wins. An unnamed race carries its number in its
        // name, so it finds its old state only while number, kind, subtype and kilometres stay the
        // same. Without a match the entry keeps the values it was built with.
        if (std::strncmp(old.name, race.name, MissionInfo::kNameChars) != 0)
            continue;
        race.medalState = old.medalState;
        race.unlocked = old.unlocked;
        race.revealed = old.revealed;
        race.tutorialFlag = old.tutorialFlag;
        race.careerOrder = old.careerOrder;
        race.displayTextId = old.displayTextId;
        race.descriptionTextId = old.descriptionTextId;
        race.result = old.result;
        race.previousResult = old.previousResult;
        return;
    }
}

void WriteExport(const std::string& outputFolder, const char* name, const std::string& text)
{
    std::string path;
    // An empty output folder means no export. A failed write is logged and the build goes on.
    if (outputFolder.empty() || !DbPath::MakeOutputPath(name, outputFolder, path))
        return;
    if (!ReplaceWholeFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
        LogF(kLogChannel, 0, ">? BuildMissionList: %s", CannotWriteText(path).c_str());
}

} // namespace

void SetRecordedRaceRoads(const StockRoads* roads, MissionInfo& race)
{
    race.checkpointRoads.SetCount(0, false);
    if (roads == nullptr) {
        // Without roads every index becomes -1 and each checkpoint gets kind 2, so both lists
        // still match the checkpoints in length.
        race.startRoad = race.endRoad = -1;
        race.checkpointKinds.SetCount(0, false);
        for (uint32_t i = 0; i < race.checkpoints.GetCount(); ++i) {
            race.checkpointRoads.Add(-1);
            race.checkpointKinds.Add(2);
        }
        return;
    }
    race.startRoad = NearestRoad(*roads, race.startPosition);
    race.endRoad = NearestRoad(*roads, race.endPosition);
    for (const Vec3f& checkpoint : race.checkpoints)
        race.checkpointRoads.Add(NearestRoad(*roads, checkpoint));
    // The same race is passed as source and target below, so its kinds must be empty by then.
    // Otherwise SetGateKinds would take them as given and clear the very list it is about to copy.
    race.checkpointKinds.SetCount(0, false);
    SetGateKinds(*roads, race, race);
}

void BuildRaceList(GeneratedOfflineVisibleObject& container, RaceListSources& sources, bool clear)
{
    // Leaves the container as it was when there are no roads or no generated list.
    if (sources.roads == nullptr || sources.generated == nullptr)
        return;
    const RaceDescArray& generated = *sources.generated;
    // Numbers below this are generated races. With 40 generated and 3 scripted, of which index 1
    // is open, the scripted ones at 0 and 2 get numbers 40 and 41.
    const auto firstScripted = static_cast<int32_t>(generated.size());
    std::vector<const RaceDesc*> descriptions;
    for (const RaceDesc& desc : generated)
        descriptions.push_back(&desc);
    // The scripted descriptions are read where they are, numbered after the generated ones: the
    // generated list is not grown with copies that a build without clear would keep and add again.
    if (sources.scripted != nullptr)
        for (size_t i = 0; i < sources.scripted->size(); ++i)
            if (static_cast<int32_t>(i) != sources.scriptedOpen)
                descriptions.push_back(&(*sources.scripted)[i]);

    std::vector<int32_t> kept;
    const bool keptRead = LoadKeptRaceNumbers(kept, sources.outputFolder, sources.dataRootKeptFile);
    // Moved out before the reset, so that the career state can be looked up once the new list
    // stands.
    std::vector<MissionInfo> before = std::move(container.races);
    container.ResetRaceList();
    container.gateRoads = sources.roads;
    std::string locked;
    std::string csv;
    const MapZoneSet* zones = sources.world != nullptr ? &sources.world->Zones() : nullptr;

    for (size_t n = 0; n < descriptions.size(); ++n) {
        const auto number = static_cast<int32_t>(n);
        // A skipped race still uses up its number, so the numbers and generated names of the races
        // after it do not shift.
        if (Contains(sources.removed, number))
            continue;
        // A copy, since laying the race on the roads moves its points and the source list must
        // stay as it is.
        RaceDesc desc = *descriptions[n];
        if (desc.name[0] == '\0' && !IsBajaScenario(desc.raceScenario) && !LayOnRoads(*sources.roads, desc)) {
            LogF(kLogChannel, 0, ">! race %d left out: not on the roads", number);
            continue;
        }
        container.races.emplace_back();
        // This reference holds until the next emplace_back, which may move the entries.
        MissionInfo& race = container.races.back();
        FillRace(sources, desc, race);
        NameRace(desc, number, race);
        race.scripted = number >= firstScripted ? 1 : 0;
        race.sourceIndex = number;
        race.listWord = MissionInfo::kBuiltListWord;
        race.taken = 0;
        if (keptRead && Contains(&kept, number))
            WriteRaceScript(locked, race);
        if (number < firstScripted)
            WriteGeneratedRaceLine(race, zones, csv);
        container.RegisterMission(race);
    }
    WriteExport(sources.outputFolder, "locked.tsc", locked);
    WriteExport(sources.outputFolder, "generated_race.csv", csv);
    // Taken before the edited races are read, so this count covers the described races and
    // totalCount the whole list.
    container.describedCount = static_cast<int32_t>(container.races.size());
    if (sources.levelRoot != nullptr)
        ReadEditedRaces(container, *sources.levelRoot, *sources.roads);
    container.totalCount = static_cast<int32_t>(container.races.size());
    for (size_t i = 0; i < container.races.size(); ++i) {
        // Runs after the edited races are in, so they get their earlier state back too. ownIndex
        // is the place in the finished list, whereas sourceIndex is the description's number,
        // which has gaps where races were left out.
        KeepCareerState(container.races[i], before);
        container.races[i].ownIndex = static_cast<int32_t>(i);
    }
    // Left to the end because descriptions holds pointers into this list.
    if (clear)
        sources.generated->clear();
}

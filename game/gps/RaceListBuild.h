#pragma once

#include "game/items/MissionInfo.h"
#include "worldgen/roads/RaceDesc.h"

#include <cstdint>
#include <string>
#include <vector>

class GeneratedOfflineVisibleObject;
class GenWorldTerrain_Z;
class Node_Z;
class StockRoads;

/// What a race list build reads besides the race container: the generated world (heights and
/// map zones; null gives heights 0 and no zones) and its road store, the generated world's race
/// descriptions, the scripted ones (the race editor's list, without the race still being built),
/// the removed race numbers, the level's root object (its edited races), and the host folders of
/// the exports and the data root's "keepmiss.txt" (empty: not written, not read).
struct RaceListSources {
    GenWorldTerrain_Z* world = nullptr;
    const StockRoads* roads = nullptr;
    RaceDescArray* generated = nullptr;
    const RaceDescArray* scripted = nullptr;
    /// The scripted race still being built ("EMD_Begin" without its "EMD_End"); -1: none.
    int32_t scriptedOpen = -1;
    const std::vector<int32_t>* removed = nullptr;
    Node_Z* levelRoot = nullptr;
    std::string outputFolder;
    std::string dataRootKeptFile;
};

/// Builds the level's race list into the container: every description, generated ones first and
/// numbered from 0, then the scripted ones, becomes a race unless its number was removed or,
/// being unnamed and not Baja, it does not lie on the roads (its points are moved onto them);
/// gate kinds, nearest roads, terrain heights and a name of its kind and length are worked out.
/// Kept races (by "keepmiss.txt") are written as a command script to "locked.tsc", generated
/// races listed in "generated_race.csv" (both replaced whole in the output folder), the level's
/// edited races appended. A race keeps the career state the list held under its name. With clear
/// the generated descriptions are released afterwards. Nothing happens without a road store or a
/// generated list. Main thread.
void BuildRaceList(GeneratedOfflineVisibleObject& container, RaceListSources& sources, bool clear);

/// The nearest roads and the checkpoint gate kinds of a race recorded with markers, by the build's
/// rule (kind 2 on paths and tracks or with no road near, 1 on the wide roads); without a road
/// store no roads and kind 2 everywhere.
void SetRecordedRaceRoads(const StockRoads* roads, MissionInfo& race);

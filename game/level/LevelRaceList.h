#pragma once

#include "engine/kernel/Handle_Z.h"

#include "game/gps/RaceQueries.h"

class ScriptManager_G;
class VisibleObjectMgr_G;

/// Builds the race list of a game's level into the registry's race container: the game's
/// generated world and road network, the race editor's races, the removed race numbers, the
/// world's tree for its edited races, the output folder and the data root's "keepmiss.txt";
/// with clear the generated descriptions are released afterwards. Nothing without a generated
/// world and its roads. Fills the container's race services first. Main thread.
void BuildLevelRaceList(ScriptManager_G& module, VisibleObjectMgr_G& visible, Handle_Z game, bool clear);
/// The same for the first game (the level being played).
void BuildLevelRaceList(ScriptManager_G& module, VisibleObjectMgr_G& visible, bool clear);

/// The first game's generated world, roads and road graph for the race queries (empty parts
/// when it has none).
RaceWorld LevelRaceWorld();

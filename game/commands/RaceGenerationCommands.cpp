/*
 * Console requests generate races on the first game's generated world and write the results out as
 * text files. GenerateRaces does the work of both generator commands, while the save commands work
 * from what the world already holds, so a list saved before a generation run contains whatever
 * races were there at that moment. The handlers return false when the world, the road network or a
 * usable file name is lacking.
 */
#include "game/commands/RaceGenerationCommands.h"

#include "engine/io/OutputTextFile.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/world/World_Z.h"
#include "game/ai/MissionListFile.h"
#include "game/ai/RaceGeneration.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/level/LevelRaceList.h"
#include "game/level/ScriptManager_G.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

constexpr uint32_t kLogChannel = 1;
constexpr const char* kMissionListName = "autoSaveMission.txt";

const Console_Z& GenerationCon()
{
    return *gData.console;
}

// Null when what GenWorld_Z::Of gives back is not a GenWorldTerrain_Z, so callers must check the
// result.
GenWorldTerrain_Z* GenerationWorld()
{
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    return dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
}

/// A generated world, or a ">?" line naming the command.
GenWorldTerrain_Z* WorldFor(const char* command)
{
    GenWorldTerrain_Z* world = GenerationWorld();
    if (world == nullptr)
        LogF(kLogChannel, 0, ">? %s: no generated world", command);
    return world;
}

/// Generates the world's races, crosses them with the map zones and rebuilds the race list; the
/// full run writes the mission list when the command has an argument.
bool GenerateRaces(bool debug)
{
    const char* command = debug ? "DebugGenerateMissioN" : "GenerateMissioN";
    GenWorldTerrain_Z* world = WorldFor(command);
    if (world == nullptr)
        return false;
    RaceGeneratorContext context;
    InitRaceGenerator(context, world);
    // From InitRaceGenerator on, both ways out of this function pass through ReleaseRaceGenerator;
    // a new early return has to do the same.
    if (!(debug ? BuildDriveGraphsDebug(context) : BuildDriveGraphs(context))) {
        LogF(kLogChannel, 0, ">? %s: the world has no road network", command);
        ReleaseRaceGenerator(context);
        return false;
    }
    if (debug)
        GenerateMissionsDebug(context);
    else
        GenerateMissions(context);
    // Works on the races stored in the world, so it has to follow the generation.
    SetZoneCrossings(world->Zones(), world->generatedRaces);
    const ScriptManager_G* module = gData.scriptManager;
    auto* visible = module != nullptr
                        ? dynamic_cast<VisibleObjectMgr_G*>(module->GetWorldManager(WorldManagerSlot::VisibleObjects).Get())
                        : nullptr;
    // Without a script manager or a visible object manager the race list is not rebuilt, yet the
    // command still succeeds.
    if (visible != nullptr)
        BuildLevelRaceList(*gData.scriptManager, *visible, false);
    // The command itself counts as a word, so 2 means one argument. The argument's text is not
    // used: the list goes to kMissionListName whatever was typed.
    if (!debug && GenerationCon().WordCount() >= 2)
        WriteMissionList(world->generatedRaces, gData.paths[kPathOutput], kMissionListName, command);
    ReleaseRaceGenerator(context);
    return true;
}

bool CmdGenerateMission()
{
    return GenerateRaces(false);
}

bool CmdDebugGenerateMission()
{
    return GenerateRaces(true);
}

/// The file name of a command's first argument, plain, or null with a ">?" line.
const char* OutputName(const char* command)
{
    const Console_Z& con = GenerationCon();
    if (con.WordCount() < 2) {
        LogF(kLogChannel, 0, ">? %s FILE", command);
        return nullptr;
    }
    // The pointer handed out is the console's own word, not a copy.
    return IsPlainOutputFileName(con.Word(1), command) ? con.Word(1) : nullptr;
}

// "SaVegeneratedMission name": the world's race descriptions as a mission list, and stat.txt.
bool CmdSaveGeneratedMission()
{
    // A refused name skips the world lookup, so a missing world is not reported on top of it.
    const char* name = OutputName("SaVegeneratedMission");
    GenWorldTerrain_Z* world = name != nullptr ? WorldFor("SaVegeneratedMission") : nullptr;
    return world != nullptr
           && WriteMissionList(world->generatedRaces, gData.paths[kPathOutput], name, "SaVegeneratedMission");
}

// "SavePointOfInterest name": the world's points of interest.
bool CmdSavePointOfInterest()
{
    const char* name = OutputName("SavePointOfInterest");
    GenWorldTerrain_Z* world = name != nullptr ? WorldFor("SavePointOfInterest") : nullptr;
    return world != nullptr && WritePointsOfInterest(name, gData.paths[kPathOutput], world->PointsOfInterest());
}

} // namespace

// The handlers repeat these spellings for their log lines, so renaming a command means changing
// both places.
void RegisterRaceGenerationCommands(Console_Z& console)
{
    console.RegisterCommand("GenerateMissioN", &console, &CmdGenerateMission);
    console.RegisterCommand("DebugGenerateMissioN", &console, &CmdDebugGenerateMission);
    console.RegisterCommand("SaVegeneratedMission", &console, &CmdSaveGeneratedMission);
    console.RegisterCommand("SavePointOfInterest", &console, &CmdSavePointOfInterest);
}

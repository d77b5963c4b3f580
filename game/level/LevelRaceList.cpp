/*
 * Gathers what the race list and the race queries need from a game's world and the script module,
 * by walking from game to world to generated terrain to road network. A missing link in that walk
 * ends the build quietly, while the query struct just comes back with fewer parts filled in. Both
 * overloads of the build end in the same call to BuildRaceList.
 */
#include "game/level/LevelRaceList.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/PlatformFile.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/world/World_Z.h"
#include "game/ai/AiClasses.h"
#include "game/career/HubInfo.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/RaceListBuild.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/level/RegistryServiceBinder.h"
#include "game/level/ScriptManager_G.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

namespace {

// The outcome of the search is not tested: host starts empty and is returned as the call leaves
// it.
std::string DataRootKeptFile()
{
    std::string host;
    DbPath::FindHostPath(GetPlatformFile(), DbPath::ResolveDBPath("DB:\\keepmiss.txt", gData.paths[kPathDbRoot]),
                         host);
    return host;
}

} // namespace

void BuildLevelRaceList(ScriptManager_G& module, VisibleObjectMgr_G& visible, Handle_Z gameHandle, bool clear)
{
    GeneratedOfflineVisibleObject* container = visible.generatedRaces;
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    auto* generated = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
    auto* network = generated != nullptr ? dynamic_cast<GwRoad_Z*>(generated->roadNetwork.Get()) : nullptr;
    // The network is looked up only through the generated world, so testing it also covers
    // generated in the lines below. Leaving here skips the race services as well.
    if (container == nullptr || network == nullptr)
        return;
    if (module.registryBinder != nullptr)
        module.registryBinder->FillRaceServices(module, visible);
    RaceListSources sources;
    sources.world = generated;
    // Lists are handed over by address, so they must stay in place until BuildRaceList returns.
    sources.roads = &network->roads;
    sources.generated = &generated->generatedRaces;
    sources.scripted = &module.raceEditor.races;
    sources.scriptedOpen = module.raceEditor.current;
    sources.removed = &visible.leftOutRaces;
    sources.levelRoot = world->GetRoot();
    sources.outputFolder = gData.paths[kPathOutput];
    sources.dataRootKeptFile = DataRootKeptFile();
    BuildRaceList(*container, sources, clear);
}

RaceWorld LevelRaceWorld()
{
    RaceWorld out;
    const Game_Z* game = gData.gameManager != nullptr ? gData.gameManager->GetGame(0) : nullptr;
    auto* world = game != nullptr ? dynamic_cast<World_Z*>(game->GetWorld().Get()) : nullptr;
    out.world = dynamic_cast<GenWorldTerrain_Z*>(GenWorld_Z::Of(world));
    auto* network = out.world != nullptr ? dynamic_cast<GwRoad_Z*>(out.world->roadNetwork.Get()) : nullptr;
    if (network != nullptr) {
        out.roads = &network->roads;
        // An unbound graph is given as null, so a query has one test to make; the roads can be
        // present without it.
        out.graph = network->graph.IsBound() ? &network->graph : nullptr;
    }
    return out;
}

// Looks the first game up at each call and passes its handle on; with no game nothing is built or
// released.
void BuildLevelRaceList(ScriptManager_G& module, VisibleObjectMgr_G& visible, bool clear)
{
    const Game_Z* game = gData.gameManager != nullptr ? gData.gameManager->GetGame(0) : nullptr;
    if (game != nullptr)
        BuildLevelRaceList(module, visible, game->GetHandle(), clear);
}

/*
 * Answers the discovery points from the module's level agent and mission status, and remembers
 * which vistas and liveries have been found. BindDiscoveryPoints connects these services to the
 * world's points, then passes the rebuilt point grid to the decor.
 */
#include "game/module/GameDiscoveryServices.h"

#include "engine/scene/ConsoleInterp_Z.h"
#include "game/ai/MissionStatus_G.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/ScriptManager_G.h"

namespace {

MissionStatus_G* StatusOf(ScriptManager_G& module)
{
    return dynamic_cast<MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
}

// Succeeds once per key: the first call with key 7 creates the entry, sets both flags and returns
// 7; a second call finds it done and returns -1.
int32_t Take(std::map<int32_t, GameDiscoveryServices::HubEntry>& entries, int32_t key)
{
    GameDiscoveryServices::HubEntry& entry = entries[key];
    if (entry.done)
        return -1;
    entry.done = entry.fresh = true;
    return key;
}

} // namespace

bool GameDiscoveryServices::IsGameplaySuspended()
{
    // The leading :: is needed because this member hides the free function of the same name.
    return ::IsGameplaySuspended(dynamic_cast<const LevelAgent_G*>(module.GetLevelAgent().Get()));
}

bool GameDiscoveryServices::HasMissionStatus()
{
    return StatusOf(module) != nullptr;
}

bool GameDiscoveryServices::IsRaceRunning()
{
    const MissionStatus_G* status = StatusOf(module);
    return status != nullptr && status->IsRunning();
}

void GameDiscoveryServices::AddDiscoveryBonus()
{
    if (MissionStatus_G* status = StatusOf(module))
        status->AddDiscoveryBonus();
}

int32_t GameDiscoveryServices::DiscoverVista(int32_t saveKey)
{
    return Take(vistas, saveKey);
}

int32_t GameDiscoveryServices::CollectHubLivery(int32_t saveKey)
{
    return Take(liveries, saveKey);
}

void GameDiscoveryServices::RunLine(const char* line)
{
    // Passing the line as an argument keeps a percent sign in it from being read as a format.
    GetConsoleInterp().ExecNextF("%s", line);
}

void BindDiscoveryPoints(ScriptManager_G& module, VisibleObjectMgr_G& visible)
{
    DiscoveryPointVisibleObject* points = visible.discoveryPoints;
    if (points == nullptr)
        return;
    points->services = module.discoveryServices.get();
    // The registry's own reset may come before the world's points are there.
    points->Rebuild();
    // Publishing follows the rebuild so that the decor gets the grid of the current points.
    module.decorDiscoveryPoints.Publish(points->SharedGrid());
}

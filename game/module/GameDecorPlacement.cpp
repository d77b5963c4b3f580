/*
 * Decides whether decor may stand in a sphere by asking the blocker boxes, the game list, the race
 * gates and the discovery points in turn, stopping at the first refusal.
 */
#include "game/module/GameDecorPlacement.h"

#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "game/level/ScriptManager_G.h"
#include "worldgen/terrain/BlockerBoxes.h"
#include "worldgen/terrain/GenWorldContext.h"

bool GameDecorPlacement(float x, float y, float z, float radius)
{
    if (TouchesBlockerBox(Sphere{{x, y, z}, radius}))
        return false;
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    if (game == nullptr)
        return false;
    const ScriptManager_G* module = gData.scriptManager;
    // Gates are tested without the height y, discovery points with it. Without a module neither
    // test applies and the place is accepted.
    if (module != nullptr && !module->decorRaceGates.IsClear(x, z, radius))
        return false;
    return module == nullptr || module->decorDiscoveryPoints.IsClear(x, y, z, radius);
}

void InstallGameDecorPlacement(bool on)
{
    GenWorldContext::installedPredicate = on ? &GameDecorPlacement : nullptr;
}

#include "game/module/GameDecorPlacement.h"

#include "engine/kernel/Globals.h"
#include "engine/play/GameManager_Z.h"
#include "game/gps/GeneratedOfflineVisibleObject.h"
#include "game/gps/VisibleObjectMgr_G.h"
#include "game/items/IsClearOfPoints.h"
#include "worldgen/terrain/BlockerBoxes.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "game/module/ScriptManager_G.h"

bool GameDecorPlacement(float x, float y, float z, float radius)
{
    const Sphere sphere{{x, y, z}, radius};
    if (TouchesBlockerBox(sphere))
        return false;
    const GameManager_Z* games = gData.gameManager;
    const Game_Z* game = games != nullptr ? games->GetGame(0) : nullptr;
    if (game == nullptr)
        return false;
    // The gate grid answers under its own lock while a race list build may refill it.
    const ScriptManager_G* module = gData.scriptManager;
    const auto* visible = module != nullptr
                              ? dynamic_cast<const VisibleObjectMgr_G*>(module->GetWorldManager(WorldManagerSlot::VisibleObjects).Get())
                              : nullptr;
    const GeneratedOfflineVisibleObject* races = visible != nullptr ? visible->generatedRaces : nullptr;
    if (races != nullptr && !races->IsClearOfRaceGates(x, y, z, radius))
        return false;
    return IsClearOfPoints(*game, sphere);
}

void InstallGameDecorPlacement(bool on)
{
    GenWorldContext::installedPredicate = on ? &GameDecorPlacement : nullptr;
}

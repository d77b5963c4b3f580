/*
 * Passes a pause on to the engine's managers, posts its end as a flag, and reads the paused state
 * from the script manager.
 */
#include "game/module/GamePause.h"

#include "engine/kernel/Globals.h"
#include "engine/main/FrameLoop.h"
#include "game/module/ScriptManager_G.h"

void PauseGame()
{
    PauseManagers();
}

void RequestEndOfPause()
{
    gData.endPauseRequest = 1;
}

bool IsGamePaused()
{
    return gData.scriptManager != nullptr && gData.scriptManager->pause != 0;
}

#include "game/level/GamePause.h"

#include "engine/kernel/Globals.h"
#include "engine/main/FrameLoop.h"
#include "game/level/ScriptManager_G.h"

// The frame loop reaches the game module through the engine's hook; the module's own byte is set
// here as well, so the pause holds wherever the module is driven from.
void PauseGame()
{
    PauseManagers();
    if (gData.scriptManager != nullptr)
        gData.scriptManager->Pause();
}

void RequestEndOfPause()
{
    gData.endPauseRequest = 1;
}

bool IsGamePaused()
{
    return gData.scriptManager != nullptr && gData.scriptManager->pause != 0;
}

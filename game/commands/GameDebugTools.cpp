/*
 * Registers the debug commands, developer switches and menu on the console, then the camera tweak
 * variable, passing over each part whose console, menu or variable manager does not exist.
 */
#include "game/commands/GameDebugTools.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ScopedTweakFloat.h"
#include "engine/kernel/PopupMenu_Z.h"
#include "game/commands/BrindelMenu.h"
#include "game/commands/GameDebugCommands.h"
#include "game/agents/GameDebugFlags.h"

GameDebugTools::GameDebugTools()
{
    if (Console_Z* console = gData.console) {
        RegisterGameDebugCommands(*console);
        RegisterDeveloperSwitches(*console);
        if (PopupMenu_Z* menu = console->GetMenu())
            BuildBrindelMenu(*menu);
    }
    if (gData.globalVarMgr)
        camFovTweak = std::make_unique<ScopedTweakFloat>(*gData.globalVarMgr, nullptr, kCamFovTweak,
                                                         &gGameDebugFlags.debugCamFov, 5.0f, 120.0f);
}

// Defaulted here, since deleting the ScopedTweakFloat needs its full type.
GameDebugTools::~GameDebugTools() = default;

/*
 * Adds fixed amounts to the extras points and polls the input devices on demand, through console
 * handlers that change nothing, yet still return true, when the manager they need is absent.
 */
#include "game/commands/GamePointCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"
#include "game/level/ScriptManager_G.h"

namespace {

// The amount is a template argument, so one body yields a plain function pointer for each gift.
template <int32_t Points>
bool CmdPointGift()
{
    if (gData.scriptManager != nullptr)
        gData.scriptManager->extrasPoints += Points;
    return true;
}

// "UpdateINPUTS": the input platform reads its devices now.
bool CmdUpdateInputs()
{
    if (gData.inputManager != nullptr)
        gData.inputManager->UpdateInput(0.0f);
    return true;
}

} // namespace

void RegisterGamePointCommands(Console_Z& console)
{
    console.RegisterCommand("Be5000PtsRicher", &console, &CmdPointGift<5000>);
    console.RegisterCommand("Be10000PtsRicher", &console, &CmdPointGift<10000>);
    console.RegisterCommand("Be50000PtsRicher", &console, &CmdPointGift<50000>);
    console.RegisterCommand("UpdateINPUTS", &console, &CmdUpdateInputs);
}

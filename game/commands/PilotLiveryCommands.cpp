/*
 * Fills the script manager's pilot livery list from console lines. AddPilotLivery makes an entry,
 * AddPilotLiveryColor adds colours to the entry with the same item and variant, and
 * EndOfParsePilotLivery closes the list, so the lines must come in that order.
 */
#include "game/commands/PilotLiveryCommands.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "game/level/ScriptManager_G.h"

#include <cstdlib>

namespace {

PilotLiveryList* Liveries()
{
    return gData.scriptManager != nullptr ? &gData.scriptManager->pilotLiveries : nullptr;
}

// "AddPilotLivery item variant value unlock".
bool CmdAddPilotLivery()
{
    const Console_Z& con = *gData.console;
    PilotLiveryList* liveries = Liveries();
    if (con.WordCount() < 5 || liveries == nullptr)
        return false;
    liveries->Add(con.Word(1), std::atoi(con.Word(2)), std::atoi(con.Word(3)), con.Word(4));
    return true;
}

// "AddPilotLiveryColor item variant colour...": a line naming no entry changes nothing.
bool CmdAddPilotLiveryColor()
{
    const Console_Z& con = *gData.console;
    PilotLiveryList* liveries = Liveries();
    if (con.WordCount() < 3 || liveries == nullptr)
        return false;
    const NameKey_Z item = NameKeyOf(con.Word(1));
    const int32_t variant = std::atoi(con.Word(2));
    // Colours start at word 3 and are added in order. The first one refused ends the loop, colours
    // added before it stay, and the command still answers true.
    for (int i = 3; i < con.WordCount(); ++i)
        if (!liveries->AddColour(item, variant, con.Word(i)))
            break;
    return true;
}

// Answers true even without a list, unlike the two commands that add to it.
bool CmdEndOfParsePilotLivery()
{
    if (PilotLiveryList* liveries = Liveries())
        liveries->EndOfParse();
    return true;
}

} // namespace

void RegisterPilotLiveryCommands(Console_Z& console)
{
    console.RegisterCommand("AddPilotLivery", &console, &CmdAddPilotLivery);
    console.RegisterCommand("AddPilotLiveryColor", &console, &CmdAddPilotLiveryColor);
    console.RegisterCommand("EndOfParsePilotLivery", &console, &CmdEndOfParsePilotLivery);
}

/*
 * Lets a developer flip the effects' debug switches from the console and from a popup menu. Two
 * tables pair a label and command id with a byte of gFxDebugFlags, and one helper turns the rows
 * into check items. Console and menu write the same byte for drawing, so the menu shows a change
 * made by the command.
 */
#include "game/weather/FxDebugFlags.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/PopupMenu_Z.h"

#include <iterator>

namespace {

struct FxMenuItem {
    const char* label;
    int32_t commandId;
    uint8_t* flag;
};

const FxMenuItem kFxItems[] = {
    {"Enable draw", 40159, &gFxDebugFlags.effectsDrawn},
    {"Force Rain", 40160, &gFxDebugFlags.forceRain},
    {"Force Snow", 40161, &gFxDebugFlags.forceSnow},
    {"Force Sand", 40162, &gFxDebugFlags.forceSand},
    {"Toggle Wind", 40163, &gFxDebugFlags.wind},
    {"Repopulate clouds", 40170, &gFxDebugFlags.repopulateClouds},
};

const FxMenuItem kVehicleItems[] = {
    {"Toggle Exhaust Smoke", 40164, &gFxDebugFlags.exhaustSmoke},
    {"Toggle Exhaust Flames", 40165, &gFxDebugFlags.exhaustFlames},
    {"Toggle Dust Projections", 40166, &gFxDebugFlags.dustProjections},
    {"Toggle Water Projections", 40167, &gFxDebugFlags.waterProjections},
    {"Toggle Rock Projections", 40168, &gFxDebugFlags.rockProjections},
    {"Toggle Wheel Trails", 40169, &gFxDebugFlags.wheelTrails},
    {"Lock floor densities at wheels", 1664, &gFxDebugFlags.lockFloorDensities},
};

void AddItems(PopupMenu_Z& menu, const FxMenuItem* begin, const FxMenuItem* end)
{
    for (const FxMenuItem* item = begin; item != end; ++item) {
        uint8_t* flag = item->flag;
        // Both callbacks hold their own copy of the address, so they do not depend on item or on
        // this call's locals. Any nonzero value reads as checked and flips to 0.
        menu.AddCheck(item->label, item->commandId, [flag] { *flag = *flag != 0 ? 0 : 1; },
                      [flag] { return *flag != 0; });
    }
}

// "FX": the effects stop or start drawing; their updates go on either way.
bool CmdFX()
{
    gFxDebugFlags.effectsDrawn = gFxDebugFlags.effectsDrawn != 0 ? 0 : 1;
    return true;
}

} // namespace

void RegisterFxCommands(Console_Z& console)
{
    console.RegisterCommand("FX", &console, &CmdFX);
}

void BuildSpecialEffectsMenu(PopupMenu_Z& menu)
{
    menu.OpenSubMenu("Special Effects");
    AddItems(menu, std::begin(kFxItems), std::end(kFxItems));
    // Opened while the first page is still open, which nests it; the two closes at the end pair
    // with the two opens.
    menu.OpenSubMenu("Vehicles");
    AddItems(menu, std::begin(kVehicleItems), std::end(kVehicleItems));
    menu.CloseSubMenu();
    menu.CloseSubMenu();
}

/*
 * Turns one fixed table of switches into the nested pages of the debug menu. The builder walks the
 * table in order and starts a page whenever the page name differs from that of the row before.
 * Each check item gets two callbacks over the same flag byte, one to flip it and one to report it.
 * The switch state stays in gGameDebugFlags, so a flag changed elsewhere, for instance by a
 * console command, is what the item reports when it is next asked.
 */
#include "game/commands/BrindelMenu.h"

#include "engine/kernel/PopupMenu_Z.h"
#include "game/agents/GameDebugFlags.h"

#include <cstdint>
#include <cstring>

namespace {

struct BrindelItem {
    const char* page;
    int32_t commandId;
    const char* label;
    uint8_t* flag;
};

// Rows of one page must stay together, since a page name that returned after another page would
// make the builder open that page again.
const BrindelItem kBrindelItems[] = {
    {"Trophies", 40197, "Debug Trophies", &gGameDebugFlags.debugTrophies},
    {"Sound", 40188, "Debug Motor Sounds", &gGameDebugFlags.debugMotorSounds},
    {"Sound", 40189, "Motor Sounds", &gGameDebugFlags.soundLayers[0]},
    {"Sound", 40190, "Drifts Sounds", &gGameDebugFlags.soundLayers[1]},
    {"Sound", 40191, "Roulement Sounds", &gGameDebugFlags.soundLayers[2]},
    {"Sound", 40192, "Impact Sounds", &gGameDebugFlags.soundLayers[3]},
    {"Sound", 40193, "Absorber Sounds", &gGameDebugFlags.soundLayers[4]},
    {"Sound", 40194, "Bang Sounds", &gGameDebugFlags.soundLayers[5]},
    {"Sound", 40195, "Gravel Sounds", &gGameDebugFlags.soundLayers[6]},
    {"Vibrations", 40196, "Debug Vibrations", &gGameDebugFlags.debugVibrations},
    {"Debug", 40186, "See Cloned Classes", &gGameDebugFlags.seeClonedClasses},
    {"Debug", 40187, "Allow All Vehicles", &gGameDebugFlags.allowAllVehicles},
    {"Cheats", 40175, "Player Invincible  (pi)", &gGameDebugFlags.playerInvincible},
    {"Cheats", 40178, "Freeze the Cons    (fzc)", &gGameDebugFlags.freezeCreatures},
    {"Cheats", 40179, "Infinite Vision    (iv)", &gGameDebugFlags.infiniteVision},
    {"Cheats", 40180, "Cheat No Rtc       (cnr)", &gGameDebugFlags.noCutScenes},
    {"Cheats", 40181, "Unlimited Weapons  (puw)", &gGameDebugFlags.unlimitedWeapons},
    {"Cheats", 40182, "Debug All Weapons  (daw)", &gGameDebugFlags.allWeapons},
    {"Cheats", 40183, "Camera Static Move (csm)", &gGameDebugFlags.staticCameraMove},
    {"Cheats", 40184, "Pause All Animation(paa)", &gGameDebugFlags.pauseAllAnimation},
};

} // namespace

void BuildBrindelMenu(PopupMenu_Z& menu)
{
    menu.OpenSubMenu("Brindel");
    const char* openPage = nullptr;
    for (const BrindelItem& item : kBrindelItems) {
        // The text is compared because equal string literals need not share an address.
        if (!openPage || std::strcmp(openPage, item.page) != 0) {
            if (openPage)
                menu.CloseSubMenu();
            menu.OpenSubMenu(item.page);
            openPage = item.page;
        }
        // The callbacks can run after this loop has ended, so they hold the address of the global
        // flag.
        uint8_t* flag = item.flag;
        menu.AddCheck(item.label, item.commandId, [flag] { ToggleDebugFlag(*flag); }, [flag] { return *flag != 0; });
    }
    // The table is not empty, so its last page is still open here and closes before "Brindel"
    // does.
    menu.CloseSubMenu();
    menu.CloseSubMenu();
}

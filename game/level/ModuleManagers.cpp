/*
 * Turns a manager slot into its class name by using the enum value as an index into one of two
 * tables.
 */
#include "game/level/ModuleManagers.h"

#include <iterator>

namespace {

// Must keep the order of GameManagerSlot: Fade is 2 and gives "FadeManager_G".
constexpr const char* kGameManagerClasses[] = {
    "MemoryCardManager_C", "PaddleChecker_G", "FadeManager_G",   "VibrationManager_C",
    "MusicManager_G",      "LoadingDraw_C",   "PermanentDraw",   "TextGameDraw_G",
    "FXParticlesDraw_G",   "SpecialEffectsManager_G", "ActionHelper_G", "LiquidFlow_G",
    "IT_Condition",        "MissionManager_G", "InGameFX_G",     "FlashScreenFxManipulator_G",
    "FakeShadows_G",
};
// Compares the lengths only; two names swapped in the table still compile.
static_assert(std::size(kGameManagerClasses) == kGameManagerCount);

// Must keep the order of WorldManagerSlot: GPS is 12 and gives "GPSMgr_G".
constexpr const char* kWorldManagerClasses[] = {
    "Game_SoundMgr",     "ProGroundMgr_G",     "MVehicle_Manager_G", "GameParticleMgr_G",
    "DaylightManipulator_G", "WeatherManager_G", "TrafficManipulator_G", "IAManipulator_G",
    "PATH_ATV_MANAGER",  "IAPathBlockManager", "VisibleObjectMgr_G", "ItemMgr_G",
    "GPSMgr_G",          "MissionStatus_G",    "StyleStatus_G",      "CareerModeManager_G",
};
static_assert(std::size(kWorldManagerClasses) == kWorldManagerCount);

} // namespace

const char* GameManagerClassName(GameManagerSlot slot)
{
    // Count is no slot: as an index it lies one past the end.
    return kGameManagerClasses[static_cast<int32_t>(slot)];
}

const char* WorldManagerClassName(WorldManagerSlot slot)
{
    return kWorldManagerClasses[static_cast<int32_t>(slot)];
}

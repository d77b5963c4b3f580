#pragma once

#include <cstdint>

/// The effects' debug switches: bytes that "FX" and the "Special Effects" debug menu flip between 0
/// and 1, read each frame by the effects and the vehicles. One block for the program (gFxDebugFlags),
/// set as listed at start. Main thread.
struct FxDebugFlags {
    uint8_t effectsDrawn = 1;        ///< "FX" and "Enable draw": the effects manager and the particle drawer draw
    uint8_t forceRain = 0;
    uint8_t forceSnow = 0;
    uint8_t forceSand = 0;
    /// "Toggle Wind": kept as a switch of the menu, but nothing reads it (the wind effects run
    /// regardless).
    uint8_t wind = 1;
    uint8_t repopulateClouds = 0;     ///< consumed once by the weather's effects step
    uint8_t exhaustSmoke = 1;
    uint8_t exhaustFlames = 1;
    uint8_t dustProjections = 1;
    uint8_t waterProjections = 1;
    uint8_t rockProjections = 1;
    uint8_t wheelTrails = 1;
    uint8_t lockFloorDensities = 0;   ///< wheel emitters keep their last ground shares
};

inline FxDebugFlags gFxDebugFlags;

class Console_Z;
class PopupMenu_Z;

/// Registers "FX": flips gFxDebugFlags.effectsDrawn and answers true.
void RegisterFxCommands(Console_Z& console);

/// Adds the "Special Effects" page with its nested "Vehicles" page: check items that flip the
/// switches above and show them.
void BuildSpecialEffectsMenu(PopupMenu_Z& menu);

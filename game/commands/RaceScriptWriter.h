#pragma once

#include "worldgen/roads/RaceDesc.h"

#include <cstdint>
#include <string>

class VehiclesDataMgr_G;

/// The race mode a race is written with: its own, or for -1 the mode its race scenario implies
/// (still -1 for a scenario that implies none).
int32_t WrittenRaceMode(const RaceDesc& race);

/// Every race of the list as a script of race editor commands that rebuilds it when run: an empty
/// line, then per race its block ending with "EMD_End" and two empty lines. Line feeds only;
/// the French comments in Latin-1 bytes; numbers in the C formats. A race whose name contains
/// "CR" takes race scenario 9 in the list as well. Beyond the commands of the original block,
/// the checkpoint time bonuses, the forced start positions and a hidden start and end are
/// written before "EMD_End", so nothing entered is lost and scripts without them still read.
std::string WriteRaceScript(RaceDescArray& races);

/// One line `%i -> "%s"` per catalogue vehicle from 0, with its display name.
std::string WriteVehicleNameList(const VehiclesDataMgr_G& vehicles);

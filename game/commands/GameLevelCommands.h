#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

class Console_Z;

/// The game on the world named by word 1 of the line being run (the "WORLD_Z" object of that name
/// key) and its index among the game manager's games; -1 when either is missing.
int32_t GameIndexOfWorldWord(Handle_Z& gameHandle);

/// Registers the level-flow and loading-step commands ("PlayLevel", "StartLoadingLEVEL",
/// "EndLoadingLEVEL", "SetGameTSCFolder", "MakeAllBF" ...), in their registration order.
void RegisterGameLevelCommands(Console_Z& console);

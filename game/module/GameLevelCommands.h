#pragma once

class Console_Z;

/// Registers the level-flow and loading-step commands ("PlayLevel", "StartLoadingLEVEL",
/// "EndLoadingLEVEL", "SetGameTSCFolder", "MakeAllBF" ...), in their registration order.
void RegisterGameLevelCommands(Console_Z& console);

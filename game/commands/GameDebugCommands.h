#pragma once

class Console_Z;

/// Registers the game module's 27 debug commands ("CreatGlobalInGameDatas" to "DeBugAINOSpeed"),
/// in their order; each toggles or sets its switch in gGameDebugFlags and answers true.
void RegisterGameDebugCommands(Console_Z& console);

/// Registers the developer switches: the debug HUD page commands ("DebugIA", ...), the camera
/// and world switches ("CAMDebug", "SetDebugCamFOV", ...) and the accepted test commands.
void RegisterDeveloperSwitches(Console_Z& console);

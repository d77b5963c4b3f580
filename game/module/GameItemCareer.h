#pragma once

#include <string>

class Console_Z;
class ScriptManager_G;

/// Points the currency barrels at the module's career: the Yurn balance of its commands' state,
/// the collected barrel count of its game manager and its console (null takes it out).
void InstallGameItemCareer(ScriptManager_G* module);

/// The game log's items section: every listed prop and currency barrel with its class, position,
/// sleep and (for a barrel) amount and collected flag; the queued messages and unlock notices.
void AppendItemLog(std::string& text);

/// Registers our aid "DriveItemAsPlayer node vx vy vz": the item of that node becomes the local
/// player's vehicle body (node marker 0x4) and its body is given that velocity.
void RegisterItemDebugCommands(Console_Z& console);

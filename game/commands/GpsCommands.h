#pragma once

#include <string>

class Console_Z;
class ScriptManager_G;

/// Registers "GpsRoute", our command that asks the game's route planner for a route and prints it,
/// and "GpsRouteTo", ours too, that makes the route from the player to a point the map page's
/// GPS route.
void RegisterGpsCommands(Console_Z& console);

/// The route planner's and the visible-object registry's lines of the game log: requests with
/// their state and the search and re-anchoring counts; entries with key, kind, container,
/// position, placement flags and instance.
void AppendGpsLog(std::string& text, const ScriptManager_G& module);

/// The "ADdNewItem" and "DeBuGGPS" handlers, which the marker commands register.
bool AddNewItemAtPlayer(const char* objectName);
bool DebugGpsRoute();

#pragma once

#include <string_view>

class Console_Z;
class SystemDatas_Z;

/// Appends the loaded object named by path (a "DB:" path or a data path, as resource names are
/// made) to the system font list unless it is listed already; false when no such object is loaded.
bool AddFont(SystemDatas_Z& systemDatas, std::string_view path);
/// Takes the first font named by path out of the system font list; the font stays loaded.
bool RemoveFont(SystemDatas_Z& systemDatas, std::string_view path);

/// Registers "LoadFOnt" and "RemoveFOnt", which add the loaded font "DB:>" + name + ".TFONT" to the
/// system font list and take it out again.
void RegisterFontCommands(Console_Z& console);

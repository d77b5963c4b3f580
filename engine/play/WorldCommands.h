#pragma once

class Console_Z;

/// Registers the world commands at their place among the world and game commands: "RemoveWorld"
/// and the world-reference commands "LoadWorldRef", "LoadWorldRefS" and "RemoveWorldRefS".
void RegisterWorldCommands(Console_Z& console);

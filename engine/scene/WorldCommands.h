#pragma once

class Console_Z;

/// Registers the world manager's command "RemoveWorld", at its place among the world and game
/// commands.
void RegisterWorldCommands(Console_Z& console);

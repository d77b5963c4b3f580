#pragma once

class Console_Z;

/// Registers the kernel's console commands in their fixed order; the last act of the kernel
/// start-up. Ends with the game's commands (through the engine hooks).
void RegisterGlobalCommands(Console_Z& console);

#pragma once

class Console_Z;

/// The input manager's console commands: "InputState".
void RegisterInputCommands(Console_Z& console);

#pragma once

class Console_Z;

/// Registers "PrintTouchLists": for every live mover, its node's name key and position and the collision
/// volumes its touch list holds (each volume node's name key and world position), one console
/// line each. Main thread.
void RegisterTouchListCommand(Console_Z& console);

#pragma once

#include <cstdint>
#include <string_view>

class Console_Z;
struct EngineHooks;

/// The game side's start-up step: sets the build flag word of gData from the build-flag text, and
/// creates the script input manager and the game module in their slots when they are empty.
void GameProgramInit();

/// Registers the game's console commands; the last act of the kernel's command registration.
void RegisterGameCommands(Console_Z& console);

/// The build flag word for a build-flag text "PATCH_FLAGS_p_D_b_l": 0x6C000 and 0x1800, plus 0x181
/// for an upper-case P after "FLAGS_" (the 50 Hz flag), 0x2000 for D, 0x1000 for B, 0x800 for L.
uint32_t BuildFlagsFromText(std::string_view text);

/// Fills the game side's members of the engine hooks.
void InstallGameHooks(EngineHooks& hooks);

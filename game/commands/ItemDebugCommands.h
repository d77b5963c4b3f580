#pragma once

class Console_Z;

/// Registers our aid "DriveItemAsPlayer node vx vy vz": the item of that node becomes the local
/// player's vehicle body (node marker 0x4) and its body is given that velocity.
void RegisterItemDebugCommands(Console_Z& console);

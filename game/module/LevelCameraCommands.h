#pragma once

class Console_Z;

/// Registers our aid for looking at the level from a chosen place: "CameraLookAt x y z tx ty tz"
/// puts the first game's view camera at (x, y, z) looking at (tx, ty, tz), and has the generated
/// world build its surroundings there (InitAroundCamera, then every decor cell in view) before the
/// next frame draws.
void RegisterLevelCameraCommands(Console_Z& console);

#pragma once

#include <cstdint>

class CameraMove_G;
class Console_Z;
class GenWorldTerrain_Z;
struct Vec3f;

/// Registers our aid for looking at the level from a chosen place: "CameraLookAt x y z tx ty tz"
/// puts the first game's view camera at (x, y, z) looking at (tx, ty, tz), and has the generated
/// world build its surroundings there (InitAroundCamera, then every decor cell in view) before the
/// next frame draws; "CameraCommand viewport code [eye x y z] [target x y z] [snap 0|1]" sends
/// a command code with a camera set-up to the game camera of that viewport, as cut-scenes do.
void RegisterLevelCameraCommands(Console_Z& console);

/// Builds the generated world's surroundings of a camera at eye looking at target: InitAroundCamera,
/// then every decor cell in view, draining the generation's output into the main context. False,
/// with a ">?" line, when it did not settle (at most 30 s of waits).
bool SettleGeneratedWorld(GenWorldTerrain_Z& world, const Vec3f& target, const Vec3f& eye);

/// The game camera of the camera agent that drives the viewport, in any running game; null when
/// none does.
CameraMove_G* GameCameraOfViewport(int32_t viewport);

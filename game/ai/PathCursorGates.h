#pragma once

#include <cstdint>

struct MissionInfo;
struct PathCursor;
struct RaceWorld;

/// Fills the cursor's gates from a race: the start gate (60 behind it), then per lap the race's
/// checkpoints and its end gate (1 behind each), each as wide as the race's gate there. laps below
/// 0 takes the race's lap count; 1 or less runs the course once. The gate-passed flag and the last
/// checkpoint are reset. The race's spline network is the spline object of the first child of its
/// world object (the level object) that carries one; none leaves it empty.
void InitCursorGates(PathCursor& cursor, const MissionInfo& race, int32_t laps, const RaceWorld& world);

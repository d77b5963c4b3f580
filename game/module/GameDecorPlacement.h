#pragma once

/// The game's decor placement predicate: whether a plant or decor mesh may stand in the sphere
/// (x, y, z, radius). False where the sphere touches a blocker box of the generated world or no
/// game is current; otherwise true only when the current game's race gates and its discovery
/// points and pick-ups leave room. Called on the world-generation thread; reads the game list
/// without a lock, as the decor has always done (the games change only between levels, while
/// generation is stopped), and the race gates through the game module's DecorRaceGates.
bool GameDecorPlacement(float x, float y, float z, float radius);

/// Makes GameDecorPlacement the predicate of every generation context created from now on (the
/// script manager's start), or none (its shutdown).
void InstallGameDecorPlacement(bool on);

#pragma once

/// Pauses the game now: the five pause bytes that the console command "Pause" sets.
void PauseGame();
/// Asks the frame loop to end the pause after this frame's drawing, as "UnPause" does.
void RequestEndOfPause();
/// The game module's pause byte is set.
bool IsGamePaused();
